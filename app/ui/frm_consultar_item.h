#pragma once
// The item query dialog (F5): the operator names a product by code or description and
// sees its price and, when stock queries are on, its stock. Its rules live in ItemQuery.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include "app/core/item_query.h"

class TFrm_Consultar_Item : public QDialog {
 public:
  TFrm_Consultar_Item(ItemQuery& query, QWidget* parent = nullptr);

  QLineEdit* edtCod_Produto;
  QLineEdit* edtProduto;
  QLabel* lblValor;
  QLabel* lblEstoque;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Run(void (ItemQuery::*handler)());
  void Show();

  ItemQuery& query_;
  bool busy_ = false;
};
