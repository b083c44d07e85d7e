#include "dfe/base/hash_csrt.h"

#include <openssl/evp.h>

#include "dfe/base/dfe_exception.h"
#include "util/cp1252.h"

namespace dfe {

std::string ObterHashCSRT(std::string_view CSRT, std::string_view ChaveAcesso) {
  std::string texto(CSRT);
  texto.append(ChaveAcesso);
  const std::string bytes = util::Utf8ToCp1252(texto);
  unsigned char resumo[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), resumo, &tamanho, EVP_sha1(), nullptr) != 1)
    throw EZOViDFeException("Falha ao calcular o hashCSRT");
  unsigned char base64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  const int n = EVP_EncodeBlock(base64, resumo, static_cast<int>(tamanho));
  return std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(n));
}

}  // namespace dfe
