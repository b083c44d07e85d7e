#pragma once
// The registers as the sale screen opens them: the product register (Ctrl+Alt+P), modal over
// the sale screen, with the NCM and package registers and the report preview opening over
// it; and the company configuration form, made anew for each opening, to be embedded in the
// sale screen. The wiring unit owns one and hands it to the sale screen.
#include <QWidget>
#include <string>
#include <utility>

#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/registers/launcher.h"
#include "app/db/db_connection.h"
#include "app/ui/common/dialog_parent.h"
#include "app/ui/registers/file_chooser.h"
#include "app/ui/registers/frm_configuracao_empresa.h"

namespace app {

class Cadastros {
 public:
  Cadastros(db::Connection& conexao, Prompter& prompter, ErrorLog& errorLog, std::string shopFolder,
            CurrentOperator& operador, const DialogParent& janela, FileChooser& arquivos, Launcher& launcher)
      : conexao_(conexao),
        prompter_(prompter),
        errorLog_(errorLog),
        shopFolder_(std::move(shopFolder)),
        operador_(operador),
        janela_(janela),
        arquivos_(arquivos),
        launcher_(launcher) {}

  // Shows the product register until it closes; its data goes with it.
  void CadastroProduto1Click();
  // A configuration form inside `parent`, loaded and editing.
  TFrm_Configuracao_Empresa* NovaConfiguracao(QWidget* parent);

 private:
  db::Connection& conexao_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  std::string shopFolder_;
  CurrentOperator& operador_;
  const DialogParent& janela_;
  FileChooser& arquivos_;
  Launcher& launcher_;
};

}  // namespace app
