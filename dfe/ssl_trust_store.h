#pragma once
// The CA certificates of a CA bundle put into an OpenSSL store: the HTTPS transport's trust
// for a bundle folder, and the authorities a signer's certificate may chain to.

#include <openssl/x509.h>

#include <string>

namespace dfe {

// Adds to `store` every certificate of the bundle: a PEM file (any number of certificates)
// or a DER file, or every such file of a folder. Files that cannot be read and contents
// that are not certificates are skipped.
void AddCaBundle(X509_STORE* store, const std::string& bundle);

}  // namespace dfe
