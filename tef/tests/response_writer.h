#pragma once
// The responses the crash test's writer stores, and the check that a file holds one whole.
#include <string>

#include "tef/tef_resp.h"

namespace tef::testing {

// A response that must be confirmed, with many long lines, so that a kill often lands while
// its file is being written.
void FillWrittenResponse(TZOViTEFResp& response, const std::string& tag);
// Empty when the content is a whole written response (confirmed or not), else what is wrong.
std::string WholeResponseProblem(const TZOViTEFArquivo& content);

}  // namespace tef::testing
