/*
 * Keeps a password XORed with a repeating clock-based key, and takes a new key when the password
 * changes.
 */
#include "dfe/senha_embaralhada.h"

#include "util/datetime.h"

namespace dfe {

std::string Embaralhar(std::string_view texto, std::string_view chave) {
  std::string resultado(texto);
  if (chave.empty()) return resultado;
  for (std::size_t i = 0; i < resultado.size(); ++i) {
    const char k = chave[i % chave.size()];
    if (resultado[i] != k) resultado[i] = static_cast<char>(resultado[i] ^ k);
  }
  return resultado;
}

bool TSenhaEmbaralhada::Definir(std::string_view senha) {
  // On a fresh object key and stored text are both empty, so an empty password returns false.
  if (Embaralhar(senha, chave_) == guardada_) return false;
  chave_ = util::Now().Format("hhnnsszzz");
  guardada_ = Embaralhar(senha, chave_);
  return true;
}

}  // namespace dfe
