/*
 * Shows product rows in a grid and hands back the one the operator picks. The index and text go
 * from the widgets to the presenter `busca_`, which searches and keeps the rows; ConsultaGrid then
 * copies them to the grid's model. The grid and the presenter share row numbers, so the current
 * row is enough to find the product. QuickSearchChooser wraps this in one blocking call: fill the
 * form, run it, read the choice.
 */
#include "app/ui/sale/frm_busca_rapida_produto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "app/ui/common/filling_column.h"
#include "app/ui/common/grid_columns.h"
#include "app/ui/common/upper_case_edit.h"

namespace {

using app::kAsStored;
using app::kCode;

// The list's columns, of the search's rows.
const app::GridColumn kColumns[] = {
    {"Interno", "PRO_COD_INTERNO", kAsStored}, {"Produto", "PRO_DESCRICAO", kAsStored},
    {"Estoque", "PRO_QTD_ESTOQUE", kAsStored}, {"Venda", "PRO_VLR_VENDA", 2},
    {"Balcão", "PRO_VLR_BALCAO", 2},           {"Barras", "PRO_COD_BARRAS", kCode},
    {"Fornecedor", "COL_NOME", kAsStored},     {"Referencia", "PRO_REFERENCIA", kAsStored},
};
// Position of "Produto" in kColumns; it has to follow if the columns are reordered.
constexpr int kColunaProduto = 1;

}  // namespace

TFrm_Busca_Rapida_Produto::TFrm_Busca_Rapida_Produto(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog,
                                                     QWidget* parent)
    : QDialog(parent), busca_(connection, prompter), binding_(this, errorLog) {
  setObjectName("Frm_Busca_Rapida_Produto");
  setWindowTitle("Busca Rápida de Produtos");
  resize(1115, 381);

  cbxIndice = new QComboBox(this);
  cbxIndice->setObjectName("cbxIndice");
  for (const char* index : kIndicesBusca) cbxIndice->addItem(index);
  cbxIndice->setCurrentText(QString::fromStdString(busca_.indice));
  edtCampo = new QLineEdit(this);
  edtCampo->setObjectName("edtCampo");
  ForcarMaiusculas(edtCampo);
  btnPesquisar = new QPushButton("PESQUISAR", this);
  btnPesquisar->setObjectName("btnPesquisar");
  btnPesquisar->setToolTip("PESQUISAR");
  // Buttons in a QDialog are auto-default, so Enter in the field or the list could press this one
  // as well as do its own work.
  btnPesquisar->setAutoDefault(false);
  dbgLista = new QTableView(this);
  dbgLista->setObjectName("dbgLista");
  dbgLista->setModel(&qPesquisa_);
  dbgLista->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgLista->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgLista->verticalHeader()->hide();
  dbgLista->setWordWrap(false);
  // Every column as wide as its content (codes read whole), the description taking the room
  // the others leave.
  dbgLista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  app::FillWithColumn(*dbgLista, kColunaProduto);

  auto* top = new QHBoxLayout;
  top->addWidget(cbxIndice);
  top->addWidget(edtCampo, 1);
  top->addWidget(btnPesquisar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(dbgLista, 1);

  Bind();
}

// The presenter's searches take no arguments and use its own index and text, so LerCampos is given
// to the binding to bring the fields over for the handlers.
void TFrm_Busca_Rapida_Produto::Bind() {
  // The list is shown again only by the searches: a choice keeps its current row.
  binding_.Sync([this] { return LerCampos(); }, {});
  binding_.On(btnPesquisar, &QPushButton::clicked, [this] { Pesquisar(); });
  // textEdited comes from typing only, not from setText, so MostrarResultado can fill the field
  // without starting a search.
  binding_.On(edtCampo, &QLineEdit::textEdited, [this] {
    busca_.edtCampoChange();
    ConsultaGrid();
  });
  // Emitted on Return and also when the field loses focus.
  binding_.On(edtCampo, &QLineEdit::editingFinished, [this] { Pesquisar(); });
  binding_.On(dbgLista, &QTableView::doubleClicked, [this] { Escolher(); });
  binding_.OnEnterKey(dbgLista, [this] { Escolher(); });
  binding_.MoveOnEnter({cbxIndice, edtCampo});
}

bool TFrm_Busca_Rapida_Produto::LerCampos() {
  busca_.indice = cbxIndice->currentText().toStdString();
  busca_.campo = edtCampo->text().toStdString();
  // Both values are plain text with nothing to parse, so reading them cannot fail.
  return true;
}

void TFrm_Busca_Rapida_Produto::MostrarResultado(const db::ResultSet& rows, const std::string& index,
                                                 const std::string& text) {
  busca_.MostrarResultado(rows, index, text);
  const QString indexText = QString::fromStdString(index);
  // setCurrentText ignores a text missing from a list that is not editable. Without this the combo
  // would keep its old index, and LerCampos would later read that one.
  if (cbxIndice->findText(indexText) < 0) cbxIndice->addItem(indexText);
  cbxIndice->setCurrentText(indexText);
  edtCampo->setText(QString::fromStdString(text));
  ConsultaGrid();
  // The list takes the focus, so Enter at once chooses the first row.
  dbgLista->setFocus();
}

// Shows the eight columns of kColumns and then PRO_ID, which stays hidden: std::size is 8, and
// counting from 0 that is the ninth column. The rows keep the presenter's order, on which
// Escolhido relies, so the grid must not be sorted on its own.
void TFrm_Busca_Rapida_Produto::ConsultaGrid() {
  std::vector<std::string> columns = app::GridColumnNames(kColumns);
  columns.emplace_back("PRO_ID");
  app::SetGridColumns(qPesquisa_, kColumns);
  qPesquisa_.SetResult(busca_.Linhas().Select(columns));
  dbgLista->setColumnHidden(static_cast<int>(std::size(kColumns)), true);
  // Makes the first product the current row; an empty result leaves none.
  if (qPesquisa_.rowCount() > 0) dbgLista->selectRow(0);
}

// For callers outside the form's own signals: Run makes the search a step of the binding, as On
// does for the button.
void TFrm_Busca_Rapida_Produto::btnPesquisarClick() {
  binding_.Run([this] { Pesquisar(); });
}

void TFrm_Busca_Rapida_Produto::Pesquisar() {
  busca_.btnPesquisarClick();
  ConsultaGrid();
}

std::optional<ProductRow> TFrm_Busca_Rapida_Produto::Escolhido() const {
  // With no current row the index is invalid and -1 is passed on.
  return busca_.Escolhido(dbgLista->currentIndex().row());
}

void TFrm_Busca_Rapida_Produto::Escolher() {
  // Without a product on the current row the dialog stays open.
  if (Escolhido()) accept();
}

std::optional<ProductRow> QuickSearchChooser::Choose(const db::ResultSet& rows, const std::string& index,
                                                     const std::string& text) {
  // The form lives until this function returns, so the choice can still be read from it after exec
  // has closed the window.
  TFrm_Busca_Rapida_Produto form(connection_, prompter_, errorLog_, parent_.Window());
  form.MostrarResultado(rows, index, text);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.Escolhido();
}
