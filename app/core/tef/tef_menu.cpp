/*
 * Turns a digit or a button into the number the TEF receives for its menu.
 */
#include "app/core/tef/tef_menu.h"

#include <utility>

namespace app {

TefMenu::TefMenu(std::string titulo, std::vector<std::string> opcoes)
    : pTitulo(std::move(titulo)), lbOpcoes(std::move(opcoes)) {
  itemIndex = lbOpcoes.empty() ? -1 : 0;
  FUsaTeclasDeAtalho = !lbOpcoes.empty() && lbOpcoes.front().starts_with("1 - ");
}

bool TefMenu::lbOpcoesKeyPress(char tecla) {
  if (!FUsaTeclasDeAtalho || tecla < '0' || tecla > '9') return false;
  for (std::size_t i = 0; i < lbOpcoes.size(); ++i) {
    // The first match wins: "1" takes "1 - " even if "10 - " follows.
    if (!lbOpcoes[i].starts_with(tecla)) continue;
    itemIndex = static_cast<int>(i);
    btOKClick();
    return true;
  }
  return false;
}

int TefMenu::ItemSelecionado() const {
  switch (fim_) {
    // An index that the form left outside the list is answered as no choice.
    case Fim::OK: return itemIndex >= 0 && itemIndex < static_cast<int>(lbOpcoes.size()) ? itemIndex : -1;
    case Fim::Retornar: return -2;
    default: return -1;
  }
}

}  // namespace app
