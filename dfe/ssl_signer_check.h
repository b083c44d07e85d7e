#pragma once
// Whether the certificate of a signature is one its emitter signs with when it is not the one
// the checkout signs with now (a renewal leaves documents signed with the previous one): it
// names the emitter's CNPJ base, as SEFAZ requires of the signer, and it chains, at the
// document's emission, to an authority trusted for the shop's own certificate.

#include <openssl/x509.h>

#include <ctime>
#include <memory>
#include <string>

namespace dfe {

struct LiberaStore {
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
};
using StorePtr = std::unique_ptr<X509_STORE, LiberaStore>;

// Why a certificate that names `signerCnpj` (empty, or a CPF, when it names no CNPJ) is not
// the emitter's `emitterCnpj`: another company's; empty when both have the same CNPJ base
// (the first 8 digits).
std::string CompanyFault(const std::string& signerCnpj, const std::string& emitterCnpj);

// The authorities trusted for the shop's certificate: the CA certificates that came in its
// file (`chain`, none when null) and those of the CA bundle (a file or a folder; none when
// empty).
StorePtr TrustedAuthorities(const STACK_OF(X509) * chain, const std::string& caBundle);

// Why `signer` is not trusted at `moment`: self-signed, not issued under `authorities`, or
// it or an authority of its chain outside its validity then; empty when it chains. Every
// authority is a trust anchor, the signer itself never is.
std::string TrustFault(X509* signer, X509_STORE* authorities, std::time_t moment);

}  // namespace dfe
