#include "app/core/nfce/nfce_settings.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "app/core/common/shop_logo.h"
#include "dfe/dfe_ssl.h"
#include "dfe/layout/codes_identification.h"
#include "dfe/layout/time_zone.h"
#include "nfe/danfce_class.h"
#include "nfe/nfe_component.h"
#include "nfe/roll_pages.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kSistema = "Vorn PDV - frente de caixa";

// Waits are seconds below 1000 and milliseconds from there on, up to ten minutes; a
// series has three digits; retries and the roll's width have sane bounds.
constexpr long long kMaximaEspera = 600000;
constexpr long long kMaximoTentativas = 100;
constexpr int kMaximaSerie = 999;
constexpr int kMaximaLarguraBobina = 2000;

// The whole text as a whole number up to `maximo`; nothing for a blank text; throws for
// anything else.
std::optional<long long> Numero(const std::string& chave, const std::string& texto, long long maximo) {
  const std::string valor = util::Trim(texto);
  if (valor.empty()) return std::nullopt;
  long long numero = 0;
  const auto [fim, erro] = std::from_chars(valor.data(), valor.data() + valor.size(), numero);
  if (erro != std::errc() || fim != valor.data() + valor.size())
    throw std::invalid_argument(chave + ": \"" + valor + "\" não é um número inteiro");
  if (numero > maximo) throw std::invalid_argument("Valor inválido em NFCe.ini, chave " + chave + ": " + valor);
  return numero;
}

// Seconds below `limite`, milliseconds from there on; never negative.
std::uint32_t Milissegundos(long long valor, long long limite) {
  if (valor <= 0) return 0;
  return static_cast<std::uint32_t>(valor < limite ? valor * 1000 : valor);
}

std::int64_t Carimbo(const std::string& arquivo) {
  std::error_code erro;
  const auto tamanho = std::filesystem::file_size(arquivo, erro);
  if (erro) return 0;
  const auto momento = std::filesystem::last_write_time(arquivo, erro);
  if (erro) return 0;
  return static_cast<std::int64_t>(tamanho) * 1000003 + momento.time_since_epoch().count();
}

// [WebService] FusoHorario, the offset written after the documents' date-times: empty or
// "SISTEMA" the machine's, "UF" the zone of the issuer's state, or an offset ("-03:00").
// A wrong text is reported and leaves the machine's.
void LerFusoHorario(const std::string& valor, pcn::TTimeZoneConf& fuso, std::vector<std::string>& problemas) {
  using pcn::TTimeZoneModoDeteccao;
  const std::string modo = util::UpperCase(valor);
  if (modo.empty() || modo == "SISTEMA") {
    fuso.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
  } else if (modo == "UF") {
    fuso.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
  } else {
    pcn::TTimeZoneConf manual;
    manual.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    try {
      manual.SetTimeZoneStr(valor);
      fuso.Assign(manual);
    } catch (const std::exception& e) {
      problemas.push_back("FusoHorario: \"" + valor + "\" - " + e.what() + "; usando o fuso do computador");
      fuso.SetModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
    }
  }
}

}  // namespace

std::string NfceIniPath(const NfceSettingsSource& source) {
  const std::string nome = util::Trim(source.arquivoIni);
  if (!nome.empty() && !util::IsPlainFileName(source.arquivoIni))
    throw std::runtime_error(
        "ARQUIVO_INI_NFCE da configuração da empresa não é o nome de um arquivo da pasta NFCe: \"" +
        util::Utf8Left(source.arquivoIni, 200) + "\"; as configurações da NFC-e não foram lidas");
  return util::JoinPath(util::JoinPath(source.shopFolder, "NFCe"), nome.empty() ? "NFCe.ini" : source.arquivoIni);
}

std::string ShopPath(const std::string& shopFolder, const std::string& value) {
  const std::string caminho = util::ReplaceAll(util::Trim(value), "\\", "/");
  if (caminho.empty() || caminho.front() == '/') return caminho;
  return util::JoinPath(shopFolder, caminho);
}

NfceSettingsReader::NfceSettingsReader(TZOViNFe& componente, TDFeSSL& ssl, TZOViNFeDANFCEClass& danfce)
    : componente_(componente), ssl_(ssl), danfce_(danfce) {
  TWebServicesConf& webServices = componente_.Configuracoes().WebServices();
  webServices.QuebradeLinha = "|";
  webServices.AguardarConsultaRet = 0;
  danfce_.SetTipoDANFE(pcn::TpcnTipoImpressao::tiSemGeracao);
  danfce_.FormularioContinuo = true;
  // On the roll by its one rule (nfe/roll_pages.h), as every receipt of the checkout: 2 mm of
  // head and foot and no blank after the text, the page ending under it; the side margins
  // keep their defaults, which with the bands' own put the text within 7-73 mm.
  danfce_.MargemSuperior = nfe::kRollMarginMm;
  danfce_.MargemInferior = nfe::kRollMarginMm;
  danfce_.EspacoFinal = 0;
  danfce_.TamanhoLogoWidth = 50;
  danfce_.MostraPreview = false;
  danfce_.Site.clear();
}

NfceSettings NfceSettingsReader::LerConfiguracaoNFCe(const NfceSettingsSource& source) {
  NfceSettings settings;
  try {
    Ler(source, settings);
  } catch (const std::exception& e) {
    settings.problemas.push_back(e.what());
  }
  return settings;
}

void NfceSettingsReader::Ler(const NfceSettingsSource& source, NfceSettings& settings) {
  const std::string arquivo = NfceIniPath(source);
  // The file holds the certificate's password and the CSC.
  util::KeepOwnerOnly(arquivo);
  const util::IniFile ini(arquivo);
  const std::string& loja = source.shopFolder;
  TConfiguracoesNFe& conf = componente_.Configuracoes();
  TGeralConfNFe& geral = conf.Geral();
  TWebServicesConf& webServices = conf.WebServices();
  TArquivosConfNFe& arquivos = conf.Arquivos();
  // Settings that count as numbers: a wrong one is reported and leaves its setting.
  const auto numero = [&settings](const std::string& chave, const std::string& texto,
                                  long long maximo) -> std::optional<long long> {
    try {
      return Numero(chave, texto, maximo);
    } catch (const std::invalid_argument& e) {
      settings.problemas.push_back(e.what());
      return std::nullopt;
    }
  };
  // Counts and sizes read as integers: one out of its bounds is reported and leaves `def`.
  const auto limitado = [&settings, &ini](const char* secao, const char* chave, int def, int maximo) {
    try {
      return static_cast<int>(ini.ReadInRange(secao, chave, def, 0, maximo));
    } catch (const util::ConvertError& e) {
      settings.problemas.push_back(e.what());
      return def;
    }
  };

  // The address table beside the program (the shop folder here), else the embedded one.
  arquivos.SetIniServicos(util::JoinPath(loja, webServices.ResourceName + ".ini"));

  const std::string numeroSerie = util::Trim(ini.ReadString("Certificado", "NumSerie"));
  if (!numeroSerie.empty()) conf.Certificados().SetNumeroSerie(numeroSerie);
  geral.ExibirErroSchema = ini.ReadBool("Geral", "ExibirErroSchema", true);
  geral.RetirarAcentos = ini.ReadBool("Geral", "RetirarAcentos", true);
  geral.SetFormatoAlerta(ini.ReadString("Geral", "FormatoAlerta", TGeralConf::kFormatoAlertaPadrao));
  settings.serie = limitado("Geral", "SerieNota", 1, kMaximaSerie);
  geral.SetIdCSC(ini.ReadString("Geral", "IdToken"));
  geral.SetCSC(ini.ReadString("Geral", "Token"));
  geral.Salvar = ini.ReadBool("Geral", "Salvar", true);

  geral.FormaEmissao = pcn::TpcnTipoEmissao::teNormal;
  geral.SetModeloDF(pcn::TpcnModeloDF::moNFCe);
  geral.VersaoDF = pcn::TpcnVersaoDF::ve400;
  geral.VersaoQRCode = pcn::TpcnVersaoQrCode::veqr200;
  geral.SetSSLLib(TSSLLib::libWinCrypt);
  geral.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  geral.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
  geral.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);

  if (numeroSerie.empty()) {
    const std::string certificado = ShopPath(loja, ini.ReadString("Certificado", "Caminho"));
    conf.Certificados().SetArquivoPFX(certificado);
    conf.Certificados().SetSenha(ini.ReadString("Certificado", "Senha"));
    ConferirArquivoCertificado(certificado);
  } else {
    conf.Certificados().SetArquivoPFX({});
  }
  conf.RespTec().IdCSRT = 0;
  conf.RespTec().CSRT.clear();
  ssl_.SetCABundle(ShopPath(loja, ini.ReadString("WebService", "CABundle")));

  webServices.SetUF(util::Trim(ini.ReadString("WebService", "UF")));
  const std::string ambiente = util::Trim(ini.ReadString("WebService", "Ambiente"));
  if (ambiente == "1") {
    webServices.Ambiente = pcn::TpcnTipoAmbiente::taProducao;
  } else {
    webServices.Ambiente = pcn::TpcnTipoAmbiente::taHomologacao;
    // Without a file there is no NFC-e to issue, and nothing to report.
    if (ambiente != "2" && util::FileExists(arquivo))
      settings.problemas.push_back("Ambiente: \"" + ambiente +
                                   "\" não é 1 (produção) nem 2 (homologação); emitindo em homologação");
  }
  LerFusoHorario(util::Trim(ini.ReadString("WebService", "FusoHorario")), webServices.TimeZoneConf, settings.problemas);
  webServices.Visualizar = ini.ReadBool("WebService", "Visualizar", false);
  webServices.Salvar = ini.ReadBool("WebService", "SalvarSOAP", false);
  const std::string aguardar = ini.ReadString("WebService", "Aguardar", "0");
  const std::string tentativas = ini.ReadString("WebService", "Tentativas", "5");
  const std::string intervalo = ini.ReadString("WebService", "Intervalo", "0");
  webServices.AjustaAguardaConsultaRet = ini.ReadBool("WebService", "AjustarAut", false);
  if (const auto valor = numero("Aguardar", aguardar, kMaximaEspera))
    webServices.AguardarConsultaRet = Milissegundos(*valor, 1000);
  if (const auto valor = numero("Tentativas", tentativas, kMaximoTentativas))
    webServices.SetTentativas(static_cast<int>(std::max(*valor, 0LL)));
  if (const auto valor = numero("Intervalo", intervalo, kMaximaEspera))
    webServices.SetIntervaloTentativas(Milissegundos(*valor, 1000));
  webServices.SetProxyHost(ini.ReadString("Proxy", "Host"));
  webServices.SetProxyPort(ini.ReadString("Proxy", "Porta"));
  webServices.SetProxyUser(ini.ReadString("Proxy", "User"));
  webServices.SetProxyPass(ini.ReadString("Proxy", "Pass"));

  arquivos.Salvar = ini.ReadBool("Arquivos", "Salvar", true);
  // The shop's XML folder holds the documents SEFAZ authorised or denied, each saved once
  // with its protocol; a signed document waits for SEFAZ's answer in the pending journal.
  arquivos.SalvarApenasNFeProcessadas = true;
  arquivos.SetSepararPorMes(ini.ReadBool("Arquivos", "PastaMensal", false));
  arquivos.AdicionarLiteral = ini.ReadBool("Arquivos", "AddLiteral", false);
  arquivos.EmissaoPathNFe = ini.ReadBool("Arquivos", "EmissaoPathNFe", true);
  arquivos.SalvarEvento = ini.ReadBool("Arquivos", "SalvarPathEvento", false);
  arquivos.SepararPorCNPJ = ini.ReadBool("Arquivos", "SepararPorCNPJ", false);
  arquivos.SepararPorModelo = ini.ReadBool("Arquivos", "SepararPorModelo", false);
  // Empty folders are the program's own ones, and the program's folder is the shop's.
  const std::string pathSalvar = ShopPath(loja, ini.ReadString("Geral", "PathSalvar"));
  arquivos.SetPathSalvar(pathSalvar.empty() ? util::JoinPath(loja, "Docs") : pathSalvar);
  const std::string pathSchemas = ShopPath(loja, ini.ReadString("Geral", "PathSchemas"));
  arquivos.SetPathSchemas(pathSchemas.empty() ? util::JoinPath(loja, "Schemas") : pathSchemas);
  arquivos.PathNFe = ShopPath(loja, ini.ReadString("Arquivos", "PathNFe"));
  arquivos.PathInu = ShopPath(loja, ini.ReadString("Arquivos", "PathInu"));
  arquivos.PathEvento = ShopPath(loja, ini.ReadString("Arquivos", "PathEvento"));

  if (ini.ReadString("DANFE", "TipoComponente") == "Fortes") componente_.SetDANFE(&danfce_);
  if (componente_.DANFE() != nullptr) {
    bool ok = false;
    danfce_.SetTipoDANFE(pcn::TextoParaTipoImpressao(ok, ini.ReadString("DANFE", "Tipo", "0")));
    danfce_.Logo = ShopPath(loja, ini.ReadString("DANFE", "LogoMarca"));
    // The shop's logo, as the sale screen and the ticket show it, before the INI's own.
    if (const std::string logo = LogoDaLoja(ShopPath(loja, source.logotipo), loja); !logo.empty()) danfce_.Logo = logo;
    danfce_.Sistema = kSistema;
  }
  danfce_.Impressora = ini.ReadString("Geral", "CaminhoImpressora");
  danfce_.ImprimeLogoLateral = ini.ReadBool("DANFE", "LogoLateral", true);
  danfce_.ExpandeLogoMarca = ini.ReadBool("DANFE", "ExpandirLogo", false);
  danfce_.MostraPreview = ini.ReadBool("DANFE", "MostraPreview", false);
  danfce_.LarguraBobina = limitado("DANFE", "LarguraBobina", 302, kMaximaLarguraBobina);
  danfce_.ImprimeQRCodeLateral = true;
}

void NfceSettingsReader::ConferirArquivoCertificado(const std::string& arquivo) {
  const std::int64_t carimbo = Carimbo(arquivo);
  // The facade keeps the bytes of the file it read: pointing it at the file again drops
  // them with the certificate, so the new file is the one read next.
  if (arquivo == certificado_ && carimbo != certificadoCarimbo_) ssl_.SetArquivoPFX(arquivo);
  certificado_ = arquivo;
  certificadoCarimbo_ = carimbo;
}

}  // namespace app
