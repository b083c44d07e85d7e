#pragma once
// The windows the TEF form opens: the form itself, which the TEF's rules show, refresh and
// hide, and the three dialogs that answer the TEF component's questions, each shown modally
// over its presenter until it ends. The checkout's Qt forms serve them; tests give fakes.
namespace app {

class TefScreen;
class TefMenu;
class TefField;
class TefMessage;

class TefWindow {
 public:
  virtual ~TefWindow() = default;
  // Shows the TEF form over `tela`; while it is shown no other window of the program takes
  // input. Showing it again shows the presenter's state again.
  virtual void Mostrar(TefScreen& tela) = 0;
  // Shows the presenter's state: labels, log, areas.
  virtual void Atualizar() = 0;
  // Hides the form, without its close rules (the presenter ran them).
  virtual void Esconder() = 0;
};

class TefMenuDialog {
 public:
  virtual ~TefMenuDialog() = default;
  virtual void Executar(TefMenu& menu) = 0;
};

class TefFieldDialog {
 public:
  virtual ~TefFieldDialog() = default;
  virtual void Executar(TefField& campo) = 0;
};

class TefMessageDialog {
 public:
  virtual ~TefMessageDialog() = default;
  virtual void Executar(TefMessage& mensagem) = 0;
};

// The TEF form and its dialogs.
struct TefForms {
  TefWindow& janela;
  TefMenuDialog& menu;
  TefFieldDialog& campo;
  TefMessageDialog& mensagem;
};

}  // namespace app
