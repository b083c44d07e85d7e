/*
 * Joins the CSRT and the access key, in that order and with no separator, and returns the Base64
 * of their SHA-1 digest.
 */
#include "dfe/base/hash_csrt.h"

#include <openssl/evp.h>

#include "dfe/base/byte_encoding.h"
#include "dfe/base/dfe_exception.h"
#include "util/cp1252.h"

namespace dfe {

std::string ObterHashCSRT(std::string_view CSRT, std::string_view ChaveAcesso) {
  std::string texto(CSRT);
  texto.append(ChaveAcesso);
  // Characters outside ASCII have other bytes in UTF-8 and would change the digest.
  const std::string bytes = util::Utf8ToCp1252(texto);
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), resumo, &tamanho, EVP_sha1(), nullptr) != 1)
    throw EZOViDFeException("Falha ao calcular o hashCSRT");
  return CodificarBase64(std::string_view(reinterpret_cast<const char*>(resumo), tamanho));
}

}  // namespace dfe
