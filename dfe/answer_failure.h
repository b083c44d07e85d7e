#pragma once
// The failure of a web service request that brought no answer to read: the server answered
// with an HTTP status outside 200-202, the transport failed, or the answer held nothing. Its
// text is the one the fiscal chain has always raised; what the transport had stays with it,
// so a caller can name the cause in its own words and keep the raw text for its log.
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
};

class EAnswerFailure : public EZOViDFeException {
 public:
  EAnswerFailure(const std::string& text, TransportAnswer answer)
      : EZOViDFeException(text), answer_(std::move(answer)) {}
  const TransportAnswer& Answer() const { return answer_; }

 private:
  TransportAnswer answer_;
};

}  // namespace dfe
