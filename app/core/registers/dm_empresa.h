#pragma once
// TdmEmpresa: the company configuration form's data module: the shop's row of
// CONFIGURACAO_EMPRESA (tblEmpresa), the next NFC-e number of CONFIGURACAO_2 (tblConfig2),
// the IBGE code of a city and the logged operator's login (qUAux). Every value is bound;
// the save writes all of it in one transaction.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "app/db/db_connection.h"

namespace app {

// The company's fields edited on the "DADOS DA EMPRESA" page, and its tax regime.
struct CompanyFields {
  std::string razaoSocial;
  std::string fantasia;
  std::string cnpj;
  std::string inscricaoEstadual;
  std::string rua;
  std::string numero;
  std::string bairro;
  std::string complemento;
  std::string cidade;
  std::string estado;
  std::string cep;
  std::string codigoIbge;
  std::string email;
  std::string telefone;
  std::string telefone2;
  int regimeTributario = 0;  // 1, 2 or 3
};

// A text field of the company row: its caption, column, size and place in CompanyFields.
struct CampoEmpresa {
  const char* legenda;
  const char* coluna;
  std::size_t tamanho;
  std::string CompanyFields::*membro;
};

inline constexpr std::array<CampoEmpresa, 15> kCamposEmpresa{{
    {"Empresa", "RAZAO_SOCIAL", 100, &CompanyFields::razaoSocial},
    {"Fantasia", "FANTASIA", 80, &CompanyFields::fantasia},
    {"CNPJ", "CNPJ", 14, &CompanyFields::cnpj},
    {"Inscrição Estadual", "INSCRICAO_ESTADUAL", 20, &CompanyFields::inscricaoEstadual},
    {"Rua", "RUA", 100, &CompanyFields::rua},
    {"Numero", "NUMERO", 10, &CompanyFields::numero},
    {"Bairro", "BAIRRO", 50, &CompanyFields::bairro},
    {"Complemento", "COMPLEMENTO", 30, &CompanyFields::complemento},
    {"Cidade", "CIDADE", 60, &CompanyFields::cidade},
    {"UF", "ESTADO", 2, &CompanyFields::estado},
    {"CEP", "CEP", 15, &CompanyFields::cep},
    {"COD. IBGE", "CODIGO_IBGE", 10, &CompanyFields::codigoIbge},
    {"Email", "EMAIL", 200, &CompanyFields::email},
    {"Telefone Fixo", "TELEFONE", 15, &CompanyFields::telefone},
    {"Celular", "TELEFONE2", 20, &CompanyFields::telefone2},
}};

inline constexpr std::size_t kTamanhoLogotipo = 150;
inline constexpr std::size_t kTamanhoLogin = 30;
inline constexpr std::size_t kTamanhoSenha = 15;

struct CompanyRow {
  int empId = 0;  // 0: the database has no company row yet
  CompanyFields campos;
  std::string logotipo;
  std::string arquivoIniNfce;
};

struct OperatorLogin {
  int venId = 0;
  std::string login;
  std::string senha;
};

// What one save writes.
struct CompanySave {
  CompanyRow empresa;
  bool gravarLogotipo = false;           // LOGOTIPO too; else it stays as it is
  std::optional<int> proximaNota;        // NFCE_NOTA, when the operator changed it
  std::optional<OperatorLogin> usuario;  // the login and password of that operator
};

class TdmEmpresa {
 public:
  explicit TdmEmpresa(db::Connection& connection) : connection_(connection) {}

  // The company row with the lowest key; an empty row (empId 0) when there is none.
  CompanyRow tblEmpresa();
  // NFCE_NOTA: the next NFC-e number; nothing without the configuration row.
  std::optional<int> tblConfig2();
  // The IBGE code of `cidade` in the state `uf`, accents, case and surrounding blanks
  // ignored; nothing when the state has no municipality of that name.
  std::optional<std::string> CodigoIBGE(const std::string& uf, const std::string& cidade);
  // The operator `venId` when he may log in (VEN_USUARIO 'T').
  std::optional<OperatorLogin> Usuario(int venId);
  // Writes everything in one transaction, run again when another checkout's change of the
  // NFC-e number meets it; the company row `empId` is made when there is none.
  void Gravar(const CompanySave& gravacao);

 private:
  db::Connection& connection_;
};

}  // namespace app
