#include "nfe/saved_file_name.h"

#include <algorithm>
#include <cctype>

#include "util/datetime.h"

namespace nfe {

std::string SavedFileName(std::string_view digits, std::size_t length, int position, std::string_view suffix) {
  const bool onlyDigits = std::all_of(digits.begin(), digits.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  if (digits.size() == length && onlyDigits) return std::string(digits) + std::string(suffix);
  return util::Now().Format("yyyymmddhhnnss") + "-" + std::to_string(position) + std::string(suffix);
}

}  // namespace nfe
