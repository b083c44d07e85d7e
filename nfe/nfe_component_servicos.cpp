// Schema files and service addresses of the NF-e component.
#include <cctype>

#include "nfe/nfe_component.h"
#include "util/files.h"
#include "util/number_format.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace {

// The trimmed content of the first tpEvento element.
std::string CodigoDoEvento(const std::string& xml) {
  return util::Trim(util::ExtrairConteudoTag(xml, "tpEvento", false, false, false));
}

bool TemElemento(const std::string& xml, std::string_view nome) {
  return util::FindStartTag(xml, nome) != std::string::npos;
}

}  // namespace

// The markers are tried in order and the first found decides. A text with none of them counts as
// an NF-e, and an event whose code is not listed counts as a correction letter: 210210 gives
// schEnvConfRecebto, 110110 gives schEnvCCe.
pcn::TSchemaNFe TZOViNFe::IdentificaSchema(const std::string& AXML) {
  using pcn::TSchemaNFe;
  if (TemElemento(AXML, "infNFe")) return TSchemaNFe::schNfe;
  if (TemElemento(AXML, "infCanc")) return TSchemaNFe::schcancNFe;
  if (TemElemento(AXML, "infInut")) return TSchemaNFe::schInutNFe;
  if (!TemElemento(AXML, "infEvento")) return TSchemaNFe::schNfe;
  const std::string evento = CodigoDoEvento(AXML);
  if (evento == "110111") return TSchemaNFe::schEnvEventoCancNFe;
  if (evento == "210200" || evento == "210210" || evento == "210220" || evento == "210240")
    return TSchemaNFe::schEnvConfRecebto;
  if (evento == "110140") return TSchemaNFe::schEnvEPEC;
  return TSchemaNFe::schEnvCCe;
}

std::string TZOViNFe::ObterNomeSchemaServico(const std::string& NomeServico) {
  bool ok = false;
  const pcn::TLayOut layout = pcn::NomeServicoParaLayOut(ok, NomeServico);
  // An unknown service name gives an empty text, which GerarNomeArqSchema takes as having no
  // schema.
  if (!ok) return {};
  // The published schema files begin in lower case (nfe_v4.00.xsd, inutNFe_v4.00.xsd), and
  // the search for the best version below a wanted one tells case apart.
  std::string nome = pcn::SchemaNFeParaTexto(pcn::SchemaNFeDoLayOut(layout));
  // The cast matters: tolower is undefined for a negative char. The empty check keeps nome[0] from
  // being written on an empty string.
  if (!nome.empty()) nome[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[0])));
  return nome;
}

std::string TZOViNFe::GerarNomeArqSchema(pcn::TLayOut ALayOut, double VersaoServico) {
  // Goes from layout to service name so that the lookup passes through the virtual
  // ObterNomeSchemaServico.
  const std::string nome = ObterNomeSchemaServico(pcn::LayOutParaNomeServico(ALayOut));
  if (nome.empty()) return {};
  return LocalizarArquivoSchema(nome, VersaoServico);
}

std::string TZOViNFe::GerarNomeArqSchemaEvento(pcn::TSchemaNFe ASchemaEventoNFe, double VersaoServico) {
  if (VersaoServico == 0) return {};
  // The schema that a cancellation event's text is identified by names the cancellation
  // details' file, like the cancellation schema itself.
  const pcn::TSchemaNFe detalhes =
      ASchemaEventoNFe == pcn::TSchemaNFe::schEnvEventoCancNFe ? pcn::TSchemaNFe::schcancNFe : ASchemaEventoNFe;
  // The EPEC schema is the one whose file name also carries the model, NFe or NFCe.
  const std::string modelo = ASchemaEventoNFe == pcn::TSchemaNFe::schEnvEPEC ? GetNomeModeloDFe() : std::string();
  // The path is put together, not searched for: the version is taken exactly, so 1 gives
  // _v1.00.xsd, with no fallback to a lower version and no check that the file exists.
  return util::IncludeTrailingSlash(Configuracoes().Arquivos().PathSchemas()) + pcn::SchemaNFeParaNomeEvento(detalhes) +
         modelo + "_v" + util::FormatFixed(VersaoServico, 2) + ".xsd";
}

// Used both for the configured state and, by the key query, for the state of the key. The virtual
// SEFAZ replaces either one.
std::string TZOViNFe::SecaoDoEstado(const std::string& uf) {
  switch (Configuracoes().Geral().FormaEmissao) {
    case pcn::TpcnTipoEmissao::teSVCAN: return "SVC-AN";
    case pcn::TpcnTipoEmissao::teSVCRS: return "SVC-RS";
    default: return uf;
  }
}

void TZOViNFe::LerServicoDeParams(pcn::TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                                  std::string& SoapAction) {
  const TWebServicesConf& webServices = Configuracoes().WebServices();
  // Versao goes into the base's lookup holding the configured layout version. The three texts are
  // emptied first so that nothing from the caller's earlier lookup remains in them.
  Versao = pcn::VersaoDFParaNumero(Configuracoes().Geral().VersaoDF);
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  TZOViDFe::LerServicoDeParams(GetNomeModeloDFe(), SecaoDoEstado(webServices.UF()), webServices.Ambiente,
                               pcn::LayOutParaNomeServico(LayOutServico), Versao, URL, Servico, SoapAction);
}

std::string TZOViNFe::LerVersaoDeParams(pcn::TLayOut LayOutServico) {
  const TWebServicesConf& webServices = Configuracoes().WebServices();
  // Takes the state directly instead of through SecaoDoEstado, so a contingency emission type does
  // not change the version found.
  const double versao = TZOViDFe::LerVersaoDeParams(GetNomeModeloDFe(), webServices.UF(), webServices.Ambiente,
                                                    pcn::LayOutParaNomeServico(LayOutServico),
                                                    pcn::VersaoDFParaNumero(Configuracoes().Geral().VersaoDF));
  // Two decimals in any case: 3.1 becomes "3.10".
  return util::FormatFixed(versao, 2);
}
