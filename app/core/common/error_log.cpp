#include "app/core/common/error_log.h"

#include <exception>

#include "util/files.h"
#include "util/plain_text.h"

std::string LinhaLogErro(util::DateTime quando, std::string_view tela, std::string_view erroUsuario,
                         std::string_view erroSistema) {
  using util::OneLine;
  return "[" + quando.Format("dd/mm/yyyy hh:nn:ss") + "] - TELA [" + OneLine(tela) + "] - Erro Usuario [" +
         OneLine(erroUsuario) + "] - Erro Sistema [" + OneLine(erroSistema) + "]";
}

ErrorLog::ErrorLog(std::string shopFolder, Prompter& prompter)
    : fileName_(util::JoinPath(shopFolder, "VornLogError.log")), prompter_(prompter) {}

void ErrorLog::registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema) {
  // The line goes first: a checkout stopped while the dialog is up keeps it.
  std::exception_ptr falhaNoArquivo;
  try {
    anotar(tela, erroUsuario, erroSistema);
  } catch (const std::exception&) {
    falhaNoArquivo = std::current_exception();
  }
  std::string dialog(erroUsuario);
  dialog += "\r\n";
  dialog.append(erroSistema);
  prompter_.ShowError(dialog);
  if (falhaNoArquivo) std::rethrow_exception(falhaNoArquivo);
}

void ErrorLog::anotar(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema) {
  util::AppendToFile(fileName_, LinhaLogErro(util::Now(), tela, erroUsuario, erroSistema) + "\r\n");
}
