/*
 * Hands out a view over data linked into the program, picked by name, without copying it.
 */
#include "dfe/recursos_embutidos.h"

#include <cstddef>
#include <string>

#include "dfe/base/dfe_exception.h"
#include "util/strings.h"

namespace dfe {

// Generated at build time from dfe/data/ZOViNFeServicos.ini.
extern const unsigned char kZOViNFeServicosIni[];
// The array is declared without a bound, so its length must come from this constant.
extern const std::size_t kZOViNFeServicosIniTamanho;

std::string_view RecursoEmbutido(std::string_view nome) {
  if (util::SameText(nome, "ZOViNFeServicos"))
    return {reinterpret_cast<const char*>(kZOViNFeServicosIni), kZOViNFeServicosIniTamanho};
  throw EZOViDFeException("Recurso \"" + std::string(nome) + "\" não encontrado no programa");
}

}  // namespace dfe
