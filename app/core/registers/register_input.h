#pragma once
// The checks of what an operator types into a register, made before anything is written:
// a refused text raises CadastroInvalido with a message naming the field and why, which the
// register shows as a warning while the typed values stay on the form.
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace app {

class CadastroInvalido : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Refused when `texto` has more than `maximo` characters (the size of its column).
void ConferirTamanho(std::string_view campo, std::string_view texto, std::size_t maximo);

// Refused when `texto` holds a line break (a value of a settings file is one line).
void ConferirLinhaUnica(std::string_view campo, std::string_view texto);

// A number typed the pt-BR way ("1.234,56", "0,5", "12"); a blank field reads as 0.
double LerNumero(std::string_view campo, std::string_view texto);

}  // namespace app
