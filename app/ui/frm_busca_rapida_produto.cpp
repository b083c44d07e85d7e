/*
 * Lets the operator look up products by an index and a text and choose one row of the result. The
 * full search, run by the button or on leaving the text field, goes through MostrarOuTodos, which
 * falls back to the whole product list; the live search goes straight to ConsultaGrid and may
 * leave the list empty. ConsultaGrid keeps the complete rows in linhas_ beside the few columns
 * shown, and Escolhido reads the product back from them by the list's current row.
 */
#include "app/ui/frm_busca_rapida_produto.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <exception>

#include "app/ui/enter_key.h"
#include "app/ui/upper_case_edit.h"

namespace {

// The list's columns: caption, column of the search, decimals (-1: as stored).
struct ListColumn {
  const char* caption;
  const char* column;
  int decimals;
};
// The order here is the model's column order: Produto is column 1, which ConsultaGrid widens, and
// with these eight entries at 0 to 7 the extra PRO_ID lands at column 8, which it hides. Moving
// Produto means changing the index of that width too.
const ListColumn kColumns[] = {
    {"Interno", "PRO_COD_INTERNO", -1}, {"Produto", "PRO_DESCRICAO", -1},   {"Estoque", "PRO_QTD_ESTOQUE", -1},
    {"Venda", "PRO_VLR_VENDA", 2},      {"Balcão", "PRO_VLR_BALCAO", 2},   {"Barras", "PRO_COD_BARRAS", 0},
    {"Fornecedor", "COL_NOME", -1},     {"Referencia", "PRO_REFERENCIA", -1},
};

}  // namespace

TFrm_Busca_Rapida_Produto::TFrm_Busca_Rapida_Produto(db::Connection& connection, Prompter& prompter, QWidget* parent)
    : QDialog(parent), search_(connection, true), prompter_(prompter) {
  setObjectName("Frm_Busca_Rapida_Produto");
  setWindowTitle("Busca Rápida de Produtos");
  resize(1115, 381);

  cbxIndice = new QComboBox(this);
  cbxIndice->setObjectName("cbxIndice");
  for (const char* index : kIndicesBusca) cbxIndice->addItem(index);
  cbxIndice->setCurrentText("DESCRICAO");
  edtCampo = new QLineEdit(this);
  edtCampo->setObjectName("edtCampo");
  ForcarMaiusculas(edtCampo);
  btnPesquisar = new QPushButton("PESQUISAR", this);
  btnPesquisar->setObjectName("btnPesquisar");
  btnPesquisar->setToolTip("PESQUISAR");
  btnPesquisar->setAutoDefault(false);
  dbgLista = new QTableView(this);
  dbgLista->setObjectName("dbgLista");
  dbgLista->setModel(&qPesquisa_);
  dbgLista->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgLista->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgLista->verticalHeader()->hide();
  dbgLista->horizontalHeader()->setStretchLastSection(true);

  auto* top = new QHBoxLayout;
  top->addWidget(cbxIndice);
  top->addWidget(edtCampo, 1);
  top->addWidget(btnPesquisar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(dbgLista, 1);

  connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
  // textEdited comes only from the user's editing, so the text that MostrarResultado sets starts
  // no live search over the rows it is about to show.
  connect(edtCampo, &QLineEdit::textEdited, this, [this] { edtCampoChange(); });
  // eventFilter takes Enter before the field sees it, so it is the focus leaving the field that
  // ends the edit and runs the full search.
  connect(edtCampo, &QLineEdit::editingFinished, this, [this] { btnPesquisarClick(); });
  connect(dbgLista, &QTableView::doubleClicked, this, [this] { Escolher(); });
  for (QWidget* widget : {static_cast<QWidget*>(cbxIndice), static_cast<QWidget*>(edtCampo),
                          static_cast<QWidget*>(dbgLista)}) {
    widget->installEventFilter(this);
  }
}

void TFrm_Busca_Rapida_Produto::MostrarResultado(const db::ResultSet& rows, const std::string& index,
                                                 const std::string& text) {
  // setCurrentText on a combo that is not editable ignores a text it does not hold, so an unknown
  // index is added first.
  if (cbxIndice->findText(QString::fromStdString(index)) < 0) cbxIndice->addItem(QString::fromStdString(index));
  cbxIndice->setCurrentText(QString::fromStdString(index));
  edtCampo->setText(QString::fromStdString(text));
  MostrarOuTodos(rows);
  dbgLista->setFocus();
}

void TFrm_Busca_Rapida_Produto::MostrarOuTodos(const db::ResultSet& rows) {
  registroEncontrado = !rows.Empty();
  ConsultaGrid(registroEncontrado ? rows : search_.All());
}

// linhas_ and the model must hold the same rows in the same order, since Escolhido uses the list's
// row number as an index into linhas_. Sorting the view alone would make it return another
// product.
void TFrm_Busca_Rapida_Produto::ConsultaGrid(const db::ResultSet& rows) {
  linhas_ = rows;
  std::vector<std::string> columns;
  for (const ListColumn& column : kColumns) columns.emplace_back(column.column);
  columns.emplace_back("PRO_ID");
  db::ResultSet list = linhas_.Select(columns);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
    qPesquisa_.SetCaption(i, kColumns[i].caption);
    if (kColumns[i].decimals >= 0) qPesquisa_.SetDecimals(i, kColumns[i].decimals);
  }
  qPesquisa_.SetResult(std::move(list));
  dbgLista->setColumnHidden(static_cast<int>(std::size(kColumns)), true);
  dbgLista->setColumnWidth(1, 380);
  // selectRow also makes row 0 the current one, so Enter in the list can choose it at once.
  if (qPesquisa_.rowCount() > 0) dbgLista->selectRow(0);
}

void TFrm_Busca_Rapida_Produto::btnPesquisarClick() {
  try {
    MostrarOuTodos(search_.Search(cbxIndice->currentText().toStdString(), edtCampo->text().toStdString()));
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha na Consulta - ") + e.what());
  }
}

// Only these two indexes search at each edit; the others wait for the full search.
// registroEncontrado stays as the last full search left it.
void TFrm_Busca_Rapida_Produto::edtCampoChange() {
  const std::string index = cbxIndice->currentText().toUpper().toStdString();
  if (index != "DESCRICAO" && index != "FORNECEDOR") return;
  try {
    ConsultaGrid(search_.LiveSearch(index, edtCampo->text().toStdString()));
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha na Consulta - ") + e.what());
  }
}

std::optional<ProductRow> TFrm_Busca_Rapida_Produto::Escolhido() const {
  const QModelIndex current = dbgLista->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return ProductRow::FromSearch(linhas_, static_cast<std::size_t>(current.row()));
}

// Without a current row the form stays open, so an accepted form has a product for Choose to
// return.
void TFrm_Busca_Rapida_Produto::Escolher() {
  if (Escolhido()) accept();
}

// Enter chooses in the list and moves the focus on from the other two widgets. Returning true
// keeps the key from the widget and from the dialog's own handling.
bool TFrm_Busca_Rapida_Produto::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnterKey(event)) {
    if (watched == dbgLista) {
      Escolher();
    } else {
      focusNextChild();
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<ProductRow> QuickSearchChooser::Choose(const db::ResultSet& rows, const std::string& index,
                                                     const std::string& text) {
  TFrm_Busca_Rapida_Produto form(connection_, prompter_, parent_);
  form.MostrarResultado(rows, index, text);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.Escolhido();
}
