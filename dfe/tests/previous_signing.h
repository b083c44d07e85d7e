#pragma once
// Signing as the signer did it before it canonicalised in place and spliced the signature
// into the text: the reference its output must equal byte for byte.

#include "dfe/dfe_ssl.h"

#include <libxml/tree.h>

#include <string>

namespace dfe_test {

// The whole document as libxml2 writes it (UTF-8, empty elements with an end tag), without
// the newlines the writer adds; with the UTF-8 declaration only when asked.
std::string WrittenByLibxml2(xmlDoc* doc, bool withDeclaration);

// C14N 1.0 of `element` copied alone into a new document that declares every namespace in
// scope where the element stands.
std::string CanonicalOfCopy(xmlDoc* doc, xmlNode* element);

// The text the libxml2 signer gave for `xml` when it canonicalised copies and wrote the
// whole signed document out.
std::string SignedAsBefore(TDFeSSL& ssl, const std::string& xml, const std::string& docElement,
                           const std::string& infElement, const std::string& idSignature);

}  // namespace dfe_test
