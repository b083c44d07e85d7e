/*
 * Builds the line of an error, appends it to the log file and tells the operator. The reporting
 * methods stamp the line with the current time and hand it to Gravar, whose answer goes to Avisar:
 * a text to show, or empty for nothing to tell. The last write failure told is kept between calls,
 * so one lasting fault does not bring up a second dialog at each error.
 */
#include "app/core/common/error_log.h"

#include <exception>

#include "util/files.h"
#include "util/plain_text.h"

std::string LinhaLogErro(util::DateTime quando, std::string_view tela, std::string_view erroUsuario,
                         std::string_view erroSistema, std::string_view detalhe) {
  using util::OneLine;
  std::string linha = "[" + quando.Format("dd/mm/yyyy hh:nn:ss") + "] - TELA [" + OneLine(tela) + "] - Erro Usuario [" +
                      OneLine(erroUsuario) + "] - Erro Sistema [" + OneLine(erroSistema);
  // The separator needs both texts: an empty system message with detail "x" gives "[x]", not "[ -
  // x]".
  if (!erroSistema.empty() && !detalhe.empty()) linha.append(" - ");
  linha.append(detalhe);
  return linha + "]";
}

ErrorLog::ErrorLog(std::string shopFolder, Prompter& prompter)
    : fileName_(util::JoinPath(shopFolder, "VornLogError.log")), prompter_(prompter) {}

void ErrorLog::registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema) {
  registrar_erro(tela, erroUsuario, erroSistema, {});
}

void ErrorLog::registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema,
                              std::string_view detalhe) {
  // The line goes first: a checkout stopped while the dialog is up keeps it.
  const std::string falhaNoArquivo = Gravar(LinhaLogErro(util::Now(), tela, erroUsuario, erroSistema, detalhe));
  prompter_.ShowError(util::OneLine(erroUsuario) + "\r\n" + util::OneLine(erroSistema));
  Avisar(falhaNoArquivo);
}

void ErrorLog::anotar(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema,
                      std::string_view detalhe) {
  Avisar(Gravar(LinhaLogErro(util::Now(), tela, erroUsuario, erroSistema, detalhe)));
}

std::string ErrorLog::Gravar(const std::string& linha) {
  try {
    util::AppendToFile(fileName_, linha + "\r\n");
    // A written line forgets the failure told before, so the same one is told again if it comes
    // back.
    falhaAvisada_.clear();
    return {};
  } catch (const std::exception& e) {
    const std::string falha = util::OneLine(e.what());
    // Already told and nothing written since: the empty answer keeps Avisar quiet.
    if (falha == falhaAvisada_) return {};
    falhaAvisada_ = falha;
    return falha;
  }
}

void ErrorLog::Avisar(const std::string& falhaNoArquivo) {
  if (!falhaNoArquivo.empty()) prompter_.ShowError(falhaNoArquivo);
}
