/*
 * Decides whether a signature's certificate belongs to the emitter and was trusted when the
 * document was issued. CompanyFault compares CNPJ numbers, TrustedAuthorities gathers the anchors,
 * and TrustFault builds and checks the chain against them. Both fault functions return a message
 * ready to show, or an empty string when they find nothing wrong.
 */
#include "dfe/ssl_signer_check.h"

#include "dfe/ssl_trust_store.h"
#include "util/plain_text.h"

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

namespace dfe {
namespace {

constexpr size_t kCnpjDigits = 14;
constexpr size_t kCnpjBaseDigits = 8;

struct LiberaStoreCtx {
  void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
};

// The digits of a CNPJ as the message shows them: no more than a CNPJ has.
std::string CnpjDigits(const std::string& cnpj) { return util::SomenteDigitos(cnpj).substr(0, kCnpjDigits); }

std::string NotTrusted(const std::string& reason) {
  return "a assinatura é de um certificado digital não confiável: " + reason;
}

// The reason of a chain X509_verify_cert refused with `error` at the certificate of `depth`
// (0 the signer's, above it its authorities').
std::string ChainReason(int error, int depth) {
  // The depth matters for validity errors only: the same code at 0 speaks of the signer and above
  // 0 of an authority. Codes without their own text fall back to OpenSSL's description.
  switch (error) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT: return "certificado autoassinado";
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return "emitido por autoridade certificadora não confiável";
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return depth == 0 ? "vencido na emissão do documento"
                        : "autoridade certificadora da cadeia vencida na emissão do documento";
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return depth == 0 ? "ainda não válido na emissão do documento"
                        : "autoridade certificadora da cadeia ainda não válida na emissão do documento";
    default: return std::string("cadeia recusada (") + X509_verify_cert_error_string(error) + ")";
  }
}

}  // namespace

// Branches of one company share the first eight digits, so 11222333000181 and 11222333000262 match
// on 11222333. Both numbers must have 14 digits: a signer with an 11-digit CPF is reported as "sem
// CNPJ", and an incomplete emitter number never matches.
std::string CompanyFault(const std::string& signerCnpj, const std::string& emitterCnpj) {
  const std::string signer = CnpjDigits(signerCnpj);
  const std::string emitter = CnpjDigits(emitterCnpj);
  const bool namesCnpj = signer.size() == kCnpjDigits;
  if (namesCnpj && emitter.size() == kCnpjDigits &&
      signer.compare(0, kCnpjBaseDigits, emitter, 0, kCnpjBaseDigits) == 0)
    return {};
  return "a assinatura é do certificado digital de outra empresa (" + (namesCnpj ? "CNPJ " + signer : "sem CNPJ") +
         "), não do emitente " + emitter;
}

StorePtr TrustedAuthorities(const STACK_OF(X509) * chain, const std::string& caBundle) {
  StorePtr store(X509_STORE_new());
  if (!store) return store;
  for (int i = 0; chain != nullptr && i < sk_X509_num(chain); ++i)
    X509_STORE_add_cert(store.get(), sk_X509_value(chain, i));
  if (!caBundle.empty()) AddCaBundle(store.get(), caBundle);
  // A certificate that could not be added is passed over, and its error must not surface in a
  // later message.
  ERR_clear_error();
  return store;
}

std::string TrustFault(X509* signer, X509_STORE* authorities, std::time_t moment) {
  // Tested before the chain, so a self-signed signer is refused even when it is itself in the
  // authorities.
  if (X509_self_signed(signer, 1) == 1) return NotTrusted("certificado autoassinado");
  const std::unique_ptr<X509_STORE_CTX, LiberaStoreCtx> context(X509_STORE_CTX_new());
  // Null authorities, as TrustedAuthorities returns when allocation fails, end as a refusal rather
  // than as acceptance.
  if (!context || authorities == nullptr || X509_STORE_CTX_init(context.get(), authorities, signer, nullptr) != 1) {
    ERR_clear_error();
    return NotTrusted("a cadeia do certificado não pôde ser verificada");
  }
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
  // Validity is judged at this moment instead of now: a certificate that expired in March still
  // passes for a document issued in February.
  X509_VERIFY_PARAM_set_time(param, moment);
  // Each authority trusted for the shop's certificate is an anchor, intermediate ones too.
  X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
  const bool chained = X509_verify_cert(context.get()) == 1;
  // Error, depth and chain belong to the context and are read while it is alive; the chain is
  // borrowed and must not be freed.
  const int error = X509_STORE_CTX_get_error(context.get());
  const int depth = X509_STORE_CTX_get_error_depth(context.get());
  const STACK_OF(X509)* verified = X509_STORE_CTX_get0_chain(context.get());
  // With partial chains allowed, a signer present in the store would verify alone, as a chain of
  // one. Requiring a second certificate ensures that an authority above it vouches for it.
  const bool anchoredAbove = verified != nullptr && sk_X509_num(verified) > 1;
  ERR_clear_error();
  if (!chained) return NotTrusted(ChainReason(error, depth));
  if (!anchoredAbove) return NotTrusted("o próprio certificado está entre as autoridades confiáveis");
  return {};
}

}  // namespace dfe
