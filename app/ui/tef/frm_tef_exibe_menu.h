#pragma once
// The TEF's menu ("OPÇÕES TEF"): a thin shell over app::TefMenu. The list has the focus with
// its first option selected; Enter or OK chooses, Esc or Cancel cancels, "&Retornar" goes
// back, and with numbered options a digit typed in the list chooses at once.
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/core/common/error_log.h"
#include "app/core/tef/tef_dialogs.h"
#include "app/core/tef/tef_menu.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_TEF_ExibeMenu : public QDialog {
 public:
  TFrm_TEF_ExibeMenu(app::TefMenu& menu, ErrorLog& errorLog, QWidget* parent = nullptr);

  QLabel* pTitulo;
  QListWidget* lbOpcoes;
  QPushButton* btOK;
  QPushButton* btCancelar;
  QPushButton* btRetornar;

  void reject() override;  // Esc and the window's close: Cancel

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fim();

  app::TefMenu& menu_;
  app::FormBinding binding_;
};

namespace app {

using QtTefMenuDialog = QtModalDialog<TefMenuDialog, TFrm_TEF_ExibeMenu, TefMenu>;

}  // namespace app
