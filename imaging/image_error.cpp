/*
 * Builds the Portuguese messages of the BMP errors, with the offending numbers inserted. The
 * functions return the exception instead of throwing it, so the throw statement stays in the
 * caller, where it visibly ends the path.
 */
#include "imaging/image_error.h"

#include <string>

namespace imaging {

EZOViImage InvalidHeight(std::int64_t height) {
  return EZOViImage("Altura do Bitmap [" + std::to_string(height) + "] inválida");
}

EZOViImage InvalidWidth(std::int64_t width) {
  return EZOViImage("Largura do Bitmap [" + std::to_string(width) + "] inválida");
}

EZOViImage InvalidSize(std::int64_t width, std::int64_t height) {
  return EZOViImage("Tamanho do Bitmap [" + std::to_string(width) + " x " + std::to_string(height) + "] inválido");
}

EZOViImage IncompleteHeader() { return EZOViImage("Cabeçalho do Bitmap incompleto"); }

EZOViImage DataOffsetOutsideFile(std::int64_t dataOffset) {
  return EZOViImage("Início dos dados do Bitmap [" + std::to_string(dataOffset) + "] fora do arquivo");
}

// With 90 bytes present and 120 needed, the message ends in "90 bytes de 120 esperados".
EZOViImage IncompleteData(std::int64_t available, std::int64_t expected) {
  return EZOViImage("Dados do Bitmap incompletos: " + std::to_string(available) + " bytes de " +
                    std::to_string(expected) + " esperados");
}

}  // namespace imaging
