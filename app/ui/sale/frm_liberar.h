#pragma once
// The supervisor release dialog ("Liberação para Operação"): a thin shell over
// app::SupervisorRelease. It closes only after an accepted login or Cancelar, which Esc
// also is: the window's close button is refused until then.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/common/error_log.h"
#include "app/core/sale/supervisor_release.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_Liberar : public QDialog {
 public:
  TFrm_Liberar(app::SupervisorRelease& tela, ErrorLog& errorLog, QWidget* parent = nullptr);

  QLabel* pnlSuperior;
  QLabel* lblLogin;
  QLineEdit* edtUsuario;
  QLabel* lblSenha;
  QLineEdit* edtSenha;
  QPushButton* btnEntrar;
  QPushButton* btnCancelar;

  // The window's close button comes here: refused while there is no answer.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Show();

  app::SupervisorRelease& tela_;
  app::FormBinding binding_;
};

namespace app {

using QtReleaseDialog = QtModalDialog<ReleaseDialog, TFrm_Liberar, SupervisorRelease>;

}  // namespace app
