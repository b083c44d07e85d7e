#pragma once
// The layout reader checked against an independent one: the same XML bytes read by libxml2
// (entity substitution and network off) and by the reader as an answer of the tax service
// reaches it (util::XmlTextInUtf8, then nfe::UnprefixedAnswer for the NF-e namespace), and
// every value the reader exposes compared: each element cut at its level by name and
// occurrence (and no occurrence beyond the ones libxml2 sees), each of its attributes, and
// the text of each field (an element without child elements) as TLeitor::rCampo and the
// cutter util::ExtrairConteudoTag give it. Used by a test and by a libFuzzer target.
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ReaderComparison {
  // False when there was nothing to compare: libxml2 does not take the bytes as well-formed
  // XML with namespaces or they hold a NUL byte (where libxml2 stops reading), the text has a
  // document type declaration (the reader knows no declared entity), or the answer road
  // refuses it (an encoding or a prefix it does not read).
  bool compared = false;
  std::vector<std::string> differences;  // each names the element, attribute or field
};

ReaderComparison CompareWithLibxml2(std::string_view bytes);

}  // namespace testsupport
