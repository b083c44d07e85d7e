#include "app/core/common/error_log.h"

#include "util/files.h"

std::string LinhaLogErro(util::DateTime quando, std::string_view tela, std::string_view erroUsuario,
                         std::string_view erroSistema) {
  std::string line = "[";
  line += quando.Format("dd/mm/yyyy hh:nn:ss");
  line += "] - TELA [";
  line.append(tela);
  line += "] - Erro Usuario [";
  line.append(erroUsuario);
  line += "] - Erro Sistema [";
  line.append(erroSistema);
  line += "]";
  return line;
}

ErrorLog::ErrorLog(std::string shopFolder, Prompter& prompter)
    : fileName_(util::JoinPath(shopFolder, "VornLogError.log")), prompter_(prompter) {}

void ErrorLog::registrar_erro(std::string_view tela, std::string_view erroUsuario, std::string_view erroSistema) {
  std::string dialog(erroUsuario);
  dialog += "\r\n";
  dialog.append(erroSistema);
  prompter_.ShowError(dialog);
  util::AppendToFile(fileName_, LinhaLogErro(util::Now(), tela, erroUsuario, erroSistema) + "\r\n");
}
