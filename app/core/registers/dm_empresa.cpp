/*
 * Reads and saves the shop's company row, and looks up the next NFC-e number, a city's IBGE code
 * and an operator's login, all over one borrowed connection. The load and the save both walk
 * kCamposEmpresa, so the text columns selected, filled and written stay the same set. Each read is
 * a query of its own; the save builds its SQL first and then runs its statements together.
 */
#include "app/core/registers/dm_empresa.h"

#include "app/core/common/conflict_retry.h"
#include "app/core/nfce/nfce_numbering.h"
#include "dfe/base/municipios.h"
#include "util/strings.h"

namespace app {

CompanyRow TdmEmpresa::tblEmpresa() {
  std::string colunas;
  for (const CampoEmpresa& campo : kCamposEmpresa) colunas += std::string(campo.coluna) + ", ";
  const db::ResultSet row = connection_.Execute("SELECT FIRST 1 emp_id, " + colunas +
                                                "regime_tributario, logotipo, arquivo_ini_nfce "
                                                "FROM configuracao_empresa ORDER BY emp_id");
  CompanyRow empresa;
  // Leaves before row(0, ...) is touched; empId keeps its default 0.
  if (row.Empty()) return empresa;
  empresa.empId = static_cast<int>(row(0, "EMP_ID").AsInteger());
  for (const CampoEmpresa& campo : kCamposEmpresa) empresa.campos.*campo.membro = row(0, campo.coluna).AsString();
  empresa.campos.regimeTributario = static_cast<int>(row(0, "REGIME_TRIBUTARIO").AsInteger());
  empresa.logotipo = row(0, "LOGOTIPO").AsString();
  empresa.arquivoIniNfce = row(0, "ARQUIVO_INI_NFCE").AsString();
  return empresa;
}

std::optional<int> TdmEmpresa::tblConfig2() { return ProximoNumeroNFCe(connection_); }

std::optional<std::string> TdmEmpresa::CodigoIBGE(const std::string& uf, const std::string& cidade) {
  // A state has at most a few hundred municipalities: its names are compared here, folded
  // as the typed city is, whatever accents and case the table and the operator wrote.
  const db::ResultSet rows = connection_.Execute(
      "SELECT ibge_id_municipio, ibge_municipio FROM ibge WHERE UPPER(TRIM(ibge_uf)) = ? ORDER BY ibge_id_municipio",
      {util::UpperCase(util::Trim(uf))});
  const std::string procurada = dfe::NomeComparavel(cidade);
  // A blank city would otherwise match a row whose own name folds to nothing.
  if (procurada.empty()) return std::nullopt;
  for (std::size_t i = 0; i < rows.RowCount(); ++i)
    if (dfe::NomeComparavel(rows(i, "IBGE_MUNICIPIO").AsString()) == procurada)
      return rows(i, "IBGE_ID_MUNICIPIO").AsString();
  return std::nullopt;
}

std::optional<OperatorLogin> TdmEmpresa::Usuario(int venId) {
  const db::ResultSet row = connection_.Execute(
      "SELECT ven_id, ven_login, ven_senha FROM vendedor WHERE ven_id = ? AND ven_usuario = ?", {venId, "T"});
  if (row.Empty()) return std::nullopt;
  return OperatorLogin{static_cast<int>(row(0, "VEN_ID").AsInteger()), row(0, "VEN_LOGIN").AsString(),
                       row(0, "VEN_SENHA").AsString()};
}

void TdmEmpresa::Gravar(const CompanySave& gravacao) {
  // The columns, marks and params must grow in step, since values bind by position: the key, 15
  // texts and the tax regime make 17 of each, or 18 with the logo.
  std::string colunas = "emp_id";
  std::string marcas = "?";
  db::Params params{gravacao.empresa.empId};
  for (const CampoEmpresa& campo : kCamposEmpresa) {
    colunas += std::string(", ") + campo.coluna;
    marcas += ", ?";
    params.emplace_back(gravacao.empresa.campos.*campo.membro);
  }
  colunas += ", regime_tributario";
  marcas += ", ?";
  params.emplace_back(gravacao.empresa.campos.regimeTributario);
  // A column left out of the statement keeps its stored value when the row exists.
  if (gravacao.gravarLogotipo) {
    colunas += ", logotipo";
    marcas += ", ?";
    params.emplace_back(gravacao.empresa.logotipo);
  }
  // The body may run more than once, so it only reads what was built above; appending to the
  // strings or params in here would double them on a second run.
  EmTransacaoRepetida(connection_, [&](db::Transaction& transaction) {
    transaction.Execute(
        "UPDATE OR INSERT INTO configuracao_empresa (" + colunas + ") VALUES (" + marcas + ") MATCHING (emp_id)",
        params);
    if (gravacao.proximaNota) GravarProximoNumeroNFCe(transaction, *gravacao.proximaNota);
    if (gravacao.usuario) {
      transaction.Execute("UPDATE vendedor SET ven_login = ?, ven_senha = ? WHERE ven_id = ?",
                          {gravacao.usuario->login, gravacao.usuario->senha, gravacao.usuario->venId});
    }
  });
}

}  // namespace app
