/*
 * Turns the bytes of a service's answer into UTF-8 text and reads from it the fields a decision
 * rests on. The field readers raise util::ConvertError on malformed text, and RequireAnswerRead
 * turns a failed read into dfe::EUnreadAnswer. They work on the group their TLeitor currently
 * holds, so a caller must select that group first; ReadRoot does so for the answer's root before
 * its fields are read.
 */
#include "nfe/answer_reading.h"

#include <optional>

#include "dfe/answer_failure.h"
#include "dfe/layout/layout_text.h"
#include "dfe/xml_well_formed.h"
#include "nfe/model/nfe_reader_fields.h"
#include "util/errors.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

constexpr const char* kIlegivel = "Resposta da SEFAZ ilegível: ";
constexpr std::size_t kDigitosStatus = 3;
constexpr std::size_t kDigitosChave = 44;

// The field's text when it is absent or has `digitos` digits; raises otherwise.
std::string Digitos(pcn::TLeitor& leitor, std::string_view tag, std::size_t digitos) {
  std::string texto = pcn::leitura::Texto(leitor, tag);
  // An absent field passes here, so callers that need it test for empty themselves. With three
  // digits required, "10" and "10a" both raise, and ReadStatus can call std::stoi without it
  // failing.
  if (!texto.empty() && (texto.size() != digitos || !pcn::TextoNumerico(texto)))
    throw util::ConvertError(std::string(tag) + " inválido na resposta da SEFAZ: \"" + texto + "\"");
  return texto;
}

}  // namespace

std::string AnswerInUtf8(std::string_view bytes) {
  try {
    return util::XmlTextInUtf8(bytes);
  } catch (const util::ConvertError& e) {
    // Bytes that are no text in their encoding are no XML, and hold no SOAP Fault.
    throw dfe::EUnreadAnswer(kIlegivel + std::string(e.what()), dfe::AnswerReading{});
  }
}

std::string AnswerXmlText(std::string_view bytes) {
  std::string text = AnswerInUtf8(bytes);
  dfe::RequireWellFormedXml(text, "Resposta da SEFAZ");
  return text;
}

void RequireAnswerRead(bool read, const std::string& failure) {
  if (!read) throw dfe::EUnreadAnswer(kIlegivel + failure);
}

void ReadSignature(pcn::TLeitor& leitor, pcn::TSignature& signature) {
  using namespace pcn::leitura;
  // Its values stand at their own depths inside it, and none of them decides anything.
  pcn::TLeitor assinatura;
  // A separate reader leaves the caller's group and its DirectChildrenOnly setting as they were.
  assinatura.SetGrupo(leitor.Grupo());
  signature.URI = assinatura.rAtributo("URI", "Reference");
  signature.DigestValue = Texto(assinatura, "DigestValue");
  signature.SignatureValue = Texto(assinatura, "SignatureValue");
  signature.X509Certificate = Texto(assinatura, "X509Certificate");
}

void ReadInside(pcn::TLeitor& leitor, std::string_view wrapper) {
  const std::string& texto = leitor.Arquivo();
  const std::optional<util::XmlElementSpan> envolve = util::FindElementAtDepth(texto, wrapper, 0);
  // Without the wrapper the text stays as it is, so a bare answer takes the same path as a wrapped
  // one.
  if (envolve) leitor.SetArquivo(texto.substr(envolve->contentStart, envolve->contentEnd - envolve->contentStart));
}

int ReadStatus(pcn::TLeitor& leitor, std::string_view tag) {
  const std::string texto = Digitos(leitor, tag, kDigitosStatus);
  return texto.empty() ? 0 : std::stoi(texto);
}

std::string ReadKey(pcn::TLeitor& leitor, std::string_view tag) { return Digitos(leitor, tag, kDigitosChave); }

void CheckProtocolFields(pcn::TLeitor& leitor, std::string_view keyTag) {
  using pcn::leitura::Texto;
  // ReadStatus gives 0 for an absent field and for "000" alike, so both are refused here.
  if (ReadStatus(leitor, "cStat") == 0) throw util::ConvertError("Protocolo sem cStat na resposta da SEFAZ");
  if (ReadKey(leitor, keyTag).empty())
    throw util::ConvertError("Protocolo sem " + std::string(keyTag) + " na resposta da SEFAZ");
  // Compared as raw text because the code conversion would let a missing or unknown environment
  // pass as production.
  const std::string ambiente = Texto(leitor, "tpAmb");
  if (ambiente != "1" && ambiente != "2")
    throw util::ConvertError("tpAmb inválido no protocolo da SEFAZ: \"" + ambiente + "\"");
}

bool SefazAnswer::ReadRoot(std::string_view root) {
  // Starts again from the whole text, since an earlier read may have left the reader on an inner
  // group.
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
  // A malformed status raises here, after versao, tpAmb and verAplic were replaced but before
  // xMotivo and cUF, which keep their previous values.
  cStat = ReadStatus(Leitor, "cStat");
  xMotivo = Texto(Leitor, "xMotivo");
  cUF = Inteiro(Leitor, "cUF");
}

}  // namespace nfe
