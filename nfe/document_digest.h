#pragma once
// What identifies a signed document's text exactly, as the checkout reads it back: the
// SHA-256 of the one document libxml2 reads of the text (nfe::StoredDocuments), in Base64
// (44 characters). The same document in another encoding, or with comments around it, has
// the same digest; any change to an element, attribute or text of it gives another.
#include <string>
#include <string_view>

namespace nfe {

// Raises as OnlyStoredDocument does.
std::string DocumentDigest(std::string_view text);

}  // namespace nfe
