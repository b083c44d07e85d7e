#pragma once
// The failure of a web service request that brought no answer to read: the server answered
// with an HTTP status outside 200-202, the transport failed, the answer held nothing, or the
// answer that came could not be read as the service's answer (a web page, an answer cut short,
// a field its reader refused, no answer at all). Its text is the one the fiscal chain has
// always raised; what the transport had stays with it, so a caller can name the cause in one
// line and keep the raw answer for its log.
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "dfe/base/dfe_exception.h"

namespace dfe {

// What libxml2, reading an answer's bytes once in the encoding they declare, told of them.
struct AnswerReading {
  bool wellFormed = false;  // one well-formed document without a DOCTYPE (dfe::ParseWellFormedXml)
  // The reason the SOAP Fault in the one Body of the SOAP envelope they are gives, trimmed ("" for a
  // Fault without one); nothing when they are no such envelope or its Body holds no Fault.
  std::optional<std::string> faultReason;
};

// What the transport had when the request failed.
struct TransportAnswer {
  int httpStatus = 0;         // the server's status; 0 when none came
  int internalErrorCode = 0;  // the transport's own failure (HttpInternalErrorCode); 0 for none
  std::string body;           // the answer as received, as far as it was read
  bool empty = false;         // the answer came, and held nothing to read
  bool unreadable = false;    // the answer came, and its reader refused it: the failure's text says why
  // What the service's reader learnt of `body` when libxml2 read it; nothing when no reader read it.
  std::optional<AnswerReading> reading = std::nullopt;
};

class EAnswerFailure : public EZOViDFeException {
 public:
  EAnswerFailure(const std::string& text, TransportAnswer answer)
      : EZOViDFeException(text), answer_(std::move(answer)) {}
  const TransportAnswer& Answer() const { return answer_; }

  // Why no answer came, in one line, from what the transport had: its own failure, or, for an
  // answer that came, its HTTP status ("a SEFAZ respondeu HTTP 200") with what the answer was:
  // nothing in it (no byte, only XML's blanks, or an envelope without an answer), a SOAP Fault
  // with its reason ("sem motivo" for a reason that shows nothing), no XML, or, for a
  // well-formed answer its reader refused, the refusal's own words; a status outside 200-202
  // alone otherwise. Never the answer itself, which may be a web page. The answer is read at
  // most once for it: not at all when its reader's reading came with it, or when its bytes
  // cannot hold a SOAP Fault and whether it is XML tells nothing (dfe::MayHoldSoapFault).
  std::string Cause() const;

  // The failure as a log keeps it, on one line: its text without the start of the answer it may
  // end with (util::OneLine), the HTTP status ("Erro HTTP: 200") and the answer's size and
  // bytes, escaped (util::EscapedAnswer), whatever they hold ("resposta de 0 bytes" for none).
  // A log appends it as it is: nothing in it is folded again.
  std::string LogText() const;

 private:
  // What the answer's one reading tells: the reader's, or libxml2's reading of the bytes now.
  AnswerReading Reading() const;

  TransportAnswer answer_;
};

// A reader's refusal of an answer that came (a field out of the form its schema gives it, an
// envelope that holds no answer): the web service that read the answer raises it again as an
// EAnswerFailure marked unreadable, with its text, the HTTP status, the answer and what libxml2's
// reading of the answer told, when the refusal came from that reading.
class EUnreadAnswer : public EZOViDFeException {
 public:
  explicit EUnreadAnswer(const std::string& text, std::optional<AnswerReading> reading = std::nullopt)
      : EZOViDFeException(text), reading_(std::move(reading)) {}
  const std::optional<AnswerReading>& Reading() const { return reading_; }

 private:
  std::optional<AnswerReading> reading_;
};

// What a dialog and a log say of a request's failure.
struct FailureReport {
  std::string cause;  // one line (util::OneLine); empty when the failure's text shows nothing
  // What the log keeps besides, one line already (EAnswerFailure::LogText): the transport's
  // status and answer; empty for none.
  std::string detail;
};

// An EAnswerFailure's Cause and LogText; any other failure's own text as one line, with no
// detail: its text is all there is.
FailureReport ReportOf(const std::exception& failure);

}  // namespace dfe
