#pragma once
// Why the tax service answered as it did, as the operator's messages and the logs show it.
#include <string>
#include <string_view>

namespace nfe {

// The answer's reason (xMotivo) cut as every text of an answer is (util::AnswerExcerpt) and
// folded to one line (util::OneLine); an answer without one, or with one that shows nothing
// (util::BlankLine: only blanks, controls or direction characters), is named by its status,
// and one whose status could not be read either says so: a refusal always tells why.
std::string AnswerReason(int cStat, std::string_view xMotivo);

}  // namespace nfe
