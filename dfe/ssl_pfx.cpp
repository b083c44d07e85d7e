/*
 * Converts between PFX bytes and a certificate with its key and chain, and turns OpenSSL's last
 * error into text. LerPFX separates its failures by stage: parsing, password, contents, then the
 * match of key and certificate. Reading loads the providers itself, so callers need no set-up, and
 * results own their OpenSSL objects through smart pointers.
 */
#include "dfe/ssl_pfx.h"

#include "dfe/base/dfe_exception.h"

#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>

#include <cstdio>

namespace dfe {
namespace {

const char kPrefixo[] = "PFXDataToCertContextWinApi: ";

struct LiberaPKCS12 {
  void operator()(PKCS12* p) const { PKCS12_free(p); }
};

bool SenhaConfere(PKCS12* p12, const std::string& senha) {
  // Without a MAC there is nothing to test the password against, so a wrong one shows up only
  // later, in PKCS12_parse.
  if (!PKCS12_mac_present(p12)) return true;
  if (PKCS12_verify_mac(p12, senha.c_str(), static_cast<int>(senha.size())) == 1) return true;
  // An empty password may have been written as "no password".
  return senha.empty() && PKCS12_verify_mac(p12, nullptr, 0) == 1;
}

}  // namespace

// The default provider is loaded by name because loading any provider explicitly stops OpenSSL
// from loading it on its own. The static variables make repeated calls free and the first one
// thread-safe.
void CarregarProvedoresOpenSSL() {
  // Kept for the life of the process: the providers stay loaded.
  static OSSL_PROVIDER* const padrao = OSSL_PROVIDER_load(nullptr, "default");
  static OSSL_PROVIDER* const legado = OSSL_PROVIDER_load(nullptr, "legacy");
  (void)padrao;
  (void)legado;
}

std::string UltimoErroOpenSSL() {
  char code[16];
  // Peeks before clearing, since clearing empties the queue. Short codes are padded, so 0x1234
  // becomes 00001234.
  std::snprintf(code, sizeof code, "%08lX", ERR_peek_last_error());
  ERR_clear_error();
  return code;
}

CertificadoComChave LerPFX(const std::string& dadosPFX, const std::string& senha) {
  CarregarProvedoresOpenSSL();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(dadosPFX.data());
  std::unique_ptr<PKCS12, LiberaPKCS12> p12(d2i_PKCS12(nullptr, &p, static_cast<long>(dadosPFX.size())));
  if (!p12) {
    ERR_clear_error();
    throw EZOViDFeException(std::string(kPrefixo) + "DadosPFX informado não são válidos");
  }
  if (!SenhaConfere(p12.get(), senha)) {
    ERR_clear_error();
    throw EZOViDFeException(std::string(kPrefixo) + "Senha informada está errada");
  }
  EVP_PKEY* chave = nullptr;
  X509* certificado = nullptr;
  STACK_OF(X509)* cadeia = nullptr;
  // PKCS#12 encodes an empty password and no password differently, so null is passed when the
  // empty string does not verify the MAC.
  const char* senhaUsada = senha.empty() && PKCS12_verify_mac(p12.get(), "", 0) != 1 ? nullptr : senha.c_str();
  if (PKCS12_parse(p12.get(), senhaUsada, &chave, &certificado, &cadeia) != 1) {
    throw EZOViDFeException(std::string(kPrefixo) + "Falha em \"PFXImportCertStore\" Erro: " + UltimoErroOpenSSL());
  }
  // Ownership passes to the result at once, so the throw below frees everything. A file without
  // other certificates gets an empty chain, not a null one.
  CertificadoComChave resultado{X509Ptr(certificado), ChavePtr(chave), CadeiaPtr(cadeia ? cadeia : sk_X509_new_null())};
  if (!resultado.chave || !resultado.certificado ||
      X509_check_private_key(resultado.certificado.get(), resultado.chave.get()) != 1) {
    ERR_clear_error();
    throw EZOViDFeException(std::string(kPrefixo) + "Falha ao localizar o Certificado com a Chave Privada.");
  }
  return resultado;
}

std::string GerarPFX(const CertificadoComChave& certificado, const std::string& senha) {
  // The zeros leave ciphers, iteration counts and key type to OpenSSL's defaults.
  std::unique_ptr<PKCS12, LiberaPKCS12> p12(PKCS12_create(senha.c_str(), nullptr, certificado.chave.get(),
                                                          certificado.certificado.get(), certificado.cadeia.get(), 0, 0,
                                                          0, 0, 0));
  if (!p12)
    throw EZOViDFeException("ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: " + UltimoErroOpenSSL());
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_PKCS12 allocates the buffer, which must be released with
  // OPENSSL_free.
  int size = i2d_PKCS12(p12.get(), &der);
  std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(size > 0 ? size : 0));
  OPENSSL_free(der);
  return bytes;
}

}  // namespace dfe
