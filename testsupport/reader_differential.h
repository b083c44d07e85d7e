#pragma once
// The layout reader checked against an independent one: the same XML bytes read by libxml2
// (entity substitution and network off) and by the reader as an answer of the tax service
// reaches it: the services' road (nfe::AnswerInUtf8, then dfe::EnvelopeAnswer for a SOAP
// envelope, dfe::DocumentAnswer for an answer on its own, in the NF-e namespace). What
// libxml2 does not find well-formed, finds with a DOCTYPE or does not read to its end (a NUL),
// the road must refuse; so too an envelope whose answer is not the one element inside the one
// result element of its one Body (testsupport/reader_differential_envelope.h), and an answer
// with an element libxml2 puts outside the NF-e namespace as written (a trailing blank makes
// another namespace).
// What both take is compared value by value where the reader of an answer looks for it
// (pcn::TLeitor::DirectChildrenOnly): each element cut at its level by name and occurrence
// among its parent's children (and no occurrence beyond the ones libxml2 sees), each of its
// attributes, the text of each field (a child without child elements; a child holding
// elements, or standing twice, must be refused as a field), the cutter util::ExtrairConteudoTag
// on the first element of a name at any depth, and the decision fields of each answer as the
// checkout's own readers give them (testsupport/decision_fields.h). An answer of the tax
// service on its own is tried again in the services' envelopes around it: a forged answer in
// the SOAP Header, two answers, the answer as escaped text under another encoding's
// declaration, a NUL and a second envelope after it. Used by a test and by a libFuzzer target.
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
