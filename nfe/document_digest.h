#pragma once
// What identifies a signed document's text exactly, as the checkout journals it and reads it
// back to settle it: the SHA-256 of the text's bytes, in Base64 (44 characters). Any changed
// byte gives another digest, even one that leaves libxml2 reading the same document.
#include <string>
#include <string_view>

namespace nfe {

std::string DocumentDigest(std::string_view text);

// Whether `digest`, as a sale row recorded it, names `text`: the text's DocumentDigest, or, on
// a row an earlier release recorded, the digest of the one document libxml2 reads of the text
// (OnlyStoredDocument), written back from its tree. That earlier form never names a text the
// checkout signs now, which begins with its XML declaration, as no document written from the
// tree does. Only when the bytes' digest differs is the text read, and then it raises as
// OnlyStoredDocument does.
bool DigestNamesText(const std::string& digest, std::string_view text);

}  // namespace nfe
