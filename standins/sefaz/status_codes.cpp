/*
 * Loads a tab-separated table of status codes and texts at the first lookup and answers later ones
 * from memory.
 */
#include "standins/sefaz/status_codes.h"

#include <map>
#include <stdexcept>

#include "util/files.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

std::map<int, std::string> LoadTable() {
  std::map<int, std::string> table;
  for (const std::string& line : util::Split(util::ReadTextFile(SEFAZ_STATUS_CODES_FILE), '\n')) {
    const auto fields = util::Split(line, '\t');
    // Skips blank lines and lines without a tab.
    if (fields.size() < 2) continue;
    try {
      // If a code is repeated, the first text stays.
      table.emplace(std::stoi(fields[0]), util::Trim(fields[1]));
    } catch (const std::invalid_argument&) {
      // the heading line
    }
  }
  return table;
}

}  // namespace

const std::string& StatusText(int cStat) {
  // Lives until the program ends, so the returned references stay valid.
  static const std::map<int, std::string> table = LoadTable();
  const auto found = table.find(cStat);
  if (found == table.end()) throw std::out_of_range("unknown SEFAZ status " + std::to_string(cStat));
  return found->second;
}

}  // namespace sefaz_standin
