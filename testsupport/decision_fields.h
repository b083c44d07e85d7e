#pragma once
// The fields the checkout decides a sale on, read by its own answer readers and by libxml2 at
// the place the answer's schema gives them: the answer's status, environment and key, each
// protocol's (protNFe/infProt) and each event entry's (retEvento/infEvento) status, key,
// environment, event type, sequence, protocol number and digest, the voiding's (infInut)
// status and protocol. Used by the reader's differential test and its fuzz target.
#include <libxml/tree.h>

#include <string>
#include <vector>

namespace testsupport {

// The differences between what the checkout's reader of the answer whose root is `root` (as
// libxml2 read it) gives for its decision fields and what stands at their places in the
// tree; `text` is the answer as the checkout's road gives it to the reader. A decision field,
// or a group holding one, that stands twice at its place is a difference when the reader took
// the answer: it decided on one of two. A reader that refuses the text decides nothing and
// differs in nothing; a root no reader takes neither.
std::vector<std::string> DecisionFieldDifferences(const xmlNode* root, const std::string& text);

}  // namespace testsupport
