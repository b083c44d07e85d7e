#pragma once
// The NCM register (TFrm_Cad_NCM, "CADASTRO DE NCM") and the package register
// (TFrm_Cad_Embalagem, "Cadastro de Grupos"): one layout laid out from the register's
// description, a thin shell over app::SimpleRegister. A right bar ("Novo", "Editar",
// "Excluir", "Fechar"), a search bar over the grid, and the bottom panel pnlGravar with the
// two edit fields, "Gravar" and "Cancelar". Double-clicking the package grid closes the
// package register.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <array>

#include "app/core/common/error_log.h"
#include "app/core/registers/register_dialogs.h"
#include "app/core/registers/simple_register.h"
#include "app/ui/common/db_result_model.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_Cad_Registro : public QDialog {
 public:
  TFrm_Cad_Registro(app::SimpleRegister& cadastro, ErrorLog& errorLog, QWidget* parent = nullptr);

  QComboBox* cbxIndice;
  QLineEdit* edtCampo;
  QPushButton* btnPesquisar;
  QTableView* dbgLista;
  QPushButton* btnCadastrar;  // "Novo"
  QPushButton* btnEditar;
  QPushButton* btnExcluir;
  QPushButton* btnFechar;
  QWidget* pnlGravar;
  std::array<QLineEdit*, 2> edtValores;
  QPushButton* btnGravar;
  QPushButton* btnCancelar;

 private:
  bool Ler();
  void Show();

  app::SimpleRegister& cadastro_;
  db::ResultModel lista_;
  app::FormBinding binding_;
};

class TFrm_Cad_NCM : public TFrm_Cad_Registro {
 public:
  using TFrm_Cad_Registro::TFrm_Cad_Registro;
};

class TFrm_Cad_Embalagem : public TFrm_Cad_Registro {
 public:
  TFrm_Cad_Embalagem(app::SimpleRegister& cadastro, ErrorLog& errorLog, QWidget* parent = nullptr);
};

namespace app {

using QtNcmDialog = QtModalDialog<RegisterDialog, TFrm_Cad_NCM, SimpleRegister>;
using QtEmbalagemDialog = QtModalDialog<RegisterDialog, TFrm_Cad_Embalagem, SimpleRegister>;

}  // namespace app
