// Service-address lookup of a fiscal-document component: section model_state_P|H, the
// service's versioned keys, and "Usar" redirects to the section of a shared authority.
#include <cmath>
#include <set>

#include "dfe/base/dfe_exception.h"
#include "dfe/zovidfe.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace {

constexpr char Q = '"';

// Rounding removes binary noise before versions are compared: 1.10 * 100 is slightly above 110 as
// a double, yet counts as 110.
long long Centesimos(double versao) { return std::llround(versao * 100); }

}  // namespace

void TZOViDFe::CarregarParametrosServicos(bool ApenasSeNecessario) {
  if (ApenasSeNecessario && paramsCarregados_) return;
  TWebServicesConf& webServices = Configuracoes().WebServices();
  // Even a forced reload starts from the lines already in Params; LerParams runs only when there
  // are none.
  if (webServices.Params.empty()) webServices.LerParams();
  std::string texto;
  for (const std::string& linha : webServices.Params) texto += linha + "\n";
  paramsServicos_ = std::make_unique<util::IniFile>(util::IniFile::FromText(texto));
  // Set last, so that an exception while loading leaves the table marked as not loaded and the
  // next call tries again.
  paramsCarregados_ = true;
}

void TZOViDFe::LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                                       std::string& URL) {
  // Cleared before any exit: an empty URL is how LerServicoDeParams learns that the section has no
  // address. An absent section also leaves Versao unchanged.
  URL.clear();
  CarregarParametrosServicos(true);
  if (NomeSessao.empty() || !paramsServicos_->SectionExists(NomeSessao)) return;

  const std::string prefixo = util::UpperCase(NomeServico + "_");
  const std::string valorExato = paramsServicos_->ReadString(NomeSessao, prefixo + util::FormatFixed(Versao, 2));
  if (!valorExato.empty()) {
    URL = valorExato;
    return;
  }
  double versaoEncontrada = 0;
  std::string chaveEncontrada;
  for (const std::string& chave : paramsServicos_->SectionKeys(NomeSessao)) {
    const std::string maiusculas = util::UpperCase(chave);
    if (!maiusculas.starts_with(prefixo)) continue;
    const double versao = TextoParaVersao(maiusculas.substr(prefixo.size()));
    // Without an exact key, takes the highest version not above the wanted one: with keys for 3.10
    // and 4.00, a request for 3.50 uses 3.10 and Versao becomes 3.10.
    if (Centesimos(versao) > Centesimos(versaoEncontrada) && Centesimos(versao) <= Centesimos(Versao)) {
      versaoEncontrada = versao;
      chaveEncontrada = chave;
    }
  }
  // When no versioned key fits, Versao becomes 0 and the key is the bare service name.
  Versao = versaoEncontrada;
  URL = paramsServicos_->ReadString(NomeSessao, chaveEncontrada.empty() ? NomeServico : chaveEncontrada);
}

void TZOViDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                  pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico, double& Versao,
                                  std::string& URL, std::string& Servico, std::string& SoapAction) {
  if (ModeloDFe.empty()) throw EZOViDFeException("ModeloDFe não pode ser vazio");
  if (UF.empty()) throw EZOViDFeException("UF não pode ser vazia");
  CarregarParametrosServicos(true);
  const std::string& recurso = Configuracoes().WebServices().ResourceName;

  // Model "NFe" and state "SP" give "NFe_SP_P" in production and "NFe_SP_H" in any other
  // environment.
  std::string sessao = ModeloDFe + "_" + UF + "_" + (TipoAmbiente == pcn::TpcnTipoAmbiente::taProducao ? "P" : "H");
  double versaoTrabalho = Versao;
  const auto lerSessao = [&] {
    // Each section starts again from the requested version. A failed search may have left 0 here,
    // and no versioned key of the next section would fit under that.
    versaoTrabalho = Versao;
    LerServicoChaveDeParams(sessao, NomeServico, versaoTrabalho, URL);
    // The WSDL and SoapAction searches start from the version of the address found, each on its
    // own copy, so their results cannot change versaoTrabalho.
    double versaoServico = versaoTrabalho;
    LerServicoChaveDeParams(paramsServicos_->ReadString(sessao, "WSDL"), NomeServico, versaoServico, Servico);
    double versaoSoapAction = versaoTrabalho;
    LerServicoChaveDeParams(paramsServicos_->ReadString(sessao, "SoapAction"), NomeServico, versaoSoapAction,
                            SoapAction);
  };

  lerSessao();
  std::set<std::string> visitadas;
  while (URL.empty()) {
    // Ends redirect loops: if A points to B and B back to A, neither with an address, the second
    // insertion of A fails and raises. Names are upper-cased so that a different spelling does not
    // hide the loop.
    if (!visitadas.insert(util::UpperCase(sessao)).second)
      throw EZOViDFeException(std::string("Redirecionamento circular detectado: Sessão ") + Q + sessao + Q +
                              " no arquivo " + Q + recurso + Q);
    if (!paramsServicos_->SectionExists(sessao))
      throw EZOViDFeException(std::string("Sessão ") + Q + sessao + Q + ", não encontrada no arquivo " + Q + recurso +
                              Q);
    const std::string usar = paramsServicos_->ReadString(sessao, "Usar");
    if (usar.empty())
      throw EZOViDFeException(std::string("URL para o serviço ") + Q + NomeServico + Q + " não encontrada na sessão " +
                              Q + sessao + Q + " no arquivo " + Q + recurso + Q);
    // The lambda holds sessao by reference, so this assignment is what moves the next read to the
    // redirected section.
    sessao = usar;
    lerSessao();
  }

  // The schema search starts from the requested version, not the address's, and its result wins:
  // with 4.00 requested, an address under 3.10 and a schema 4.00, the caller gets 4.00 with the
  // 3.10 address. A schema folder without files raises here, even though an address was found.
  const std::string schema = ObterNomeSchemaServico(NomeServico);
  if (!schema.empty()) {
    double versaoSchema = Versao;
    LocalizarArquivoSchema(schema, versaoSchema);
    if (versaoSchema > 0) versaoTrabalho = versaoSchema;
  }
  // When neither search gives a version, the caller's value stays.
  if (versaoTrabalho > 0) Versao = versaoTrabalho;
}

void TZOViDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                  pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico, double& Versao,
                                  std::string& URL) {
  std::string servico, soapAction;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soapAction);
}

// VersaoBase is a by-value copy that the lookup overwrites with the version found. A missing
// address raises here too, though only the version is wanted.
double TZOViDFe::LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                   pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                   double VersaoBase) {
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
  return VersaoBase;
}

// The result is never empty, because the lookup raises when no section gives an address.
std::string TZOViDFe::LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase) {
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
  return url;
}
