#pragma once
// The layout reader checked against an independent one: the same XML bytes read by libxml2
// (entity substitution and network off) and by the reader as an answer of the tax service
// reaches it (nfe::AnswerInUtf8, then dfe::DocumentAnswer for the NF-e namespace). What
// libxml2 does not find well-formed, or finds with a DOCTYPE, the answer road must refuse.
// What both take is compared value by value where the reader of an answer looks for it
// (pcn::TLeitor::DirectChildrenOnly): each element cut at its level by name and occurrence
// among its parent's children (and no occurrence beyond the ones libxml2 sees), each of its
// attributes, the text of each field (a child without child elements; a child holding
// elements, or standing twice, must be refused as a field), the cutter
// util::ExtrairConteudoTag on the first element of a name at any depth, and the decision
// fields of each answer as the checkout's own readers give them (testsupport/decision_fields.h).
// Used by a test and by a libFuzzer target.
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ReaderComparison {
  // False when there was nothing to compare: libxml2 does not take the bytes as well-formed
  // XML without a DOCTYPE (then the answer road must have refused them too, or that is the
  // one difference), its namespaces are not well-formed, or the answer road refuses the text
  // (an encoding, a prefix or a namespace it does not read).
  bool compared = false;
  std::vector<std::string> differences;  // each names the element, attribute or field
};

ReaderComparison CompareWithLibxml2(std::string_view bytes);

}  // namespace testsupport
