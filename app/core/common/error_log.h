#pragma once
// The one error report of the checkout: one line appended to VornLogError.log in the shop
// folder, "[DD/MM/YYYY HH:MM:SS] - TELA [s] - Erro Usuario [u] - Erro Sistema [m]" + CR LF,
// then a dialog with the user text and the system message, each one line (util::OneLine), as
// every text from outside is shown. The file is UTF-8 like every file the program writes, and
// is never truncated.
#include <string>
#include <string_view>

#include "app/core/common/prompter.h"
#include "util/datetime.h"

// The line for one error, without its CR LF. Date and time use "/" and ":" whatever
// the machine's locale; each text is made one line (util::OneLine: every line break becomes a
// space, every direction control is dropped).
std::string LinhaLogErro(util::DateTime quando, std::string_view tela, std::string_view erroUsuario,
                         std::string_view erroSistema);

class ErrorLog {
 public:
  ErrorLog(std::string shopFolder, Prompter& prompter);

  // Appends the line stamped with util::Now(), then shows the dialog, so the line is in
  // the file while the dialog is up. A failure to write the file is thrown to the caller
  // after the dialog was closed.
  void registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema);
  // The same, the line's system message followed by `detalhe` (" - " between them), which the
  // dialog does not show: the HTTP status and the bytes of an answer the message names in its
  // own words, say.
  void registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema,
                      std::string_view detalhe);
  // Appends the line only, without a dialog: the detail of a failure the operator is told of
  // in other words. A failure to write the file is thrown.
  void anotar(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema);

  const std::string& FileName() const { return fileName_; }
  // Where the dialogs go: the forms' boundary shows there what even the report could not
  // handle (the log file not written).
  Prompter& Dialogs() const { return prompter_; }

 private:
  std::string fileName_;
  Prompter& prompter_;
};
