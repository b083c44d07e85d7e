#pragma once
// The one error report of the checkout: one line appended to VornLogError.log in the shop
// folder, "[DD/MM/YYYY HH:MM:SS] - TELA [s] - Erro Usuario [u] - Erro Sistema [m]" + CR LF,
// then a dialog with the user text and the system message, each one line (util::OneLine), as
// every text from outside is shown. The file is UTF-8 like every file the program writes, and
// is never truncated.
//
// A log that cannot be written (a folder in its place, a read-only file, a full disk) never
// changes what the failure it reports leads to: the report loses its line and goes on as
// if it had been written, and nothing is raised to its caller. The operator is told once, in a
// dialog of its own after the report's (the failure's own words: "Erro ao gravar o arquivo
// ...: ..."): once per start for the same failure, and again only after a line was written
// since or when the file fails otherwise.
#include <string>
#include <string_view>

#include "app/core/common/prompter.h"
#include "util/datetime.h"

// The line for one error, without its CR LF. Date and time use "/" and ":" whatever
// the machine's locale; each text is made one line (util::OneLine: every line break becomes a
// space, every direction control is dropped). `detalhe`, one line already (as
// dfe::EAnswerFailure::LogText gives it: its words folded, an answer's bytes escaped), follows
// the system message (" - " between them, when there is one) as it is.
std::string LinhaLogErro(util::DateTime quando, std::string_view tela, std::string_view erroUsuario,
                         std::string_view erroSistema, std::string_view detalhe = {});

class ErrorLog {
 public:
  ErrorLog(std::string shopFolder, Prompter& prompter);

  // Appends the line stamped with util::Now(), then shows the dialog, so the line is in
  // the file while the dialog is up.
  void registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema);
  // The same, the line's system message followed by `detalhe`, one line already (LinhaLogErro),
  // which the dialog does not show: the HTTP status and the bytes of an answer the message
  // names in its own words, say.
  void registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema,
                      std::string_view detalhe);
  // Appends the line only, without a dialog: the detail of a failure the operator is told of
  // in other words; `detalhe` as registrar_erro takes it.
  void anotar(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema,
              std::string_view detalhe = {});

  const std::string& FileName() const { return fileName_; }

 private:
  // Appends `linha` and its CR LF. When the file cannot be written, the failure to tell the
  // operator, unless it was told already since the file was last written.
  std::string Gravar(const std::string& linha);
  void Avisar(const std::string& falhaNoArquivo);

  std::string fileName_;
  Prompter& prompter_;
  std::string falhaAvisada_;  // the write failure told since the file was last written
};
