#include "nfe/model/proc_nfe.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

#include "dfe/base/dfe_exception.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "dfe/layout/leitor.h"
#include "dfe/layout/time_zone.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace pcn {

namespace {

constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kNaoEncontrado = "Arquivo não encontrado";
constexpr const char* kNenhumValor = "Nenhum valor informado";

// The content of the first element tag of T; empty when absent.
std::string Conteudo(std::string_view T, std::string_view tag) {
  return util::ExtrairConteudoTag(T, tag, false, false, false);
}

// The element tag of T with the content of T's first such element (an empty element when
// absent).
std::string Envolver(std::string_view tag, std::string_view T) { return ElementoXML(tag, Conteudo(T, tag)); }

// A text from the tax service placed as element content.
std::string Escapado(std::string_view texto) { return util::ConverterEntidadesXML(texto, false, true); }

bool EmBranco(std::string_view texto) { return util::Trim(texto).empty(); }

// The access key of the signed document: the Id of infNFe without its "NFe".
std::string ChaveDoDocumento(std::string_view xmlNFe) {
  TLeitor leitor;
  leitor.SetGrupo(std::string(xmlNFe));
  const std::string id = leitor.rAtributo("Id", "infNFe");
  return id.starts_with("NFe") ? id.substr(3) : std::string();
}

// The NFe element of the signed document, when its start tag declares its namespace.
std::string ElementoNFe(std::string_view xmlNFe) {
  const std::optional<util::XmlElementSpan> nfe = util::FindElement(xmlNFe, "NFe");
  if (!nfe || !util::DeclaresDefaultNamespace(xmlNFe.substr(nfe->start, nfe->contentStart - nfe->start))) return {};
  return std::string(xmlNFe.substr(nfe->start, nfe->end - nfe->start));
}

int CodigoUFDaChave(std::string_view chave) {
  const std::string_view digitos = chave.substr(0, 2);
  int codigo = 0;
  const char* fim = digitos.data() + digitos.size();
  auto [ptr, ec] = std::from_chars(digitos.data(), fim, codigo);
  return ec == std::errc() && ptr == fim ? codigo : 0;
}

}  // namespace

bool TProcNFe::GerarXML() {
  Gerador.ListaDeAlertas.clear();
  if (XML_NFe.empty() && XML_prot.empty()) LerArquivos();
  ConferirEntrada();

  Gerador.ArquivoFormatoXML.clear();
  if (!Gerador.ListaDeAlertas.empty()) return false;

  Gerador.wTexto(util::kDeclaracaoUTF8);
  Gerador.wGrupo("nfeProc " + XmlAttribute("versao", Versao) + " " + XmlAttribute("xmlns", kNamespaceNFe));
  Gerador.wTexto(ElementoNFe(XML_NFe));
  Gerador.wTexto(XML_prot);
  Gerador.wGrupo("/nfeProc");
  return true;
}

void TProcNFe::LerArquivos() {
  const std::string nfe = LerArquivo(documentFileReader, PathNFe, "XR04", "NFE").value_or("");

  chNFe = ChaveDoDocumento(nfe);
  if (EmBranco(chNFe)) Gerador.wAlerta("XR01", "ID/NFE", "Numero da chave da NFe", kNenhumValor);

  std::string protocolo;
  const bool recibo = !PathRetConsReciNFe.empty();
  const bool situacao = !PathRetConsSitNFe.empty();
  if (recibo && !situacao) {
    protocolo = ProtocoloDoRecibo();
  } else if (situacao && !recibo) {
    protocolo = ProtocoloDaSituacao();
  } else if (!recibo && !situacao) {
    if (chNFe.empty() && nProt.empty())
      Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", kNaoEncontrado);
    else
      protocolo = ProtocoloDosCampos();
  }

  XML_NFe = nfe;
  XML_prot = protocolo;
}

// The file's XML text as the reader gives it; an alert of `id` and `tag`, and nothing, for a
// missing file, a reader not set or a file the reader refuses (its reason).
std::optional<std::string> TProcNFe::LerArquivo(const XmlFileReader& leitor, const std::string& caminho, const char* id,
                                                const char* tag) {
  if (!util::FileExists(caminho)) {
    Gerador.wAlerta(id, tag, tag, kNaoEncontrado);
    return std::nullopt;
  }
  if (!leitor) {
    Gerador.wAlerta(id, tag, tag, "Leitor do arquivo XML não informado");
    return std::nullopt;
  }
  try {
    return leitor(caminho);
  } catch (const EZOViDFeException& e) {
    Gerador.wAlerta(id, tag, tag, e.what());
    return std::nullopt;
  }
}

std::string TProcNFe::ProtocoloDoRecibo() {
  const std::optional<std::string> resposta = LerArquivo(answerFileReader, PathRetConsReciNFe, "XR06", "PROTOCOLO");
  if (!resposta) return {};
  TLeitor leitor;
  leitor.SetArquivo(*resposta);
  // Only the protNFe of this document's key is attached; the alerts of the elements passed
  // over are dropped once it is found, those raised before the search stay.
  const std::size_t alertasAnteriores = Gerador.ListaDeAlertas.size();
  for (int item = 1;; ++item) {
    const std::string elemento = leitor.rExtrai(1, "protNFe", "", item);
    if (elemento.empty()) return {};
    if (leitor.rCampoStr(TpcnTipoCampo::tcStr, "chNFe") == chNFe) {
      nProt = leitor.rCampoStr(TpcnTipoCampo::tcStr, "nProt");
      if (!EmBranco(nProt)) {
        Gerador.ListaDeAlertas.resize(alertasAnteriores);
        return elemento;
      }
    }
    Gerador.wAlerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", kNenhumValor);
  }
}

std::string TProcNFe::ProtocoloDaSituacao() {
  const std::optional<std::string> resposta = LerArquivo(answerFileReader, PathRetConsSitNFe, "XR06", "SITUAÇÃO");
  if (!resposta) return {};
  const std::string& S = *resposta;
  const std::string c = util::Trim(Conteudo(S, "cStat"));
  const bool cancelada = c == "101" || c == "151" || c == "155";
  const std::string P = util::ExtrairConteudoTag(S, cancelada ? "infCanc" : "infProt", true, false, false);
  // The nProt of the answer is XML text: read as XML reads it, then written again as a value.
  return "<protNFe " + XmlAttribute("versao", Versao) + "><infProt " +
         XmlAttribute("Id", "ID" + RestaurarTextoXML(Conteudo(P, "nProt"))) + ">" + Envolver("tpAmb", S) +
         Envolver("verAplic", S) + Envolver("chNFe", S) + Envolver("dhRecbto", P) + Envolver("nProt", P) +
         Envolver("digVal", S) + Envolver("cStat", S) + Envolver("xMotivo", S) + Envolver("cMsg", S) +
         Envolver("xMsg", S) + "</infProt></protNFe>";
}

std::string TProcNFe::ProtocoloDosCampos() const {
  const std::string uf = verAplic.starts_with("SV") ? "SV" : SiglaDoCodigoUF(CodigoUFDaChave(chNFe));
  std::string recebimento = FormatarDataHoraISO(dhRecbto);
  if (Versao >= "3.10") recebimento += ObterFusoHorario(uf, dhRecbto);
  const std::string id = !infProtId.empty() ? infProtId : nProt.find("ID") != std::string::npos ? nProt : "ID" + nProt;

  return "<protNFe " + XmlAttribute("versao", Versao) + "><infProt " + XmlAttribute("Id", id) + ">" +
         ElementoXML("tpAmb", TipoAmbienteParaTexto(tpAmb)) + ElementoXML("verAplic", Escapado(verAplic)) +
         ElementoXML("chNFe", Escapado(chNFe)) + ElementoXML("dhRecbto", recebimento) +
         ElementoXML("nProt", Escapado(nProt)) + ElementoXML("digVal", Escapado(digVal)) +
         ElementoXML("cStat", std::to_string(cStat)) + ElementoXML("xMotivo", Escapado(xMotivo)) +
         ElementoXML("cMsg", std::to_string(cMsg)) + ElementoXML("xMsg", Escapado(xMsg)) + "</infProt></protNFe>";
}

// Both texts are needed, the document must hold its NFe element, and the protocol must be the
// one of the document's access key.
void TProcNFe::ConferirEntrada() {
  if (!Gerador.ListaDeAlertas.empty()) return;
  if (XML_NFe.empty()) Gerador.wAlerta("XR04", "NFE", "NFE", kNenhumValor);
  if (XML_prot.empty()) Gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", kNenhumValor);
  if (!Gerador.ListaDeAlertas.empty()) return;

  if (ElementoNFe(XML_NFe).empty()) {
    Gerador.wAlerta("XR04", "NFE", "NFE", "Elemento NFe não encontrado");
    return;
  }
  const std::string chaveDocumento = ChaveDoDocumento(XML_NFe);
  const std::string chaveProtocolo = RestaurarTextoXML(Conteudo(XML_prot, "chNFe"));
  if (chaveDocumento.empty() || chaveDocumento != chaveProtocolo)
    Gerador.wAlerta("XR07", "PROTOCOLO/chNFe", "Chave de acesso do protocolo",
                    "Chave de acesso diferente da NF-e [" + chaveProtocolo + "]");
}

}  // namespace pcn
