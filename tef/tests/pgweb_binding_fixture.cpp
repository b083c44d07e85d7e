/*
 * Drives the PayGo Web binding without an operator: the constructor points it at the test library
 * and work folder and installs callbacks that write each prompt down as a line of text, then
 * answer from queues. Run initialises, opens and executes a transaction in one call, and tests
 * then compare the recorded events, the log or the result items. Restart returns to a clean start
 * between the rows of a table.
 */
#include "tef/tests/pgweb_binding_fixture.h"

#include <filesystem>

namespace tef::testing {

BindingTest::BindingTest() {
  api.SetPathLib(LibraryFolder());
  api.SetDiretorioTrabalho(Work());
  api.OnGravarLog = [this](const std::string& line, bool& handled) {
    log.push_back(line);
    handled = true;
  };
  api.OnExibeMensagem = [this](const std::string& text, TZOViTEFPGWebAPITerminalMensagem terminal, int milliseconds) {
    events.push_back("mensagem " + text + " | " + std::string(EnumName(terminal)) + " " + std::to_string(milliseconds));
  };
  api.OnExibeMenu = [this](const std::string& title, const Lines& options, int& chosen, bool& cancelled) {
    std::string shown = "menu " + title + ":";
    for (const std::string& option : options) shown += " [" + option + "]";
    // The event is recorded before the answer is taken, so the number at its end is the choice the
    // binding proposed, not the one made here.
    events.push_back(shown + " " + std::to_string(chosen));
    if (menuAnswers.empty()) {
      cancelled = true;
      return;
    }
    chosen = menuAnswers.front();
    menuAnswers.pop_front();
  };
  api.OnObtemCampo = [this](const TZOViTEFPGWebAPIDefinicaoCampo& field, std::string& answer, bool& validated,
                            bool& cancelled) {
    // At this point answer still holds the value the binding offered as a default, which is what
    // the event shows.
    events.push_back("campo " + field.Titulo + " = " + answer);
    fields.push_back(field);
    if (fieldAnswers.empty()) {
      cancelled = true;
      return;
    }
    answer = fieldAnswers.front().text;
    validated = fieldAnswers.front().validated;
    cancelled = fieldAnswers.front().cancelled;
    fieldAnswers.pop_front();
  };
  api.OnAguardaPinPad = [this](TZOViTEFPGWebAPIOperacaoPinPad operation, bool& cancel) {
    events.push_back("aguarda " + std::string(EnumName(operation)));
    // Counting before comparing makes the first wait number 1, so a cancelPinPadAt of 0 never
    // matches.
    cancel = ++pinPadWaits == cancelPinPadAt;
  };
  api.OnExibeQRCode = [this](const std::string& data) { events.push_back("qrcode " + data); };
}

bool BindingTest::Run(PWOPER operation, std::initializer_list<std::string> parameters) {
  // Tests call Run several times in a row, so this also runs on a library that is already
  // initialised.
  api.Inicializar();
  TZOViTEFParametros list;
  for (const std::string& entry : parameters) list.Add(entry);
  api.IniciarTransacao(operation, &list);
  return api.ExecutarTransacao();
}

Lines BindingTest::Events(const std::string& prefix) const {
  Lines found;
  for (const std::string& event : events)
    if (event.starts_with(prefix)) found.push_back(event);
  return found;
}

std::string BindingTest::LogText() const {
  std::string text;
  for (const std::string& line : log) text += line + "\n";
  return text;
}

void BindingTest::Restart() {
  // The library is unloaded before its files are removed. A file that does not exist is no error
  // for remove. Queued answers, cancelPinPadAt and the settings of api are left alone, so a table
  // that changes them must put them back itself.
  api.DesInicializar();
  std::filesystem::remove(Work() + "/pgwebsim-ledger.txt");
  std::filesystem::remove(Work() + "/pgwebsim-calls.log");
  log.clear();
  events.clear();
  fields.clear();
  pinPadWaits = 0;
}

}  // namespace tef::testing
