#include "dfe/answer_failure.h"

#include "util/strings.h"

namespace dfe {

std::string EAnswerFailure::LogText() const {
  std::string text = what();
  if (!answer_.empty && !answer_.unreadable) return text;
  text += "\r\nErro HTTP: " + std::to_string(answer_.httpStatus);
  if (!answer_.unreadable) return text;
  text += "\r\n";
  text += answer_.body.empty() ? std::string("resposta de 0 bytes") : util::AnswerExcerpt(answer_.body);
  return text;
}

}  // namespace dfe
