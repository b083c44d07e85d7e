#pragma once
// The TEF's menu ("OPÇÕES TEF", TFrm_TEF_ExibeMenu) without its widgets: the title and the
// options the TEF component asks to choose from, the selected line and how the dialog ended.
// When the options are numbered (the first begins with "1 - "), typing an option's digit in
// the list chooses it at once.
#include <string>
#include <vector>

namespace app {

class TefMenu {
 public:
  // How the dialog ended: OK, Cancel (also Esc and the window's close) or "&Retornar".
  enum class Fim { Aberto, OK, Cancelar, Retornar };

  TefMenu(std::string titulo, std::vector<std::string> opcoes);

  std::string pTitulo;
  std::vector<std::string> lbOpcoes;
  int itemIndex = 0;  // the selected option; the first when the dialog opens, -1 with none
  // The options are numbered: a digit typed in the list chooses one.
  bool FUsaTeclasDeAtalho = false;

  // A character typed in the list: with shortcut keys on, a digit selects the first option
  // that begins with it and ends the dialog with OK. False when it did nothing.
  bool lbOpcoesKeyPress(char tecla);
  void btOKClick() { fim_ = Fim::OK; }
  void btCancelarClick() { fim_ = Fim::Cancelar; }
  void btRetornarClick() { fim_ = Fim::Retornar; }

  Fim Resultado() const { return fim_; }
  // What the TEF receives: the selected index after OK, -2 after "&Retornar", else -1.
  int ItemSelecionado() const;

 private:
  Fim fim_ = Fim::Aberto;
};

}  // namespace app
