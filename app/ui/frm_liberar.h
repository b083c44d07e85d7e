#pragma once
// The supervisor release dialog ("Liberação para Operação"): a thin shell over
// app::SupervisorRelease. It closes only after an accepted login or Cancelar: Esc and the
// window's close button are refused until then.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/error_log.h"
#include "app/core/supervisor_release.h"
#include "app/ui/form_binding.h"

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

  // Esc and the window's close button come here: refused while there is no answer.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Show();

  app::SupervisorRelease& tela_;
  app::FormBinding binding_;
};

namespace app {

// The release dialog shown modally over the window that asks for it.
class QtReleaseDialog : public ReleaseDialog {
 public:
  QtReleaseDialog(ErrorLog& errorLog, QWidget* parent) : errorLog_(errorLog), parent_(parent) {}
  void Executar(SupervisorRelease& tela) override;

 private:
  ErrorLog& errorLog_;
  QWidget* parent_;
};

}  // namespace app
