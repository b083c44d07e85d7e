#include "nfe/answer_reading.h"

#include <algorithm>
#include <optional>

#include "dfe/layout/layout_text.h"
#include "dfe/xml_well_formed.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/nfe_exception.h"
#include "util/errors.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

constexpr std::size_t kDigitosStatus = 3;
constexpr std::size_t kDigitosChave = 44;

// The field's text when it is absent or has `digitos` digits; raises otherwise.
std::string Digitos(pcn::TLeitor& leitor, std::string_view tag, std::size_t digitos) {
  std::string texto = pcn::leitura::Texto(leitor, tag);
  if (!texto.empty() && (texto.size() != digitos || !pcn::TextoNumerico(texto)))
    throw util::ConvertError(std::string(tag) + " inválido na resposta da SEFAZ: \"" + texto + "\"");
  return texto;
}

// The prefix of a qualified name; "" for an unprefixed one.
std::string_view PrefixOf(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace declarations of a start tag, appended to `bindings` with their values as XML
// reads them (references decoded).
void Declare(std::string_view startTag, NamespaceBindings& bindings) {
  for (const util::XmlAttribute& attribute : util::Attributes(startTag)) {
    if (attribute.name == "xmlns")
      bindings.emplace_back("", pcn::DecodeAttributeValue(attribute.value));
    else if (attribute.name.starts_with("xmlns:"))
      bindings.emplace_back(attribute.name.substr(6), pcn::DecodeAttributeValue(attribute.value));
  }
}

// The namespace `prefix` is bound to; nothing when it is not declared (the default namespace
// undeclared is no namespace: "").
std::optional<std::string> Resolve(const NamespaceBindings& bindings, std::string_view prefix) {
  for (auto binding = bindings.rbegin(); binding != bindings.rend(); ++binding)
    if (binding->first == prefix) return binding->second;
  if (prefix.empty()) return std::string();
  return std::nullopt;
}

// Walks the start and end tags of `text` keeping the declarations in scope: `visit` gets each
// start tag with the bindings in scope inside it and the number of elements open around it;
// it returns false to stop the walk.
template <class Visit>
void WalkInScope(std::string_view text, NamespaceBindings bindings, Visit visit) {
  std::vector<std::size_t> opened;  // the size of `bindings` before each open element
  for (const util::XmlTag& tag : util::Tags(text)) {
    if (tag.isEnd) {
      if (opened.empty()) return;
      bindings.resize(opened.back());
      opened.pop_back();
      continue;
    }
    const std::size_t before = bindings.size();
    Declare(text.substr(tag.start, tag.end - tag.start), bindings);
    if (!visit(tag, bindings, opened.size())) return;
    if (tag.isEmpty)
      bindings.resize(before);
    else
      opened.push_back(before);
  }
}

}  // namespace

std::string AnswerXmlText(std::string_view bytes) {
  std::string text;
  try {
    text = util::XmlTextInUtf8(bytes);
  } catch (const util::ConvertError& e) {
    RequireAnswerRead(false, e.what());
  }
  dfe::RequireWellFormedXml(text, "Resposta da SEFAZ");
  return text;
}

void RequireAnswerRead(bool read, const std::string& failure) {
  if (!read) throw EZOViNFeException("Resposta da SEFAZ ilegível: " + failure);
}

NamespaceBindings NamespacesInScope(std::string_view text, std::size_t at) {
  NamespaceBindings inScope;
  WalkInScope(text, {}, [&](const util::XmlTag& tag, const NamespaceBindings& bindings, std::size_t) {
    if (tag.start != at) return true;
    inScope = bindings;
    return false;
  });
  return inScope;
}

std::string UnprefixedAnswer(std::string answer, const NamespaceBindings& context, std::string_view answerNamespace) {
  std::vector<std::string> prefixes;  // of the elements read, each once
  std::optional<std::size_t> signatureDepth;
  std::string refused;
  WalkInScope(answer, context, [&](const util::XmlTag& tag, const NamespaceBindings& bindings, std::size_t depth) {
    if (signatureDepth && depth <= *signatureDepth) signatureDepth.reset();
    const std::string_view prefix = PrefixOf(tag.name);
    const std::optional<std::string> bound = Resolve(bindings, prefix);
    const bool signature = bound == pcn::kNamespaceAssinatura && (signatureDepth || LocalName(tag.name) == "Signature");
    if (signature && !signatureDepth) signatureDepth = depth;
    if (!signature && bound != answerNamespace) {
      refused = std::string(tag.name);
      return false;
    }
    if (!prefix.empty() && std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end())
      prefixes.emplace_back(prefix);
    return true;
  });
  if (!refused.empty())
    throw EZOViNFeException((PrefixOf(refused).empty() ? "Resposta da SEFAZ com elemento fora do namespace da NF-e: "
                                                       : "Resposta da SEFAZ com prefixo de namespace não permitido: ") +
                            util::AnswerExcerpt(refused));
  for (const std::string& prefix : prefixes) answer = util::WithoutPrefix(answer, prefix);
  return answer;
}

void ReadSignature(pcn::TLeitor& leitor, pcn::TSignature& signature) {
  using namespace pcn::leitura;
  // Its values stand at their own depths inside it, and none of them decides anything.
  pcn::TLeitor assinatura;
  assinatura.SetGrupo(leitor.Grupo());
  signature.URI = assinatura.rAtributo("URI", "Reference");
  signature.DigestValue = Texto(assinatura, "DigestValue");
  signature.SignatureValue = Texto(assinatura, "SignatureValue");
  signature.X509Certificate = Texto(assinatura, "X509Certificate");
}

void ReadInside(pcn::TLeitor& leitor, std::string_view wrapper) {
  const std::string& texto = leitor.Arquivo();
  const std::optional<util::XmlElementSpan> envolve = util::FindElementAtDepth(texto, wrapper, 0);
  if (envolve) leitor.SetArquivo(texto.substr(envolve->contentStart, envolve->contentEnd - envolve->contentStart));
}

int ReadStatus(pcn::TLeitor& leitor, std::string_view tag) {
  const std::string texto = Digitos(leitor, tag, kDigitosStatus);
  return texto.empty() ? 0 : std::stoi(texto);
}

std::string ReadKey(pcn::TLeitor& leitor, std::string_view tag) { return Digitos(leitor, tag, kDigitosChave); }

void CheckProtocolFields(pcn::TLeitor& leitor, std::string_view keyTag) {
  using pcn::leitura::Texto;
  if (ReadStatus(leitor, "cStat") == 0) throw util::ConvertError("Protocolo sem cStat na resposta da SEFAZ");
  if (ReadKey(leitor, keyTag).empty())
    throw util::ConvertError("Protocolo sem " + std::string(keyTag) + " na resposta da SEFAZ");
  const std::string ambiente = Texto(leitor, "tpAmb");
  if (ambiente != "1" && ambiente != "2")
    throw util::ConvertError("tpAmb inválido no protocolo da SEFAZ: \"" + ambiente + "\"");
}

bool SefazAnswer::ReadRoot(std::string_view root) {
  Leitor.SetGrupo(Leitor.Arquivo());
  if (Leitor.rExtrai(1, root).empty()) return false;
  ReadRootFields();
  return true;
}

void SefazAnswer::ReadRootFields() {
  using namespace pcn::leitura;
  versao = Leitor.rAtributo("versao");
  tpAmb = Codigo(Leitor, pcn::TextoParaTipoAmbiente, "tpAmb");
  verAplic = Texto(Leitor, "verAplic");
  cStat = ReadStatus(Leitor, "cStat");
  xMotivo = Texto(Leitor, "xMotivo");
  cUF = Inteiro(Leitor, "cUF");
}

}  // namespace nfe
