#pragma once
// What identifies a signed document's text exactly, as the checkout journals it and reads it
// back to settle it: the SHA-256 of the text's bytes, in Base64 (44 characters). Any changed
// byte gives another digest, even one that leaves libxml2 reading the same document.
#include <string>
#include <string_view>

namespace nfe {

std::string DocumentDigest(std::string_view text);

// Whether `digest`, as a sale row recorded it, names `text`: the text's DocumentDigest, or, on
// a row an earlier release recorded, the digest of `document`, the one document libxml2 read
// of the text (OnlyStoredDocument), written back from its tree. That earlier form never names
// a text the checkout signs now, which begins with its XML declaration, as no document written
// from the tree does. The document's digest is taken only when the bytes' digest differs.
bool DigestNamesText(const std::string& digest, std::string_view text, std::string_view document);

}  // namespace nfe
