#include "nfe/document_digest.h"

#include <openssl/evp.h>

#include "dfe/base/byte_encoding.h"
#include "nfe/nfe_exception.h"
#include "nfe/stored_documents.h"

namespace nfe {

std::string DocumentDigest(std::string_view text) {
  const std::string document = OnlyStoredDocument(text, "no documento assinado");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(document.data(), document.size(), digest, &size, EVP_sha256(), nullptr) != 1)
    throw EZOViNFeException("Falha ao calcular o resumo do documento");
  return dfe::CodificarBase64(std::string_view(reinterpret_cast<const char*>(digest), size));
}

}  // namespace nfe
