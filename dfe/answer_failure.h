#pragma once
// The failure of a web service request that brought no answer to read: the server answered
// with an HTTP status outside 200-202, the transport failed, the answer held nothing, or the
// answer that came could not be read as the service's answer (a web page, an answer cut short,
// no answer at all). Its text is the one the fiscal chain has always raised; what the
// transport had stays with it, so a caller can name the cause in its own words and keep the
// raw answer for its log.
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

  // The failure as a log keeps it: its text, which for the transport's failures holds the HTTP
  // status and the answer cut already; for an empty answer the HTTP status on a line of its own,
  // as the transport's failures show it ("Erro HTTP: 200"); for an answer its reader refused,
  // whose text names only the reason, the HTTP status and the answer cut (util::AnswerExcerpt),
  // "resposta de 0 bytes" for an answer without a byte.
  std::string LogText() const;

 private:
  TransportAnswer answer_;
};

}  // namespace dfe
