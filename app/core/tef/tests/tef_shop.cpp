/*
 * Lays out a shop's folder for the TEF tests and plays the operator at its dialogs. Settings,
 * scenario and printer port are plain files, which a test may rewrite between operations, and
 * results are read back from the files left by the simulated library and the printer. The scripted
 * forms keep the screen they are shown for, run a hook at each refresh and answer dialogs from
 * queues, so Mostrar must come before the first Atualizar.
 */
#include "app/core/tef/tests/tef_shop.h"

#include <filesystem>

#include "tef/pgweb_driver.h"
#include "util/files.h"

namespace app::testing {

TefShop::TefShop(const std::string& tefConfig) {
  WriteTefConfig(tefConfig);
  WritePrinter(1, PrinterFile());
  util::ForceDirectories(folder_.File("lib"));
  std::filesystem::copy_file(PGWEBSIM_LIBRARY, folder_.File("lib/libPGWebLib.so"));
  util::ForceDirectories(Work());
}

void TefShop::WriteTefConfig(const std::string& keys) const {
  util::ForceDirectories(folder_.File("TEF"));
  util::WriteFileAtomic(folder_.File("TEF/TEF_CONFIG.ini"), "[TEF]\n" + keys);
}

void TefShop::WritePrinter(int modelo, const std::string& porta) const {
  util::WriteFileAtomic(folder_.File("PosPrinter.ini"), "[PosPrinter]\nModelo=" + std::to_string(modelo) +
                                                            "\nPorta=" + porta + "\nColunas=48\nLinhasPular=1\n");
}

std::string TefShop::Printed() const {
  // No file means that nothing was printed, and reads as an empty text.
  return util::FileExists(PrinterFile()) ? util::ReadFileBytes(PrinterFile()) : std::string();
}

std::string TefShop::Work() const { return folder_.File("TEF/PGWeb"); }

void TefShop::WriteScenario(const std::string& text) const {
  util::WriteFileAtomic(util::JoinPath(Work(), "pgwebsim.ini"), text);
}

std::vector<pgwebsim::LedgerEntry> TefShop::Ledger() const { return pgwebsim::Ledger(Work()).Entries(); }

std::string TefShop::CallLog() const {
  const std::string path = util::JoinPath(Work(), "pgwebsim-calls.log");
  return util::FileExists(path) ? util::ReadTextFile(path) : std::string();
}

int TefShop::ResponseFiles() const {
  int count = 0;
  // Looks at the TEF folder itself and not below it, so files in the library's PGWeb folder are
  // not counted.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.File("TEF")))
    if (entry.path().extension() == ".tef") ++count;
  return count;
}

void TefShop::Prepare(TZOViTEFAPI& tef) const {
  tef.SetModelo(TZOViTEFAPITipo::tefApiPayGoWeb);
  // The cast relies on the model set just before, which makes TEF() the PayGo Web class; the order
  // must not change.
  static_cast<TZOViTEFAPIClassPayGoWeb&>(tef.TEF()).TEFPayGoAPI().SetPathLib(folder_.File("lib"));
}

void TefFakeForms::Mostrar(TefScreen& tela) {
  tela_ = &tela;
  shown = true;
  ++shows;
}

void TefFakeForms::Atualizar() {
  // Records a text only when it differs from the last one, so repeated refreshes leave one entry.
  if (customerLabels.empty() || customerLabels.back() != tela_->lblMensagemCliente)
    customerLabels.push_back(tela_->lblMensagemCliente);
  if (onRefresh) onRefresh(*tela_);
}

namespace {

// The next scripted answer of a dialog; with none left the dialog is cancelled.
template <class Dialog>
void Answer(std::deque<std::function<void(Dialog&)>>& answers, Dialog& dialog) {
  if (answers.empty()) {
    dialog.btCancelarClick();
    return;
  }
  // The answer runs before it is removed, as popping first would destroy the function being
  // called.
  answers.front()(dialog);
  answers.pop_front();
}

}  // namespace

void TefFakeForms::Executar(TefMenu& menu) {
  menus.push_back(menu.pTitulo);
  Answer(menuAnswers, menu);
}

void TefFakeForms::Executar(TefField& campo) {
  fields.push_back(campo.lTitulo);
  // Prepares the field first, so that an answer can add to its initial text.
  campo.FormShow();
  Answer(fieldAnswers, campo);
}

void TefFakeForms::Executar(TefMessage& mensagem) {
  messages.push_back(mensagem.lMensagem);
  if (onMessage) onMessage(mensagem);
}

}  // namespace app::testing
