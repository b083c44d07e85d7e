#include "nfe/answer_reading.h"

#include <optional>

#include "dfe/layout/layout_text.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/nfe_exception.h"
#include "util/errors.h"
#include "util/xml_tag.h"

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

// The namespace the first declaration of `prefix` in the start tags of `text` binds it to.
std::optional<std::string> NamespaceOf(std::string_view text, std::string_view prefix) {
  const auto declaration = util::FindAttribute(text, "xmlns:" + std::string(prefix));
  if (!declaration) return std::nullopt;
  return pcn::DecodeAttributeValue(text.substr(declaration->valueStart, declaration->valueLength));
}

}  // namespace

void RequireAnswerRead(bool read, const std::string& failure) {
  if (!read) throw EZOViNFeException("Resposta da SEFAZ ilegível: " + failure);
}

std::string UnprefixedAnswer(std::string answer, std::string_view envelope, std::string_view answerNamespace) {
  for (std::string element = util::FirstPrefixedElement(answer); !element.empty();
       element = util::FirstPrefixedElement(answer)) {
    const std::string prefix = element.substr(0, element.find(':'));
    std::optional<std::string> bound = NamespaceOf(answer, prefix);
    if (!bound) bound = NamespaceOf(envelope, prefix);
    if (bound != answerNamespace)
      throw EZOViNFeException("Resposta da SEFAZ com prefixo de namespace não permitido: " + element);
    answer = util::WithoutPrefix(answer, prefix);
  }
  return answer;
}

void ReadSignature(pcn::TLeitor& leitor, pcn::TSignature& signature) {
  using namespace pcn::leitura;
  signature.URI = leitor.rAtributo("URI", "Reference");
  signature.DigestValue = Texto(leitor, "DigestValue");
  signature.SignatureValue = Texto(leitor, "SignatureValue");
  signature.X509Certificate = Texto(leitor, "X509Certificate");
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
