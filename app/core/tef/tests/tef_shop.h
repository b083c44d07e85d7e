#pragma once
// A shop folder made for the TEF tests: TEF/TEF_CONFIG.ini, the receipt printer on a file
// port (PosPrinter.ini), a private copy of the stand-in PayGo Web library with its scenario,
// and what the simulated host recorded (its ledger and the library's call log). The TEF form
// and its dialogs are faked by TefFakeForms, answered by the test.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/core/tef/tef_dialogs.h"
#include "app/core/tef/tef_field.h"
#include "app/core/tef/tef_menu.h"
#include "app/core/tef/tef_message.h"
#include "app/core/tef/tef_screen.h"
#include "standins/pgweb/ledger.h"
#include "tef/tef_api.h"
#include "testsupport/temp_dir.h"

namespace app::testing {

class TefShop {
 public:
  // TEF_CONFIG.ini with `tefConfig` under [TEF] (automatic confirmation by default), and an
  // Epson printer on the file "impressora.prn".
  explicit TefShop(const std::string& tefConfig = "");

  const std::string& Path() const { return folder_.Path(); }
  void WriteTefConfig(const std::string& keys) const;
  // PosPrinter.ini with the given model and port.
  void WritePrinter(int modelo, const std::string& porta) const;
  std::string PrinterFile() const { return folder_.File("impressora.prn"); }
  // The bytes the printer received on its file port.
  std::string Printed() const;

  // The PayGo Web library's working folder (the default of TEF_CONFIG.ini).
  std::string Work() const;
  void WriteScenario(const std::string& text) const;
  std::vector<pgwebsim::LedgerEntry> Ledger() const;
  std::string CallLog() const;
  // The TEF's response files left in the TEF folder.
  int ResponseFiles() const;

  // Chooses the PayGo Web driver over the private library copy.
  void Prepare(TZOViTEFAPI& tef) const;

 private:
  testsupport::TempDir folder_;
};

// The TEF form and its three dialogs without windows. Each dialog takes the next scripted
// answer (a dialog with none left is cancelled); `onRefresh` runs at each refresh of the form.
class TefFakeForms : public TefWindow, public TefMenuDialog, public TefFieldDialog, public TefMessageDialog {
 public:
  TefForms Forms() { return {*this, *this, *this, *this}; }

  void Mostrar(TefScreen& tela) override;
  void Atualizar() override;
  void Esconder() override { shown = false; }
  void Executar(TefMenu& menu) override;
  void Executar(TefField& campo) override;
  void Executar(TefMessage& mensagem) override;

  bool shown = false;
  int shows = 0;
  std::vector<std::string> customerLabels;  // lblMensagemCliente at each refresh, when it changed
  std::vector<std::string> menus;           // each menu's title
  std::vector<std::string> fields;          // each field's title
  std::vector<std::string> messages;        // each message dialog's text
  std::deque<std::function<void(TefMenu&)>> menuAnswers;
  std::deque<std::function<void(TefField&)>> fieldAnswers;
  std::function<void(TefScreen&)> onRefresh;
  std::function<void(TefMessage&)> onMessage;

 private:
  TefScreen* tela_ = nullptr;
};

}  // namespace app::testing
