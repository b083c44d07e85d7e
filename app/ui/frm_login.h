#pragma once
// The login form: reads ALIAS.INI and connects when created, then takes an operator's
// login and password. Its result tells whether the program goes on (an operator was
// accepted) or ends (CANCELAR, or closed without an accepted operator).
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "app/core/alias_ini.h"
#include "app/core/current_operator.h"
#include "app/core/prompter.h"
#include "app/core/shop_connections.h"

class TFrm_Login : public QDialog {
 public:
  TFrm_Login(const std::string& shopFolder, ShopConnections& conexoes, Prompter& prompter, QWidget* parent = nullptr);

  void conectar_banco(const std::string& varCaminhoBD);
  void conectar_bancoImportacao(const std::string& varCaminhoBD);

  bool LoginAceito() const { return loginAceito_; }
  bool EncerraPrograma() const { return encerraPrograma_; }
  const CurrentOperator& Operador() const { return operador_; }
  // [BD1] ConsultarEstoque when BD1 names its Database1; otherwise not set.
  std::optional<bool> ConsultaEstoque() const { return consultaEstoque_; }
  // ALIAS.INI as read when the form was created.
  const AliasIni& Alias() const { return alias_; }

  QLineEdit* edtUsuario;
  QLineEdit* edtSenha;
  QComboBox* cbxEmpresa;
  QPushButton* btnEntrar;
  QPushButton* btnCancelar;
  QPushButton* btnTrocar;
  QPushButton* btnAny;

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWidgets();
  void FormCreate();
  void edtUsuarioExit();
  void edtSenhaExit();
  void btnEntrarClick();
  void btnCancelarClick();
  void btnTrocarClick();
  void cbxEmpresaEnter();
  void cbxEmpresaExit();
  void btnAnyClick();
  void SetFieldsEditable(bool editable);
  void WarnAndRefocus(const std::string& text, QLineEdit* field);

  std::string shopFolder_;
  ShopConnections& conexoes_;
  Prompter& prompter_;
  AliasIni alias_;
  std::vector<std::string> varBD_;
  bool loginAceito_ = false;
  bool cancelado_ = false;
  bool encerraPrograma_ = true;
  bool checking_ = false;
  CurrentOperator operador_;
  std::optional<bool> consultaEstoque_;
};
