#pragma once
// Names of the files saved from the tax service's answers. A name is made of a key or an
// Id taken from the answer, so only digits of the expected length get into it; anything
// else names the file by the moment instead, and cannot reach another folder.
#include <cstddef>
#include <string>
#include <string_view>

namespace nfe {

// `digits` followed by `suffix` when `digits` is exactly `length` digits; otherwise the
// moment (yyyymmddhhnnss), "-", `position` (which keeps the entries of one answer apart)
// and `suffix`.
std::string SavedFileName(std::string_view digits, std::size_t length, int position, std::string_view suffix);

// The digits of a batch receipt (nRec) given by an answer: the prefix of the files of its
// exchanges when it has the schema's 15 digits; otherwise the moment (yyyymmddhhnnss).
std::string ReceiptFilePrefix(std::string_view receipt);

}  // namespace nfe
