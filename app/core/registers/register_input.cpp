/*
 * Turns typed text into checked values: each function passes the text, or throws CadastroInvalido
 * with the field's label in its message.
 */
#include "app/core/registers/register_input.h"

#include <exception>
#include <string>

#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

// What of a refused text a message quotes.
constexpr std::size_t kTrechoCitado = 40;

}  // namespace

// Counts characters, not bytes, so an accented letter takes one place; exactly `maximo` passes.
void ConferirTamanho(std::string_view campo, std::string_view texto, std::size_t maximo) {
  if (util::Utf8Length(texto) <= maximo) return;
  throw CadastroInvalido("O campo " + std::string(campo) + " aceita no máximo " + std::to_string(maximo) +
                         " caracteres.");
}

void ConferirLinhaUnica(std::string_view campo, std::string_view texto) {
  if (texto.find_first_of("\r\n") == std::string_view::npos) return;
  throw CadastroInvalido("O campo " + std::string(campo) + " não pode ter quebras de linha.");
}

double LerNumero(std::string_view campo, std::string_view texto) {
  const std::string valor = util::Trim(texto);
  // Tested after trimming, so a field of spaces also reads as 0.
  if (valor.empty()) return 0;
  try {
    return util::ParseNumberBR(valor);
  } catch (const std::exception&) {
    // Rethrown as CadastroInvalido so that callers handle one type; the quoted text is cut to
    // kTrechoCitado.
    throw CadastroInvalido("Valor inválido no campo " + std::string(campo) + ": " +
                           util::Utf8Left(valor, kTrechoCitado));
  }
}

}  // namespace app
