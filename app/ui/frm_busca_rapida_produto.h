#pragma once
// The quick-search form: a product list under a search index and text, from which the
// operator chooses one product with Enter or a double click. The sale screen and the
// item query dialog open it with the products their lookup found.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <optional>
#include <string>

#include "app/core/product_chooser.h"
#include "app/core/product_row.h"
#include "app/core/product_search.h"
#include "app/core/prompter.h"
#include "app/db/db_connection.h"
#include "app/ui/db_result_model.h"

class TFrm_Busca_Rapida_Produto : public QDialog {
 public:
  TFrm_Busca_Rapida_Produto(db::Connection& connection, Prompter& prompter, QWidget* parent = nullptr);

  // Shows `rows` as the result of a search under `index` and `text`.
  void MostrarResultado(const db::ResultSet& rows, const std::string& index, const std::string& text);

  // The full search: when it finds nothing, registroEncontrado turns false and the list
  // shows every product.
  void btnPesquisarClick();
  // Shows the given rows in the list; its current row is the chosen product.
  void ConsultaGrid(const db::ResultSet& rows);
  std::optional<ProductRow> Escolhido() const;
  bool registroEncontrado = false;

  QComboBox* cbxIndice;
  QLineEdit* edtCampo;
  QPushButton* btnPesquisar;
  QTableView* dbgLista;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The live search while typing: the list shows just the matches, none when none match.
  void edtCampoChange();
  void Escolher();
  void MostrarOuTodos(const db::ResultSet& rows);

  ProductSearch search_;
  Prompter& prompter_;
  db::ResultModel qPesquisa_;
  db::ResultSet linhas_;  // the rows behind the list, with every column of the search
};

// The form as the sale screen's product chooser: a new form for each choice.
class QuickSearchChooser : public ProductChooser {
 public:
  QuickSearchChooser(db::Connection& connection, Prompter& prompter, QWidget* parent)
      : connection_(connection), prompter_(prompter), parent_(parent) {}

  std::optional<ProductRow> Choose(const db::ResultSet& rows, const std::string& index,
                                   const std::string& text) override;

 private:
  db::Connection& connection_;
  Prompter& prompter_;
  QWidget* parent_;
};
