/*
 * Turns the shop's TEF settings file and company row into a configured TEF component. The folder
 * functions say where the file lives, ReadTefMerchant fetches the company data, and
 * ApplyTefSettings combines both. It reads the two range-checked policies first, then creates the
 * folder, selects the driver and sets the rest, so a bad policy leaves the component and the disk
 * as they were.
 */
#include "app/core/tef/tef_settings.h"

#include "app/core/common/software_house.h"
#include "tef/pgweb_driver.h"
#include "util/files.h"

namespace app {

namespace {

constexpr const char* kSection = "TEF";
// The application's name the TEF host is told.
constexpr const char* kNomeAplicacao = "VORN PDV";

// A policy out of its range raises "Valor inválido em TEF_CONFIG.ini, chave <key>: <value>".
int ReadPolicy(const util::IniFile& ini, const char* key, int def, int last) {
  // Both ends are accepted: with last 2, the values 0, 1 and 2 pass and 3 raises. A missing key
  // takes def.
  return static_cast<int>(ini.ReadInRange(kSection, key, def, 0, last));
}

}  // namespace

std::string TefFolder(const std::string& shopFolder) {
  return util::IncludeTrailingSlash(util::JoinPath(shopFolder, "TEF"));
}

std::string TefConfigFile(const std::string& shopFolder) { return TefFolder(shopFolder) + "TEF_CONFIG.ini"; }

TZOViTEFAPIExibicaoQRCode ExibicaoQRCodeDe(int LocalQRCode) {
  switch (LocalQRCode) {
    case 0: return TZOViTEFAPIExibicaoQRCode::qrapiNaoSuportado;
    case 2: return TZOViTEFAPIExibicaoQRCode::qrapiExibirPinPad;
    case 3:
    case 4: return TZOViTEFAPIExibicaoQRCode::qrapiExibirAplicacao;
    default: return TZOViTEFAPIExibicaoQRCode::qrapiAuto;
  }
}

TefMerchant ReadTefMerchant(db::Connection& connection) {
  // With several company rows the one with the lowest emp_id is used.
  const db::ResultSet empresa =
      connection.Execute("SELECT FIRST 1 versao_sistema, razao_social, cnpj FROM configuracao_empresa ORDER BY emp_id");
  if (empresa.Empty()) return {};
  return {empresa(0, "VERSAO_SISTEMA").AsString(), empresa(0, "RAZAO_SOCIAL").AsString(),
          empresa(0, "CNPJ").AsString()};
}

void ApplyTefSettings(TZOViTEFAPI& tef, const util::IniFile& ini, const std::string& shopFolder,
                      const TefMerchant& merchant) {
  using Pendente = TZOViTEFTratamentoTransacaoPendente;
  using Inicializacao = TZOViTEFTratamentoTransacaoInicializacao;
  const int pendente = ReadPolicy(ini, "TransacaoPendente", 0, static_cast<int>(Pendente::tefpenPerguntar));
  const int inicializacao =
      ReadPolicy(ini, "TransacaoPendenteInicializacao", 1, static_cast<int>(Inicializacao::tefopiCancelarOuEstornar));
  // Ends with a slash, so file names below are simply appended to it.
  const std::string folder = TefFolder(shopFolder);
  util::ForceDirectories(folder);

  // Must come before the driver's own settings at the end: the cast there finds the PayGo Web
  // driver only once it has been selected.
  tef.SetModelo(TZOViTEFAPITipo::tefApiPayGoWeb);
  tef.SetDiretorioTrabalho(folder);
  tef.SetArqLOG(folder + "TEF.log");
  tef.SetTratamentoTransacaoPendente(static_cast<Pendente>(pendente));
  tef.SetTratamentoTransacaoInicializacao(static_cast<Inicializacao>(inicializacao));
  tef.ConfirmarTransacaoAutomaticamente = ini.ReadBool(kSection, "ConfirmarAutomaticamente", true);
  TZOViTEFAPIDadosAutomacao& automacao = tef.DadosAutomacao();
  automacao.AutoAtendimento = ini.ReadBool(kSection, "AutoAtendimento", true);
  automacao.SuportaDesconto = ini.ReadBool(kSection, "SuportaDesconto", false);
  automacao.SuportaSaque = ini.ReadBool(kSection, "SuportaSaque", false);
  automacao.ImprimeViaClienteReduzida = ini.ReadBool(kSection, "ImprimirViaReduzida", false);
  tef.ExibicaoQRCode = ExibicaoQRCodeDe(ini.ReadInteger(kSection, "LocalQRCode", 0));

  automacao.SetNomeSoftwareHouse(kSoftwareHouseNome);
  automacao.CNPJSoftwareHouse = kSoftwareHouseCNPJ;
  automacao.SetNomeAplicacao(kNomeAplicacao);
  automacao.SetVersaoAplicacao(merchant.versaoSistema);
  tef.DadosEstabelecimento().SetRazaoSocial(merchant.razaoSocial);
  tef.DadosEstabelecimento().CNPJ = merchant.cnpj;

  if (auto* payGo = dynamic_cast<TZOViTEFAPIClassPayGoWeb*>(&tef.TEF())) {
    // For a shop folder /shop, an empty value gives /shop/TEF/PGWeb, "paygo" gives /shop/paygo,
    // and "/var/pgweb" is taken as it stands.
    const std::string trabalho = ini.ReadString(kSection, "DiretorioTrabalho");
    if (trabalho.empty())
      payGo->SetDiretorioTrabalho(folder + "PGWeb");
    else
      payGo->SetDiretorioTrabalho(trabalho.starts_with('/') ? trabalho : util::JoinPath(shopFolder, trabalho));
  }
}

}  // namespace app
