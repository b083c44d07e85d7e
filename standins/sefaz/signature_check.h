#pragma once
// Verification of the enveloped XML-DSig of documents, events and voidings, done with
// libxmlsec1 and OpenSSL and independent of the checkout's signer: the signature must
// follow the SEFAZ pattern, its certificate must chain to a trusted CA and name a CNPJ,
// and the digest and signature values must verify.
#include <openssl/x509_vfy.h>

#include <memory>
#include <string>
#include <string_view>

#include "standins/sefaz/xml_tree.h"

namespace sefaz_standin {

struct SignatureOutcome {
  // 0 when verified; else the SEFAZ status: 290 certificate unreadable, 291 certificate
  // out of its validity, 292 certificate without CNPJ, 293 certificate chain not trusted,
  // 297 signature does not verify, 298 signature outside the SEFAZ pattern.
  int cStat = 0;
  std::string digestValue;  // the Reference's DigestValue, as written
  std::string signerCnpj;   // CNPJ named by the signing certificate
};

class SignatureVerifier {
 public:
  // `trustedCaPem`: the CA certificates that issue signing certificates. Throws
  // std::runtime_error when it holds none.
  explicit SignatureVerifier(const std::string& trustedCaPem);

  // Verifies the ds:Signature element `signature` of `doc`, which must sign the element of
  // `doc` whose Id attribute is `signedId` (and nothing else).
  SignatureOutcome Verify(xmlDoc* doc, const xmlNode* signature, std::string_view signedId) const;

 private:
  struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
  };
  std::unique_ptr<X509_STORE, StoreFree> trusted_;
};

}  // namespace sefaz_standin
