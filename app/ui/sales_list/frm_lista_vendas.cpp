/*
 * Shows the sales list as a window and passes its keys and buttons on to app::SalesList, which
 * does the searching, printing and cancelling. A command runs in three steps through the form
 * binding: LerCampos copies the fields and the current row into the list object, the command works
 * on them, and Mostrar copies the outcome back to the widgets. The selected row is thus kept in
 * two places, in the grid and in the list's linha, and these two methods keep them equal. The
 * constructor creates the widgets before Bind, which connects them, and ends with a first Mostrar.
 */
#include "app/ui/sales_list/frm_lista_vendas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app/ui/common/grid_columns.h"
#include "app/ui/common/select_on_enter.h"
#include "util/number_format.h"

namespace {

using app::kAsStored;

// The grid's columns, of the listed sales.
const app::GridColumn kColumns[] = {
    {"Cupom", "CUP_PEDIDO", kAsStored}, {"NFCe", "CUP_NOTA", app::kCode},    {"Data", "CUP_DTA_EMISSAO", kAsStored},
    {"R$ Venda", "CUP_TOT_CUPOM", 2},   {"Status", "CUP_STATUS", kAsStored},
};

// Rows of an even record number (the second, the fourth...) that are not selected are
// painted light grey, so the eye follows a row across the grid.
class AlternateRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Rows count from 0 here, so row 1, the second record, gives 1 % 2 == 1 and is grey, while row 2
  // stays plain. The base class goes first because it fills the option from the model and would
  // otherwise overwrite the brush. A selected row is left out to keep its selection colour.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.row() % 2 == 1 && !(option->state & QStyle::State_Selected))
      option->backgroundBrush = QColor(238, 239, 240);
  }
};

// A button named by its key and what it does.
QPushButton* KeyButton(const char* text, const char* hint, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(hint);
  // Inside a QDialog a push button is an automatic default and Enter in a field would press it;
  // here Enter has to move between the filter fields.
  button->setAutoDefault(false);
  // A click leaves the focus in the filter field or the grid, so the operator can go on typing.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QLineEdit* DayField(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  // The slashes belong to the mask: typing 10032026 gives "10/03/2026", and an empty field reads
  // as "//", not as an empty text.
  field->setInputMask("99/99/9999;_");
  SelecionarAoEntrar(field);
  return field;
}

}  // namespace

// Keeps a reference to lista, which therefore has to outlive the window.
TFrm_Lista_Vendas::TFrm_Lista_Vendas(app::SalesList& lista, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), lista_(lista), binding_(this, errorLog) {
  setObjectName("Frm_Lista_Vendas");
  setWindowTitle("LISTA DE VENDAS");
  resize(760, 480);

  edtPedido = new QLineEdit(this);
  edtPedido->setObjectName("edtPedido");
  edtPedido->setPlaceholderText("PEDIDO");
  edtPedido->setToolTip("PEDIDO");
  SelecionarAoEntrar(edtPedido);
  edtIni = DayField("edtIni", this);
  edtFim = DayField("edtFim", this);
  btnImprimir = KeyButton("F2 Imprimir", "Imprimir", this);
  btnImprimir->setObjectName("btnImprimir");
  btnCancelar = KeyButton("F4 Cancelar", "Cancelar", this);
  btnCancelar->setObjectName("btnCancelar");
  btnPesquisar = KeyButton("F5 Pesquisar", "Pesquisar", this);
  btnPesquisar->setObjectName("btnPesquisar");
  dbgItem = new QTableView(this);
  dbgItem->setObjectName("dbgItem");
  dbgItem->setModel(&qLista_);
  // A view does not take ownership of its delegate, so the grid is also made its parent and
  // deletes it.
  dbgItem->setItemDelegate(new AlternateRowDelegate(dbgItem));
  dbgItem->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgItem->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgItem->verticalHeader()->hide();
  // Every column as wide as its content (a date with its time), the last one to the edge.
  dbgItem->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  dbgItem->horizontalHeader()->setStretchLastSection(true);
  // Mostrar takes its column names from the same kColumns, so captions and values stay in the same
  // order.
  app::SetGridColumns(qLista_, kColumns);
  edtTotal = new QLineEdit(this);
  edtTotal->setObjectName("edtTotal");
  edtTotal->setReadOnly(true);
  edtTotal->setFocusPolicy(Qt::NoFocus);
  edtTotal->setAlignment(Qt::AlignRight);

  auto* filtros = new QHBoxLayout;
  filtros->addWidget(edtPedido);
  filtros->addWidget(edtIni);
  filtros->addWidget(new QLabel("a", this));
  filtros->addWidget(edtFim);
  filtros->addStretch(1);
  filtros->addWidget(btnImprimir);
  filtros->addWidget(btnCancelar);
  filtros->addWidget(btnPesquisar);
  auto* total = new QHBoxLayout;
  total->addStretch(1);
  total->addWidget(new QLabel("R$ TOTAL AUTORIZADOS:", this));
  total->addWidget(edtTotal);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filtros);
  // The stretch of 1 gives the grid the height left over by the filter row and the total.
  layout->addWidget(dbgItem, 1);
  layout->addLayout(total);

  Bind();
  // The window starts from what the list object already holds, not from empty widgets.
  Mostrar();
}

void TFrm_Lista_Vendas::Bind() {
  // One command with its key and its button, so that both ways run the same function.
  struct MenuItem {
    const char* text;
    Qt::Key key;
    QPushButton* button;
    std::function<void()> command;
  };
  const MenuItem items[] = {
      {"Imprimir", Qt::Key_F2, btnImprimir, [this] { lista_.btnImprimirClick(); }},
      {"Cancelar", Qt::Key_F4, btnCancelar, [this] { lista_.btnCancelarClick(); }},
      {"Pesquisar", Qt::Key_F5, btnPesquisar, [this] { lista_.btnPesquisarClick(); }},
  };
  // Commands connected through the binding run between these two functions: the fields are read
  // before and the screen is shown after.
  binding_.Sync([this] { return LerCampos(); }, [this] { Mostrar(); });
  for (const MenuItem& item : items) {
    auto* action = new QAction(item.text, this);
    action->setShortcut(QKeySequence(item.key));
    // A shortcut works only when its action belongs to a widget. Added to the window, it answers
    // whichever of the window's fields has the focus.
    addAction(action);
    binding_.On(action, &QAction::triggered, item.command);
    binding_.On(item.button, &QPushButton::clicked, item.command);
  }
  auto* fechar = new QAction("Fechar Lista", this);
  fechar->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(fechar);
  binding_.On(fechar, &QAction::triggered, [this] { reject(); });
  // The actions added above also become the window's context menu, under their own texts.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  binding_.MoveOnEnter({edtPedido, edtIni, edtFim});
  // The arrows move the grid's selection from the filter fields, where the focus is.
  for (QLineEdit* filtro : {edtPedido, edtIni, edtFim}) {
    binding_.OnKey(filtro, Qt::Key_Up, [this] { lista_.MoverLinha(-1); });
    // The move is made in the list object, which has read the current row just before, and Mostrar
    // then selects the new row, so the focus never leaves the field.
    binding_.OnKey(filtro, Qt::Key_Down, [this] { lista_.MoverLinha(1); });
  }
}

bool TFrm_Lista_Vendas::LerCampos() {
  lista_.edtPedido = edtPedido->text().toStdString();
  lista_.edtIni = edtIni->text().toStdString();
  lista_.edtFim = edtFim->text().toStdString();
  // With no current row the index is invalid and its row is -1; it becomes an empty linha, since a
  // cast to size_t would turn it into a huge row number.
  const int row = dbgItem->currentIndex().row();
  lista_.linha = row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row)) : std::nullopt;
  // Nothing is refused here: the texts go over as typed, and a bad number such as "2X" is answered
  // by the search.
  return true;
}

void TFrm_Lista_Vendas::Mostrar() {
  const std::vector<std::string> columns = app::GridColumnNames(kColumns);
  // Before the first search the list has no columns yet: the grid shows its own, empty.
  const db::ResultSet& vendas = lista_.qLista();
  qLista_.SetResult(vendas.Select(columns));
  // Done after the new result is in the model, because the row number refers to that result.
  // selectRow also makes the row current, which is what LerCampos reads next time.
  if (lista_.linha) dbgItem->selectRow(static_cast<int>(*lista_.linha));
  edtTotal->setText(QString::fromStdString(util::FormatMoneyBR(lista_.edtTotal(), 2)));
  edtPedido->setText(QString::fromStdString(lista_.edtPedido));
  edtIni->setText(QString::fromStdString(lista_.edtIni));
  edtFim->setText(QString::fromStdString(lista_.edtFim));
}
