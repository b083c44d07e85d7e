/*
 * Carries out the support buttons: settings are read anew on each click, programs go through the
 * launcher, and failures to start or download are shown through the prompter. Updating also sets a
 * quit flag, which the caller collects with TakeQuitRequest after the command.
 */
#include "app/core/support/support_commands.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/core/support/update_download.h"
#include "util/files.h"

namespace app {

SupportCommands::SupportCommands(std::string shopFolder, Prompter& prompter, ProgramLauncher& launcher)
    : shopFolder_(std::move(shopFolder)), prompter_(prompter), launcher_(launcher) {}

// Reading resets the flag, so one update yields a single true.
bool SupportCommands::TakeQuitRequest() { return std::exchange(encerrar_, false); }

void SupportCommands::Iniciar(const std::string& comando, const char* falha) {
  try {
    launcher_.Iniciar(comando);
  } catch (const std::exception& e) {
    prompter_.ShowError(falha + std::string(e.what()));
  }
}

void SupportCommands::btnAnyClick() {
  Iniciar(LerConfiguracaoSuporte(shopFolder_).anyDesk, "Falha ao Carregar Anydesk - ");
}

void SupportCommands::btnAmmyyClick() {
  Iniciar(LerConfiguracaoSuporte(shopFolder_).ammyy, "Falha ao Carregar Ammyy - ");
}

void SupportCommands::btnAtualizarClick() {
  try {
    const SupportSettings settings = LerConfiguracaoSuporte(shopFolder_);
    if (prompter_.Ask("Atualizar Direto do Servidor Interno?")) {
      launcher_.Iniciar(settings.atualizadorInterno);
    } else {
      // The failure has already been shown, so returning here avoids a second message and leaves
      // the quit flag unset.
      if (!BaixarAtualizador(settings)) return;
      prompter_.ShowInfo("Download da Atualização Realizada com Sucesso! O Sistema irá Reiniciar!");
      // The launcher splits its command at spaces; the quotes keep a folder such as "/loja 1" in
      // one piece.
      launcher_.Iniciar("\"" + util::JoinPath(shopFolder_, kAtualizador) + "\"");
    }
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Baixar Atualização - ") + e.what());
    return;
  }
  // Reached only once a launch has succeeded, so a failed update does not end the program.
  encerrar_ = true;
}

bool SupportCommands::BaixarAtualizador(const SupportSettings& settings) {
  namespace fs = std::filesystem;
  const std::string baixado = util::JoinPath(shopFolder_, kArquivoBaixado);
  try {
    // The bytes are complete in memory before anything is written to the shop folder.
    const std::string bytes =
        BaixarVerificado({.servidor = settings.servidor, .caBundle = settings.caBundle}, kDownload);
    util::WriteFileAtomic(baixado, bytes);
    // Comes before the rename because the launcher accepts only executable files.
    fs::permissions(baixado, fs::perms::owner_all);
    // Replaces the old updater in one step within the same folder; until here it is untouched.
    fs::rename(baixado, util::JoinPath(shopFolder_, kAtualizador));
    return true;
  } catch (const std::exception& e) {
    std::error_code ignorado;
    // The error_code overload does not throw when removal fails, so the original error still gets
    // reported.
    fs::remove(baixado, ignorado);
    prompter_.ShowError(std::string("Falha ao Fazer Download da Atualização - ") + e.what());
    return false;
  }
}

}  // namespace app
