/*
 * Computes a text's SHA-256 digest with OpenSSL and compares recorded digests against it.
 */
#include "nfe/document_digest.h"

#include <openssl/evp.h>

#include "dfe/base/byte_encoding.h"
#include "nfe/nfe_exception.h"

namespace nfe {

std::string DocumentDigest(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1)
    throw EZOViNFeException("Falha ao calcular o resumo do documento");
  // Encodes just the bytes EVP_Digest reports as written, 32 for SHA-256, not the whole larger
  // buffer.
  return dfe::CodificarBase64(std::string_view(reinterpret_cast<const char*>(digest), size));
}

bool DigestNamesText(const std::string& digest, std::string_view text, std::string_view document) {
  return DocumentDigest(text) == digest || DocumentDigest(document) == digest;
}

}  // namespace nfe
