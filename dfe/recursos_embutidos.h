#pragma once
// Data files compiled into the program (the service-address table), found by name.
#include <string_view>

namespace dfe {

// The bytes of the embedded data named `nome` (case ignored); raises EZOViDFeException
// when the program holds none of that name.
std::string_view RecursoEmbutido(std::string_view nome);

}  // namespace dfe
