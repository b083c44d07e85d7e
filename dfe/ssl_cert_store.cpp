/*
 * Treats a folder as a certificate store. Importing opens a PFX with its password and rewrites it
 * as a PEM file named after its serial; reading loads the PFX and PEM entries that open without a
 * password. Writer and reader share one PEM layout, first the certificate, then its key, then the
 * chain, so they must change together.
 */
#include "dfe/ssl_cert_store.h"

#include "dfe/ssl_x509_info.h"
#include "util/files.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace dfe {
namespace {

struct LiberaBio {
  void operator()(BIO* p) const { BIO_free(p); }
};
using BioPtr = std::unique_ptr<BIO, LiberaBio>;

bool LerPem(const std::string& bytes, CertificadoComChave& saida) {
  BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  saida.certificado.reset(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
  if (!saida.certificado) return false;
  // A second BIO starts again at the first byte to look for the key, while `bio` stays just past
  // the first certificate, where the chain loop goes on.
  BioPtr bioChave(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
  saida.chave.reset(PEM_read_bio_PrivateKey(bioChave.get(), nullptr, nullptr, nullptr));
  saida.cadeia.reset(sk_X509_new_null());
  while (X509* extra = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) sk_X509_push(saida.cadeia.get(), extra);
  return saida.chave && X509_check_private_key(saida.certificado.get(), saida.chave.get()) == 1;
}

std::string Pem(const CertificadoComChave& certificado) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), certificado.certificado.get());
  PEM_write_bio_PrivateKey(bio.get(), certificado.chave.get(), nullptr, nullptr, 0, nullptr, nullptr);
  for (int i = 0; i < sk_X509_num(certificado.cadeia.get()); ++i) {
    PEM_write_bio_X509(bio.get(), sk_X509_value(certificado.cadeia.get(), i));
  }
  // `data` points into the BIO's own buffer, so the text is copied out before `bio` is freed.
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

}  // namespace

std::string PastaStorePadrao(TSSLStoreLocation location, const std::string& storeName) {
  if (location == slLocalMachine) return "/etc/zovi-dfe/certstore/" + storeName + "/";
  std::string base;
  // An empty XDG_DATA_HOME counts as unset: with HOME=/home/u and store "My" the result is
  // /home/u/.local/share/zovi-dfe/certstore/My/.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.local/share";
  }
  return util::IncludeTrailingSlash(base) + "zovi-dfe/certstore/" + storeName + "/";
}

std::vector<CertificadoComChave> LerPastaStore(const std::string& pasta) {
  std::vector<std::filesystem::path> arquivos;
  std::error_code erro;
  // With `erro` passed, a folder that cannot be opened gives an empty range, so the store reads as
  // empty.
  for (const auto& entrada : std::filesystem::directory_iterator(pasta, erro)) {
    const std::string extensao = entrada.path().extension().string();
    if (entrada.is_regular_file() && (extensao == ".pfx" || extensao == ".p12" || extensao == ".pem")) {
      arquivos.push_back(entrada.path());
    }
  }
  std::sort(arquivos.begin(), arquivos.end());
  std::vector<CertificadoComChave> certificados;
  for (const auto& arquivo : arquivos) {
    try {
      const std::string bytes = util::ReadFileBytes(arquivo.string());
      CertificadoComChave certificado;
      if (arquivo.extension() == ".pem") {
        if (LerPem(bytes, certificado)) certificados.push_back(std::move(certificado));
      } else {
        certificados.push_back(LerPFX(bytes, ""));
      }
    } catch (const std::exception&) {
      // An entry that needs a password or is damaged is not part of the store.
    }
    // The chain loop in LerPem ends on a failed read, which leaves an entry in OpenSSL's error
    // queue even for a good file; it must not surface in a later call.
    ERR_clear_error();
  }
  return certificados;
}

std::string ImportarPFXParaStore(const std::string& dadosPFX, const std::string& senha, const std::string& pasta) {
  CertificadoComChave certificado = LerPFX(dadosPFX, senha);
  const std::string serial = NumeroSerieCertificado(certificado.certificado.get());
  util::ForceDirectories(pasta);
  util::WriteFileAtomic(util::JoinPath(pasta, serial + ".pem"), Pem(certificado), true);
  return serial;
}

bool NumeroSerieConfere(const std::string& serialCertificado, const std::string& numeroSerie) {
  // Without this test an empty serial would match an empty `numeroSerie`, or "00".
  if (serialCertificado.empty()) return false;
  if (serialCertificado == numeroSerie) return true;
  // Just one "00" is dropped: "00A1" matches "A1", but "0000A1" does not.
  return (serialCertificado.rfind("00", 0) == 0 && serialCertificado.substr(2) == numeroSerie) ||
         (numeroSerie.rfind("00", 0) == 0 && numeroSerie.substr(2) == serialCertificado);
}

}  // namespace dfe
