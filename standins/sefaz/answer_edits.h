#pragma once
// Forged answers: a test makes the stand-in answer what a hostile or broken SEFAZ (or
// whoever stands in its address) would, by changing the answer it built for a request.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sefaz_standin {

// One change to an answer. `path` names an element by its child names from the answer's
// root, separated by "/" (e.g. "protNFe/infProt/digVal"); a name followed by "[n]" is the
// n-th child of that name, counted from 1 ("protNFe[2]/infProt/cStat").
struct AnswerEdit {
  enum class Kind {
    // With `text`, the element's text becomes `text`, every "{}" in it standing for the
    // text it had (a missing element whose parent exists is added as that parent's last
    // child); without, the element is removed.
    Text,
    // The element's content becomes `text` as it stands, markup and all, unchecked: the
    // answer may hold what no XML reader takes (an undeclared entity, nesting too deep).
    Markup,
    // A copy of the element is added right after it.
    Copy,
    // Not the answer but the whole envelope written around it: the first occurrence of
    // `path`, read as text, becomes `text`, markup and all, unchecked (a DOCTYPE before the
    // envelope's root, a namespace declaration changed, an element put before another).
    Envelope,
  };
  std::string path;
  std::optional<std::string> text;
  Kind kind = Kind::Text;
};

// The answer (one XML element) with the edits applied in order; an edit whose element or
// parent is missing changes nothing. An answer that is not XML is returned as it is.
// Envelope edits are left to EditEnvelope.
std::string EditAnswer(std::string_view answer, const std::vector<AnswerEdit>& edits);

// The envelope with its Envelope edits applied in order; one whose text is not there changes
// nothing.
std::string EditEnvelope(std::string envelope, const std::vector<AnswerEdit>& edits);

}  // namespace sefaz_standin
