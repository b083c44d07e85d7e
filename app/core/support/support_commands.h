#pragma once
// The sale screen's top-bar buttons for remote support and for updating the program,
// without widgets. The remote-support tools are started and left running. The update
// either starts the shop's own updater (the update from its internal server) or downloads
// the maker's updater, checked (see update_download.h), puts it in place of the old one
// and starts it; either way the program is then asked to end. A download that fails keeps
// the old updater, says why once and leaves the program running. Settings: Suporte.ini
// (support_settings.h). None of the commands touches the sale in progress.
#include <string>

#include "app/core/common/prompter.h"
#include "app/core/support/program_launcher.h"
#include "app/core/support/support_settings.h"

namespace app {

class SupportCommands {
 public:
  // The updater, in the shop folder, and the path of its download on the maker's server.
  static constexpr const char* kAtualizador = "VornAtualizadorPDV";
  static constexpr const char* kDownload = "/Download/VornAtualizadorPDV.xxx";
  static constexpr const char* kArquivoBaixado = "VornAtualizadorPDV.xxx";

  SupportCommands(std::string shopFolder, Prompter& prompter, ProgramLauncher& launcher);

  void btnAnyClick();
  void btnAmmyyClick();
  // "Atualizar Direto do Servidor Interno?": Yes starts the internal updater, No downloads
  // and starts the maker's.
  void btnAtualizarClick();

  // Whether the last command asks the program to end; cleared by the call.
  bool TakeQuitRequest();

 private:
  void Iniciar(const std::string& comando, const char* falha);
  // The checked download put in place of the updater; false after a failure, reported.
  bool BaixarAtualizador(const SupportSettings& settings);

  std::string shopFolder_;
  Prompter& prompter_;
  ProgramLauncher& launcher_;
  bool encerrar_ = false;
};

}  // namespace app
