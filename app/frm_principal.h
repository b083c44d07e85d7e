#pragma once
// The sale screen: the program's main window. This shell holds the operator label,
// the item grid (its columns sized from CONFIGRID.INI) and the closing rules; the
// sale itself fills the grid.
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QTableView>
#include <array>
#include <string>

#include "app/current_operator.h"
#include "app/db_result_model.h"
#include "app/error_log.h"
#include "app/frm_login.h"
#include "app/prompter.h"

class TFrm_Principal : public QMainWindow {
 public:
  static constexpr std::array<int, 5> kLarguraProjeto = {60, 300, 60, 85, 95};
  static constexpr std::array<int, 5> kLarguraPadraoArquivo = {60, 350, 60, 85, 95};

  TFrm_Principal(const std::string& shopFolder, ErrorLog& errorLog, Prompter& prompter, QWidget* parent = nullptr);

  // The show sequence: the login first; false when the login ended the program.
  bool FormShow(TFrm_Login& login);
  // Shows the login form modally; on acceptance its operator becomes the current one.
  bool efetuar_login(TFrm_Login& login);
  void configurar_grade();

  CurrentOperator& Operador() { return operador_; }
  db::ResultModel& ItemModel() { return itemModel_; }

  QLabel* lblUsuario;
  QTableView* dbgItem;
  QCheckBox* cbxConsultaEstoque;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void popFecharClick();

  std::string shopFolder_;
  ErrorLog& errorLog_;
  Prompter& prompter_;
  CurrentOperator operador_;
  db::ResultModel itemModel_;
};
