/*
 * Fills an OpenSSL store from a CA bundle, which may be one file or a folder read without its
 * subfolders. AddCaBundle picks the files and the helper tries each as PEM, then as DER.
 */
#include "dfe/ssl_trust_store.h"

#include "util/files.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <filesystem>
#include <stdexcept>

namespace dfe {
namespace {

// Adds every certificate of a PEM or DER file to the store; the others are skipped.
void AddCertificatesFromFile(X509_STORE* store, const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = util::ReadFileBytes(file.string());
  } catch (const std::runtime_error&) {
    return;
  }
  // The BIO reads directly from bytes without copying, so bytes must outlive it.
  BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
  bool any = false;
  while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    X509_STORE_add_cert(store, certificate);
    // The store keeps its own reference, so this one is released.
    X509_free(certificate);
    any = true;
  }
  BIO_free(bio);
  // DER is tried only when no PEM block was found.
  if (!any) {
    const auto* der = reinterpret_cast<const unsigned char*>(bytes.data());
    if (X509* certificate = d2i_X509(nullptr, &der, static_cast<long>(bytes.size()))) {
      X509_STORE_add_cert(store, certificate);
      X509_free(certificate);
    }
  }
  // The PEM loop ends through a failed read, which leaves an error even on success.
  ERR_clear_error();
}

}  // namespace

void AddCaBundle(X509_STORE* store, const std::string& bundle) {
  std::error_code error;
  // A path that cannot be queried also counts as a file.
  if (!std::filesystem::is_directory(bundle, error)) {
    AddCertificatesFromFile(store, bundle);
    return;
  }
  for (const auto& entry : std::filesystem::directory_iterator(bundle, error))
    if (entry.is_regular_file(error)) AddCertificatesFromFile(store, entry.path());
}

}  // namespace dfe
