#pragma once
// The failure of a web service request that brought no answer to read: the server answered
// with an HTTP status outside 200-202, the transport failed, the answer held nothing, or the
// answer that came could not be read as the service's answer (a web page, an answer cut short,
// a field its reader refused, no answer at all). Its text is the one the fiscal chain has
// always raised; what the transport had stays with it, so a caller can name the cause in one
// line and keep the raw answer for its log.
#include <exception>
#include <string>
#include <utility>

#include "dfe/base/dfe_exception.h"

namespace dfe {

// What the transport had when the request failed.
struct TransportAnswer {
  int httpStatus = 0;         // the server's status; 0 when none came
  int internalErrorCode = 0;  // the transport's own failure (HttpInternalErrorCode); 0 for none
  std::string body;           // the answer as received, as far as it was read
  bool empty = false;         // the answer came, and held nothing to read
  bool unreadable = false;    // the answer came, and its reader refused it: the failure's text says why
};

class EAnswerFailure : public EZOViDFeException {
 public:
  EAnswerFailure(const std::string& text, TransportAnswer answer)
      : EZOViDFeException(text), answer_(std::move(answer)) {}
  const TransportAnswer& Answer() const { return answer_; }

  // Why no answer came, in one line, from what the transport had: its own failure, an answer
  // with nothing in it (no byte, or only XML's blanks), the HTTP status with the reason of the
  // SOAP Fault the answer holds ("sem motivo" for a reason that shows nothing), a status
  // outside 200-202, an answer that is no XML; for a well-formed answer its reader refused,
  // the refusal's own words. Never the answer itself, which may be a web page.
  std::string Cause() const;

  // The failure as a log keeps it: its text without the start of the answer it may end with,
  // the HTTP status ("Erro HTTP: 200") and the answer's size and bytes, escaped on one line
  // (util::EscapedAnswer), whatever they hold ("resposta de 0 bytes" for none).
  std::string LogText() const;

 private:
  TransportAnswer answer_;
};

// A reader's refusal of an answer that came (a field out of the form its schema gives it): the
// web service that read the answer raises it again as an EAnswerFailure marked unreadable, with
// its text, the HTTP status and the answer.
class EUnreadAnswer : public EZOViDFeException {
 public:
  using EZOViDFeException::EZOViDFeException;
};

// What a dialog and a log say of a request's failure.
struct FailureReport {
  std::string cause;   // one line (util::OneLine); empty when the failure's text shows nothing
  std::string detail;  // what the log keeps besides: the transport's status and answer; empty for none
};

// An EAnswerFailure's Cause and LogText; any other failure's own text as one line, with no
// detail: its text is all there is.
FailureReport ReportOf(const std::exception& failure);

}  // namespace dfe
