/*
 * Shows the cash movements on one tab and the payment count on the other, both drawn from
 * app::CashCount. The constructor builds the widgets, connects them to the presenter's handlers
 * and runs FormCreate last. The only field copied back through Sync is the reprint date; ticks and
 * selected rows are passed as arguments of the handlers. Show redraws the lists from the
 * presenter's vectors, so a widget's row number is also the index into the matching vector, and
 * both sides must keep the same order.
 */
#include "app/ui/cash/frm_movimento_caixa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/common/whole_items.h"
#include "util/number_format.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
// Two decimals after a comma, so twelve and a half reads "12,50".
QString Amount(util::Currency value) { return Q(value.ToString(2, ',')); }

// Keeps the calendar day only; the time of day is dropped.
QDate ToQDate(util::DateTime data) {
  const util::DateParts parts = data.Decode();
  return QDate(parts.year, parts.month, parts.day);
}

util::DateTime FromQDate(const QDate& date) { return util::DateTime::Encode(date.year(), date.month(), date.day()); }

QPushButton* NewButton(const char* name, const char* text, const char* hint, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  // Push buttons in a QDialog are auto-default, so Enter elsewhere in the form could press one.
  // Turning it off matters here because Enter on lbxPgtos has its own action.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TFrm_Movimento_Caixa::TFrm_Movimento_Caixa(app::CashCount& tela, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), tela_(tela), binding_(this, errorLog) {
  setObjectName("Frm_Movimento_Caixa");
  setWindowTitle("Movimentos do Caixa");
  resize(779, 466);

  pgcMovimento = new QTabWidget(this);
  pgcMovimento->setObjectName("pgcMovimento");
  auto* movimento = new QWidget(pgcMovimento);
  edtDta_Reimpressao = new QDateEdit(movimento);
  edtDta_Reimpressao->setObjectName("edtDta_Reimpressao");
  edtDta_Reimpressao->setCalendarPopup(true);
  edtDta_Reimpressao->setDisplayFormat("dd/MM/yyyy");
  btnAtualizar = NewButton("btnAtualizar", "ATUALIZAR", "ATUALIZAR", movimento);
  // Starts without rows; Show sets their number. The four columns must match the headings below
  // and the cells array in Show.
  dbgMovimento = new QTableWidget(0, 4, movimento);
  dbgMovimento->setObjectName("dbgMovimento");
  dbgMovimento->setHorizontalHeaderLabels({"Data", "Descrição", "Suprimento", "Sangria"});
  dbgMovimento->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgMovimento->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgMovimento->verticalHeader()->hide();
  dbgMovimento->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  auto* data = new QHBoxLayout;
  data->addWidget(new QLabel("Reimprimir", movimento));
  data->addWidget(edtDta_Reimpressao);
  data->addWidget(btnAtualizar);
  data->addStretch();
  auto* movimentoLayout = new QVBoxLayout(movimento);
  movimentoLayout->addLayout(data);
  movimentoLayout->addWidget(dbgMovimento, 1);
  pgcMovimento->addTab(movimento, "MOVIMENTO DO CAIXA");

  auto* pagamentos = new QWidget(pgcMovimento);
  clbPagamentos = new QListWidget(pagamentos);
  clbPagamentos->setObjectName("clbPagamentos");
  clbPagamentos->setStyleSheet("QListWidget::item { min-height: 32px; }");
  lbxPgtos = new QListWidget(pagamentos);
  lbxPgtos->setObjectName("lbxPgtos");
  btnImpressao = NewButton("btnImpressao", "IMPRESSAO", "IMPRESSAO", pagamentos);
  btnExcluir = NewButton("btnExcluir", "APAGAR", "APAGAR REGISTRO", pagamentos);
  auto* lado = new QVBoxLayout;
  lado->addWidget(btnImpressao);
  lado->addWidget(btnExcluir);
  lado->addStretch();
  auto* pagamentosLayout = new QHBoxLayout(pagamentos);
  pagamentosLayout->addWidget(clbPagamentos, 1);
  pagamentosLayout->addWidget(lbxPgtos, 1);
  pagamentosLayout->addLayout(lado);
  pgcMovimento->addTab(pagamentos, "Contagem Pagamentos");

  btnFechar = NewButton("btnFechar", "ESC", "FECHAR TELA", this);
  auto* barra = new QVBoxLayout;
  barra->addWidget(btnFechar);
  barra->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(pgcMovimento, 1);
  layout->addLayout(barra);

  // The first function takes the chosen date to the presenter, the second redraws the form from
  // it.
  binding_.Sync(
      [this] {
        tela_.edtDta_Reimpressao = FromQDate(edtDta_Reimpressao->date());
        return true;
      },
      [this] { Show(); });
  binding_.OnPress(btnAtualizar, [this] { tela_.btnAtualizarClick(); });
  binding_.OnPress(btnImpressao, [this] { tela_.btnImpressaoClick(); });
  // Without a selected line the handler receives an empty optional, not a row number.
  binding_.OnPress(btnExcluir, [this] { tela_.btnExcluirClick(LinhaSelecionada()); });
  // Double click and Enter share this action. It goes by the list's current row, which a double
  // click has already moved to the item clicked.
  const auto corrigir = [this] { tela_.lbxPgtosDblClick(LinhaSelecionada()); };
  binding_.On(lbxPgtos, &QListWidget::itemDoubleClicked, corrigir);
  binding_.OnEnterKey(lbxPgtos, corrigir);
  QObject::connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  // itemChanged fires for a change of text, flags or colour as well as for a tick, which is why
  // Show blocks the list's signals while it fills it.
  QObject::connect(clbPagamentos, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Row and state are copied out before the presenter is called, since Show's clear() deletes
    // the items and the pointer would then dangle.
    const auto linha = static_cast<std::size_t>(clbPagamentos->row(item));
    const bool marcado = item->checkState() == Qt::Checked;
    binding_.Run([this, linha, marcado] { tela_.clbPagamentosClickCheck(linha, marcado); });
  });

  // Last, because Show uses the widgets and needs them all to exist.
  binding_.Run([this] { tela_.FormCreate(); });
}

// The current line of lbxPgtos as an index into the presenter's list; Qt's -1 for no current row
// becomes nullopt.
std::optional<std::size_t> TFrm_Movimento_Caixa::LinhaSelecionada() const {
  const int linha = lbxPgtos->currentRow();
  if (linha < 0) return std::nullopt;
  return static_cast<std::size_t>(linha);
}

void TFrm_Movimento_Caixa::Show() {
  edtDta_Reimpressao->setDate(ToQDate(tela_.edtDta_Reimpressao));
  // Surplus rows are dropped here; in the rows that stay, setItem below deletes the old cell and
  // takes ownership of the new one.
  dbgMovimento->setRowCount(static_cast<int>(tela_.qCaixa_Grid.size()));
  for (int row = 0; row < dbgMovimento->rowCount(); ++row) {
    const app::CashMovement& movimento = tela_.qCaixa_Grid[static_cast<std::size_t>(row)];
    const QString cells[] = {Q(util::FormatDateTimeBR(movimento.dtaMovimento)), Q(movimento.descricao),
                             Amount(movimento.vlrEntrada), Amount(movimento.vlrSaida)};
    for (int column = 0; column < 4; ++column) {
      auto* cell = new QTableWidgetItem(cells[column]);
      // Columns 2 and 3 hold the amounts, lined up at the right.
      if (column >= 2) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      dbgMovimento->setItem(row, column, cell);
    }
  }
  {
    // Without the blocker each setCheckState and setForeground below would reach
    // clbPagamentosClickCheck as if the operator had ticked the item. The enclosing braces end the
    // block once this list is filled.
    const QSignalBlocker blocker(clbPagamentos);
    // Read before clear(), which resets the current row.
    const int atual = clbPagamentos->currentRow();
    clbPagamentos->clear();
    for (const app::CountItem& metodo : tela_.clbPagamentos) {
      // Giving the list as parent appends the item to it and makes the list its owner.
      auto* item = new QListWidgetItem(Q(metodo.descricao), clbPagamentos);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(metodo.marcado ? Qt::Checked : Qt::Unchecked);
      item->setForeground(metodo.marcado ? QColor(Qt::red) : palette().color(QPalette::Text));
    }
    // The row is restored only if it still exists: with row 3 current and three items left, no row
    // is made current.
    if (atual >= 0 && atual < clbPagamentos->count()) clbPagamentos->setCurrentRow(atual);
  }
  // A row asked for by the presenter wins over the operator's current one: with row 2 current and
  // a request for 0, row 0 is selected. The current row has to be read before the clear() below.
  const std::optional<std::size_t> pedida = tela_.TakeSelectRequest();
  const int selecionada = pedida ? static_cast<int>(*pedida) : lbxPgtos->currentRow();
  lbxPgtos->clear();
  for (const app::DeclaredLine& linha : tela_.lbxPgtos) {
    lbxPgtos->addItem(Q(linha.descricao) + "  " + Amount(linha.valor));
  }
  // After the last of three lines is removed, selecionada is 2 and the count is 2, so nothing is
  // selected and LinhaSelecionada returns nullopt until a line is chosen.
  if (selecionada >= 0 && selecionada < lbxPgtos->count()) lbxPgtos->setCurrentRow(selecionada);
  // A method's name may take its column's 40 characters; a declared amount follows it.
  app::WidenToItems(*clbPagamentos);
  app::WidenToItems(*lbxPgtos);
}
