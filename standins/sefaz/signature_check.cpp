/*
 * Judges an enveloped signature in stages and reports the first failure as a status code. The
 * constructor prepares libxmlsec1 and fills a store of trusted CAs, which each later verification
 * reads. Verify first compares the signature's structure with the one accepted pattern, then
 * decodes the certificate, checks its chain and its CNPJ, and only then has libxmlsec1 recompute
 * the digest and signature values. That last stage uses the certificate already checked, so a
 * valid signature by an untrusted key cannot pass.
 */
#include "standins/sefaz/signature_check.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <mutex>
#include <stdexcept>

#include "standins/sefaz/certificate_identity.h"

namespace sefaz_standin {
namespace {

// These identifiers are compared as whole strings, so a signature that names any other algorithm,
// such as RSA-SHA256, gets 298 even if its values are right.
constexpr std::string_view kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr std::string_view kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr std::string_view kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
constexpr std::string_view kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

// libxmlsec1 keeps global state, so it is set up once per process however many verifiers are
// built. If the setup throws, call_once leaves the flag unset and the next constructor tries
// again.
void InitialiseXmlSec() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
      throw std::runtime_error("libxmlsec1 does not initialise");
    // Failures are answered as SEFAZ statuses; xmlsec's own report would only clutter stderr.
    xmlSecErrorsDefaultCallbackEnableOutput(0);
  });
}

// A missing element counts as a wrong algorithm, so callers need no null check of their own.
bool AlgorithmIs(const xmlNode* node, std::string_view algorithm) {
  return node && xml::Attribute(node, "Algorithm") == algorithm;
}

// SignedInfo with C14N 1.0, RSA-SHA1 and one Reference to `signedId` through exactly the
// enveloped-signature and C14N transforms, digested with SHA-1; a KeyInfo certificate.
bool FollowsSefazPattern(const xmlNode* signature, std::string_view signedId) {
  const xmlNode* signedInfo = xml::Child(signature, "SignedInfo");
  const auto references = xml::Children(signedInfo, "Reference");
  // The count is tested here because front() below needs a non-empty list, and because a second
  // Reference would sign something besides the expected element.
  if (!AlgorithmIs(xml::Child(signedInfo, "CanonicalizationMethod"), kC14n) ||
      !AlgorithmIs(xml::Child(signedInfo, "SignatureMethod"), kRsaSha1) || references.size() != 1)
    return false;
  const xmlNode* reference = references.front();
  const auto transforms = xml::Children(xml::Child(reference, "Transforms"), "Transform");
  // The size test must precede the indexing. The order of the transforms counts too: the signature
  // is removed first, then the rest is canonicalised.
  return xml::Attribute(reference, "URI") == "#" + std::string(signedId) && transforms.size() == 2 &&
         AlgorithmIs(transforms[0], kEnveloped) && AlgorithmIs(transforms[1], kC14n) &&
         AlgorithmIs(xml::Child(reference, "DigestMethod"), kSha1) &&
         xml::Find(signature, "KeyInfo/X509Data/X509Certificate");
}

// Returns 0 for a trusted chain, 291 for a validity date problem and 293 for any other failure. No
// intermediate certificates are supplied, so the issuers must be in `trusted`. The error is read
// before the context that holds it is freed.
int CertificateStatus(X509_STORE* trusted, X509* certificate) {
  X509_STORE_CTX* context = X509_STORE_CTX_new();
  X509_STORE_CTX_init(context, trusted, certificate, nullptr);
  const bool chained = X509_verify_cert(context) == 1;
  const int error = X509_STORE_CTX_get_error(context);
  X509_STORE_CTX_free(context);
  ERR_clear_error();
  if (chained) return 0;
  return error == X509_V_ERR_CERT_HAS_EXPIRED || error == X509_V_ERR_CERT_NOT_YET_VALID ? 291 : 293;
}

// Registers the Id attributes first, because without a DTD libxml2 does not know them as
// identifiers and "#..." references would not resolve.
bool SignatureVerifies(xmlDoc* doc, const xmlNode* signature, const std::string& certificateDer) {
  static const xmlChar* kIdAttributes[] = {BAD_CAST "Id", nullptr};
  xmlSecAddIDs(doc, xmlDocGetRootElement(doc), kIdAttributes);
  xmlSecDSigCtx* context = xmlSecDSigCtxCreate(nullptr);
  if (!context) return false;
  // Only "#Id" references: a signature may not make the stand-in read anything else.
  context->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
  // Setting the key here ties the check to the certificate that was judged, instead of letting
  // libxmlsec1 choose one from KeyInfo. The context owns the key and frees it.
  context->signKey = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(certificateDer.data()),
                                                  static_cast<xmlSecSize>(certificateDer.size()),
                                                  xmlSecKeyDataFormatCertDer, nullptr, nullptr, nullptr);
  // A return of 0 says only that processing finished; the status tells whether the values matched.
  const bool verified = context->signKey && xmlSecDSigCtxVerify(context, const_cast<xmlNode*>(signature)) == 0 &&
                        context->status == xmlSecDSigStatusSucceeded;
  xmlSecDSigCtxDestroy(context);
  ERR_clear_error();
  return verified;
}

}  // namespace

SignatureVerifier::SignatureVerifier(const std::string& trustedCaPem) : trusted_(X509_STORE_new()) {
  InitialiseXmlSec();
  BIO* bio = BIO_new_mem_buf(trustedCaPem.data(), static_cast<int>(trustedCaPem.size()));
  int count = 0;
  // Reads certificates until none is left. The store takes its own reference, so each one is freed
  // here; the end of the text leaves an OpenSSL error that is cleared below.
  while (X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(trusted_.get(), ca);
    X509_free(ca);
    ++count;
  }
  BIO_free(bio);
  ERR_clear_error();
  if (count == 0) throw std::runtime_error("sefaz stand-in: no trusted CA certificate for signatures");
}

// The outcome fills up stage by stage: after 298 it is otherwise empty, after 290 it has the
// digest, and from the chain check on it also has the CNPJ, if the certificate names one.
SignatureOutcome SignatureVerifier::Verify(xmlDoc* doc, const xmlNode* signature, std::string_view signedId) const {
  SignatureOutcome outcome;
  if (!signature || !FollowsSefazPattern(signature, signedId)) {
    outcome.cStat = 298;
    return outcome;
  }
  outcome.digestValue = xml::TextAt(signature, "SignedInfo/Reference/DigestValue");
  const std::string certificateText = xml::TextAt(signature, "KeyInfo/X509Data/X509Certificate");
  const X509Ptr certificate = CertificateFromBase64(certificateText);
  if (!certificate) {
    outcome.cStat = 290;
    return outcome;
  }
  outcome.signerCnpj = CertificateCnpj(certificate.get());
  // The chain is judged before the CNPJ, so an untrusted certificate without a CNPJ gives 293, not
  // 292.
  if ((outcome.cStat = CertificateStatus(trusted_.get(), certificate.get())) != 0) return outcome;
  if (outcome.signerCnpj.empty()) {
    outcome.cStat = 292;
    return outcome;
  }
  // With a null pointer i2d_X509 allocates the buffer itself, hence the OPENSSL_free. A failed
  // encoding becomes an empty string, from which no key loads, and ends as 297.
  unsigned char* der = nullptr;
  const int length = i2d_X509(certificate.get(), &der);
  const std::string certificateDer(reinterpret_cast<const char*>(der),
                                   length > 0 ? static_cast<std::size_t>(length) : 0);
  OPENSSL_free(der);
  if (!SignatureVerifies(doc, signature, certificateDer)) outcome.cStat = 297;
  return outcome;
}

}  // namespace sefaz_standin
