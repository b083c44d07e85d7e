#pragma once
// The item query dialog (F5): the operator names a product by code or description and
// sees its price and, when stock queries are on, its stock. Its rules live in ItemQuery.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include "app/core/common/error_log.h"
#include "app/core/sale/item_query.h"
#include "app/core/sale/item_query_dialog.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_Consultar_Item : public QDialog {
 public:
  TFrm_Consultar_Item(ItemQuery& query, ErrorLog& errorLog, QWidget* parent = nullptr);

  QLineEdit* edtCod_Produto;
  QLineEdit* edtProduto;
  QLabel* lblValor;
  QLabel* lblEstoque;

 private:
  void Show();

  ItemQuery& query_;
  app::FormBinding binding_;
};

namespace app {

using QtItemQueryDialog = QtModalDialog<ItemQueryDialog, TFrm_Consultar_Item, ItemQuery>;

}  // namespace app
