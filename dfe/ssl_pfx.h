#pragma once
// PKCS#12 (PFX) import and export on OpenSSL 3, with the legacy provider loaded so the
// old ciphers of many shop certificates (RC2-40, 3DES with SHA-1) still read.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace dfe {

struct LiberaX509 {
  void operator()(X509* p) const { X509_free(p); }
};
struct LiberaChave {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct LiberaCadeia {
  void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
};
using X509Ptr = std::unique_ptr<X509, LiberaX509>;
using ChavePtr = std::unique_ptr<EVP_PKEY, LiberaChave>;
using CadeiaPtr = std::unique_ptr<STACK_OF(X509), LiberaCadeia>;

struct CertificadoComChave {
  X509Ptr certificado;
  ChavePtr chave;
  CadeiaPtr cadeia;
};

// Loads the default and legacy providers once per process.
void CarregarProvedoresOpenSSL();

// The certificate holding the private key, with the other certificates as its chain.
// Errors: "PFXDataToCertContextWinApi: DadosPFX informado não são válidos", "...Senha
// informada está errada", "...Falha ao localizar o Certificado com a Chave Privada.".
CertificadoComChave LerPFX(const std::string& dadosPFX, const std::string& senha);

// PFX bytes of a certificate with its key and chain (AES-256, SHA-256 MAC).
std::string GerarPFX(const CertificadoComChave& certificado, const std::string& senha);

// The last OpenSSL error as eight upper-case hexadecimal digits.
std::string UltimoErroOpenSSL();

}  // namespace dfe
