#include "testsupport/xml_forms.h"

#include "util/strings.h"

namespace testsupport {

namespace {

// Whether the "<" at `at` starts a start or end tag (not a declaration, comment or CDATA).
bool StartsATag(const std::string& xml, std::size_t at) {
  return at + 1 < xml.size() && xml[at + 1] != '?' && xml[at + 1] != '!';
}

}  // namespace

std::string WithSpaceAfterNames(const std::string& xml, const std::string& afterName) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    if (!StartsATag(xml, at)) continue;
    const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", at + 2);
    if (nameEnd == std::string::npos) break;
    out.append(xml, copied, nameEnd - copied).append(afterName);
    copied = nameEnd;
  }
  return out.append(xml, copied);
}

std::string WithPrefix(const std::string& xml, const std::string& prefix) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    if (!StartsATag(xml, at)) continue;
    const std::size_t nameStart = xml[at + 1] == '/' ? at + 2 : at + 1;
    out.append(xml, copied, nameStart - copied).append(prefix + ":");
    copied = nameStart;
  }
  return util::ReplaceAll(out.append(xml, copied), " xmlns=", " xmlns:" + prefix + "=");
}

}  // namespace testsupport
