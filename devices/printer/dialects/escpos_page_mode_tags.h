#pragma once
// The page-mode tags, which the dialects of printers without page mode leave out.
#include <string>
#include <vector>

namespace devices {

// Appends the page-mode tags to a list of unsupported tags.
inline void AcrescentarTagsModoPagina(std::vector<std::string>& tags) {
  tags.insert(tags.end(), {"<mp>", "</mp>", "</mp_imprimir>", "<mp_direcao>", "<mp_esquerda>", "<mp_topo>",
                           "<mp_largura>", "<mp_altura>", "<mp_espaco>", "</mp_configurar>"});
}

}  // namespace devices
