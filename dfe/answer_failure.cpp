#include "dfe/answer_failure.h"

#include <algorithm>
#include <optional>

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

std::string EAnswerFailure::Cause() const {
  if (answer_.empty) return "a SEFAZ respondeu sem conteúdo (resposta vazia)";
  if (answer_.internalErrorCode != 0 || answer_.httpStatus == 0) {
    const std::string erro = util::OneLine(HttpErrorText(answer_.internalErrorCode));
    return "falha na comunicação com a SEFAZ" + (erro.empty() ? erro : " - " + erro);
  }
  const std::string status = "a SEFAZ respondeu HTTP " + std::to_string(answer_.httpStatus);
  if (const std::optional<std::string> falhaSoap = SoapFaultReason(answer_.body)) {
    if (util::BlankLine(*falhaSoap)) return status + " com falha SOAP (Fault), sem motivo";
    return status + " com falha SOAP (Fault): " + util::OneLine(util::AnswerExcerpt(*falhaSoap));
  }
  if (NothingIn(answer_.body)) return status + " sem conteúdo (resposta vazia)";
  if (!answer_.unreadable) return status;
  if (!IsWellFormedAnswer(answer_.body)) return status + " com uma resposta que não é XML";
  return util::Trim(util::OneLine(what()));
}

std::string EAnswerFailure::LogText() const {
  std::string text = what();
  // The answer's start the text ends with, as far as the text's C string kept it (to a NUL),
  // is the answer written below, whole and escaped.
  std::string inicio = util::AnswerExcerpt(answer_.body);
  inicio.resize(std::min(inicio.size(), inicio.find('\0')));
  if (!inicio.empty() && text.ends_with(inicio)) text.resize(text.size() - inicio.size());
  text = util::Trim(text);
  const std::string status = "Erro HTTP: " + std::to_string(answer_.httpStatus);
  if (text.find(status) == std::string::npos) text += "\r\n" + status;
  text += "\r\nresposta de " + std::to_string(answer_.body.size()) + " bytes";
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
