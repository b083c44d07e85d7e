#pragma once
// Passwords the settings keep in memory: never held in clear, but combined byte by byte
// (exclusive-or) with a key taken from the clock at the last change ("hhnnsszzz").
// This hides the text from a casual look at memory; it is not encryption.
#include <string>
#include <string_view>

namespace dfe {

// Each byte combined with the key byte at the same position (the key repeated); a byte
// equal to its key byte stays as it is. Applying it twice with the same key gives the
// text back; an empty text or key gives the text unchanged.
std::string Embaralhar(std::string_view texto, std::string_view chave);

class TSenhaEmbaralhada {
 public:
  // Stores a new password under a fresh key; false (nothing done) when it is unchanged.
  bool Definir(std::string_view senha);
  std::string Senha() const { return Embaralhar(guardada_, chave_); }
  const std::string& Guardada() const { return guardada_; }

 private:
  std::string chave_;
  std::string guardada_;
};

}  // namespace dfe
