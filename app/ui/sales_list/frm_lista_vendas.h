#pragma once
// The sales list ("LISTA DE VENDAS"), opened modally from the sale screen with Ctrl+L: a
// thin shell over app::SalesList. The sales are found by number or by days (F5), printed
// again (F2) and cancelled (F4); Esc closes the list.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/core/common/error_log.h"
#include "app/core/sales_list/sales_list.h"
#include "app/core/sales_list/sales_list_dialog.h"
#include "app/ui/common/db_result_model.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_Lista_Vendas : public QDialog {
 public:
  TFrm_Lista_Vendas(app::SalesList& lista, ErrorLog& errorLog, QWidget* parent = nullptr);

  QLineEdit* edtPedido;
  QLineEdit* edtIni;
  QLineEdit* edtFim;
  QPushButton* btnImprimir;
  QPushButton* btnCancelar;
  QPushButton* btnPesquisar;
  QTableView* dbgItem;
  QLineEdit* edtTotal;

  const db::ResultModel& qLista() const { return qLista_; }

 private:
  void Bind();
  bool LerCampos();
  // The presenter's list in the grid, its selected row current, and the total.
  void Mostrar();

  app::SalesList& lista_;
  db::ResultModel qLista_;
  app::FormBinding binding_;
};

namespace app {

using QtSalesListDialog = QtModalDialog<SalesListDialog, TFrm_Lista_Vendas, SalesList>;

}  // namespace app
