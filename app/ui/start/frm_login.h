#pragma once
// The login form: a thin shell over app::LoginScreen, which reads ALIAS.INI and connects
// when the form is created, then checks the operator's login and password. Its result
// tells whether the program goes on (an operator was accepted) or ends (CANCELAR, or
// closed without an accepted operator).
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/start/login_screen.h"
#include "app/core/start/shop_connections.h"
#include "app/ui/common/form_binding.h"

class TFrm_Login : public QDialog {
 public:
  TFrm_Login(const std::string& shopFolder, ShopConnections& conexoes, Prompter& prompter, ErrorLog& errorLog,
             QWidget* parent = nullptr);

  // The login flow: the accepted operator, whether the program ends, ALIAS.INI as read.
  const app::LoginScreen& Presenter() const { return login_; }

  QLineEdit* edtUsuario;
  QLineEdit* edtSenha;
  QComboBox* cbxEmpresa;
  QPushButton* btnEntrar;
  QPushButton* btnCancelar;
  QPushButton* btnTrocar;
  QPushButton* btnAny;

  // Closing the form: the presenter decides whether the program ends.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWidgets();
  void Bind();
  bool LerCampos();
  void Mostrar();
  void btnAnyClick();

  app::LoginScreen login_;
  Prompter& prompter_;
  QAction* trocarEmpresa_;
  app::FormBinding binding_;
};
