#include "dfe/answer_failure.h"

#include <algorithm>

#include "dfe/http_error_text.h"
#include "dfe/soap_answer.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace dfe {

namespace {

// An answer of no byte, or of XML's blanks only. A NUL is no blank: it is an answer that is
// no XML.
bool NothingIn(const std::string& body) { return body.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

AnswerReading EAnswerFailure::Reading() const {
  if (answer_.reading) return *answer_.reading;
  // Of an answer no reader refused, only a Fault is told: bytes that cannot hold one need no reading.
  if (!answer_.unreadable && !MayHoldSoapFault(answer_.body)) return {};
  return ReadingOfAnswer(answer_.body);
}

std::string EAnswerFailure::Cause() const {
  const std::string respondeu =
      "a SEFAZ respondeu" + (answer_.httpStatus == 0 ? std::string() : " HTTP " + std::to_string(answer_.httpStatus));
  const std::string semConteudo = respondeu + " sem conteúdo (resposta vazia)";
  if (answer_.empty) return semConteudo;
  if (answer_.internalErrorCode != 0 || answer_.httpStatus == 0) {
    const std::string erro = util::OneLine(HttpErrorText(answer_.internalErrorCode));
    return "falha na comunicação com a SEFAZ" + (erro.empty() ? erro : " - " + erro);
  }
  if (NothingIn(answer_.body)) return semConteudo;
  const AnswerReading reading = Reading();
  if (reading.faultReason) {
    if (util::BlankLine(*reading.faultReason)) return respondeu + " com falha SOAP (Fault), sem motivo";
    return respondeu + " com falha SOAP (Fault): " + util::OneLine(util::AnswerExcerpt(*reading.faultReason));
  }
  if (!answer_.unreadable) return respondeu;
  if (!reading.wellFormed) return respondeu + " com uma resposta que não é XML";
  const std::string recusa = util::Trim(util::OneLine(what()));
  return recusa.empty() ? respondeu : respondeu + " - " + recusa;
}

std::string EAnswerFailure::LogText() const {
  std::string text = what();
  // The answer's start the text ends with, as far as the text's C string kept it (to a NUL),
  // is the answer written below, whole and escaped.
  std::string inicio = util::AnswerExcerpt(answer_.body);
  inicio.resize(std::min(inicio.size(), inicio.find('\0')));
  if (!inicio.empty() && text.ends_with(inicio)) text.resize(text.size() - inicio.size());
  text = util::Trim(util::OneLine(text));
  const std::string status = "Erro HTTP: " + std::to_string(answer_.httpStatus);
  if (text.find(status) == std::string::npos) text += " " + status;
  text += " resposta de " + std::to_string(answer_.body.size()) + " bytes";
  if (!answer_.body.empty()) text += ": " + util::EscapedAnswer(answer_.body);
  return text;
}

FailureReport ReportOf(const std::exception& failure) {
  if (const auto* semResposta = dynamic_cast<const EAnswerFailure*>(&failure))
    return {semResposta->Cause(), semResposta->LogText()};
  const std::string texto = failure.what();
  return {util::BlankLine(texto) ? std::string() : util::Trim(util::OneLine(texto)), {}};
}

}  // namespace dfe
