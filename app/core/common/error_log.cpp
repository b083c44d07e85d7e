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
  registrar_erro(tela, erroUsuario, erroSistema, {});
}

void ErrorLog::registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema,
                              std::string_view detalhe) {
  // The line goes first: a checkout stopped while the dialog is up keeps it.
  std::string registro(erroSistema);
  if (!detalhe.empty()) registro.append(" - ").append(detalhe);
  std::exception_ptr falhaNoArquivo;
  try {
    anotar(tela, erroUsuario, registro);
  } catch (const std::exception&) {
    falhaNoArquivo = std::current_exception();
  }
  prompter_.ShowError(util::OneLine(erroUsuario) + "\r\n" + util::OneLine(erroSistema));
  if (falhaNoArquivo) std::rethrow_exception(falhaNoArquivo);
}

void ErrorLog::anotar(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema) {
  util::AppendToFile(fileName_, LinhaLogErro(util::Now(), tela, erroUsuario, erroSistema) + "\r\n");
}
