#pragma once
// The quick-search form: a thin shell over app::QuickSearch, a product list under a
// search index and text, from which the operator chooses one product with Enter or a
// double click. The sale screen and the item query dialog open it with the products
// their lookup found.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <optional>
#include <string>

#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/sale/product_chooser.h"
#include "app/core/sale/product_row.h"
#include "app/core/sale/quick_search.h"
#include "app/db/db_connection.h"
#include "app/ui/common/db_result_model.h"
#include "app/ui/common/dialog_parent.h"
#include "app/ui/common/form_binding.h"

class TFrm_Busca_Rapida_Produto : public QDialog {
 public:
  TFrm_Busca_Rapida_Produto(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog,
                            QWidget* parent = nullptr);

  // Shows `rows` as the result of a search under `index` and `text`.
  void MostrarResultado(const db::ResultSet& rows, const std::string& index, const std::string& text);

  // The full search of the index and text shown (the PESQUISAR button).
  void btnPesquisarClick();
  // The product on the list's current row.
  std::optional<ProductRow> Escolhido() const;
  const app::QuickSearch& Presenter() const { return busca_; }

  QComboBox* cbxIndice;
  QLineEdit* edtCampo;
  QPushButton* btnPesquisar;
  QTableView* dbgLista;

 private:
  void Bind();
  bool LerCampos();
  void Pesquisar();
  // Shows the presenter's rows in the list; its current row is the chosen product.
  void ConsultaGrid();
  void Escolher();

  app::QuickSearch busca_;
  db::ResultModel qPesquisa_;
  app::FormBinding binding_;
};

// The form as the sale screen's product chooser: a new form for each choice, over the
// window of `parent`.
class QuickSearchChooser : public ProductChooser {
 public:
  QuickSearchChooser(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog,
                     const app::DialogParent& parent)
      : connection_(connection), prompter_(prompter), errorLog_(errorLog), parent_(parent) {}

  std::optional<ProductRow> Choose(const db::ResultSet& rows, const std::string& index,
                                   const std::string& text) override;

 private:
  db::Connection& connection_;
  Prompter& prompter_;
  ErrorLog& errorLog_;
  const app::DialogParent& parent_;
};
