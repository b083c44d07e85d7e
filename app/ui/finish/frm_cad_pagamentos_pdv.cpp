/*
 * Builds the payments dialog and keeps it in step with tela_, which holds the state and the rules.
 * Keys, ticks and leaving the password field reach tela_ through binding_, and Show copies tela_'s
 * fields back into the widgets. Closing takes the same path: reject only asks tela_ to go back,
 * and the dialog ends when Show finds a close request. The list's lines are read once, in the
 * constructor, so tela_ must be loaded before the form is built.
 */
#include "app/ui/finish/frm_cad_pagamentos_pdv.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/common/upper_case_edit.h"
#include "app/ui/common/whole_items.h"
#include "util/number_format.h"

namespace {

// The # selectors match object names, so renaming a widget with setObjectName without changing it
// here silently drops its style.
const char* const kStyle = R"(
#Frm_Cad_Pagamentos_PDV { background: #0b3d66; }
#Frm_Cad_Pagamentos_PDV QLabel { color: white; font-weight: bold; }
#clbPagamentos { font-size: 18px; }
#Frm_Cad_Pagamentos_PDV QLineEdit { font-size: 20px; min-height: 34px; }
#edtTotal, #edtTotal_Pagamentos { font-weight: bold; color: #0b3d66; }
#lblAjuda { color: #ffd84d; }
)";

// Amounts are shown and not typed: read-only stops edits, and NoFocus keeps Tab and clicks from
// taking the keyboard away from the list and the password.
QLineEdit* NewAmount(const char* name, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAlignment(Qt::AlignRight);
  return field;
}

QString Money(util::Currency value) { return QString::fromStdString(util::FormatMoneyBR(value, 2)); }

}  // namespace

TFrm_Cad_Pagamentos_PDV::TFrm_Cad_Pagamentos_PDV(app::PaymentScreen& tela, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), tela_(tela), binding_(this, errorLog) {
  setObjectName("Frm_Cad_Pagamentos_PDV");
  setWindowTitle("Formas de Pagamento");
  setStyleSheet(kStyle);

  clbPagamentos = new QListWidget(this);
  clbPagamentos->setObjectName("clbPagamentos");
  edtTotal = NewAmount("edtTotal", this);
  edtTotal_Pagamentos = NewAmount("edtTotal_Pagamentos", this);
  edtPago = NewAmount("edtPago", this);
  edtTroco = NewAmount("edtTroco", this);

  pnlDesconto = new QWidget(this);
  edtVlr_Desconto = NewAmount("edtVlr_Desconto", pnlDesconto);
  memItens_Desconto = new QPlainTextEdit(pnlDesconto);
  memItens_Desconto->setObjectName("memItens_Desconto");
  memItens_Desconto->setReadOnly(true);
  memItens_Desconto->setFocusPolicy(Qt::NoFocus);
  auto* discountLayout = new QVBoxLayout(pnlDesconto);
  discountLayout->addWidget(new QLabel("DESCONTO", pnlDesconto));
  discountLayout->addWidget(edtVlr_Desconto);
  discountLayout->addWidget(memItens_Desconto, 1);

  pnlSenhaCliente = new QWidget(this);
  edtSenhaCliente = new QLineEdit(pnlSenhaCliente);
  edtSenhaCliente->setObjectName("edtSenhaCliente");
  edtSenhaCliente->setEchoMode(QLineEdit::Password);
  // The password is upper-cased as it is typed, so what reaches tela_ is already in capitals.
  ForcarMaiusculas(edtSenhaCliente);
  auto* passwordLayout = new QHBoxLayout(pnlSenhaCliente);
  passwordLayout->addWidget(new QLabel("SENHA CLIENTE", pnlSenhaCliente));
  passwordLayout->addWidget(edtSenhaCliente);

  lblAjuda = new QLabel("F2 - IGNORAR CPF/CNPJ    F3 - CPF/CNPJ    F10 - SENHA CLIENTE", this);
  lblAjuda->setObjectName("lblAjuda");

  auto* totals = new QFormLayout;
  // Captions go above their fields, which keeps this column narrow beside the discount panel.
  totals->setRowWrapPolicy(QFormLayout::WrapAllRows);
  totals->addRow("TOTAL COMPRA", edtTotal);
  totals->addRow("DIFERENÇA", edtTotal_Pagamentos);
  totals->addRow("VALOR PAGO", edtPago);
  totals->addRow("TROCO", edtTroco);
  auto* left = new QVBoxLayout;
  left->addWidget(clbPagamentos);
  left->addWidget(pnlSenhaCliente);
  left->addLayout(totals);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addWidget(pnlDesconto, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addWidget(lblAjuda);

  // One row for each shortcut: the text names the action in the context menu, and the command is
  // the tela_ method it runs.
  struct Key {
    const char* text;
    QKeySequence key;
    std::function<void()> command;
  };
  const Key keys[] = {
      {"Help", QKeySequence(Qt::Key_F1), [this] { tela_.Help1Click(); }},
      {"Finalizar", QKeySequence(Qt::Key_F2), [this] { tela_.Finalizar1Click(); }},
      {"Pedir CPF/CNPJ", QKeySequence(Qt::Key_F3), [this] { tela_.PedirCPFCNPJ1Click(); }},
      {"Senha Cliente", QKeySequence(Qt::Key_F10), [this] { tela_.SenhaCliente1Click(); }},
      {"Voltar Tela", QKeySequence(Qt::Key_Escape), [this] { tela_.VoltarTela1Click(); }},
  };
  for (const Key& key : keys) {
    auto* action = new QAction(key.text, this);
    action->setShortcut(key.key);
    // A shortcut works only once its action belongs to a widget, here the form itself.
    addAction(action);
    binding_.On(action, &QAction::triggered, key.command);
  }
  // A right click on the form lists the actions added above.
  setContextMenuPolicy(Qt::ActionsContextMenu);

  // Two directions of copying: the first lambda takes the typed password into tela_, and the
  // second redraws the form from tela_. The password is the one text the operator types here, so
  // it is the one field copied inwards.
  binding_.Sync(
      [this] {
        tela_.edtSenhaCliente = edtSenhaCliente->text().toStdString();
        return true;
      },
      [this] { Show(); });
  binding_.OnExit(edtSenhaCliente, [this] { tela_.edtSenhaClienteExit(); });
  binding_.MoveOnEnter({clbPagamentos});
  QObject::connect(clbPagamentos, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Row and tick are read now and captured by value, so the command gets them as they were when
    // the item changed.
    const auto linha = static_cast<std::size_t>(clbPagamentos->row(item));
    const bool marcada = item->checkState() == Qt::Checked;
    binding_.Run([this, linha, marcada] { tela_.clbPagamentosClickCheck(linha, marcada); });
  });

  for (const std::string& linha : tela_.clbPagamentos) {
    auto* item = new QListWidgetItem(QString::fromStdString(linha), clbPagamentos);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  }
  app::WidenToItems(*clbPagamentos);  // a method's name may take its column's 40 characters
  // Gives the arrow keys and the space bar a line to start from; an empty list has no row 0 to
  // select.
  if (clbPagamentos->count() > 0) clbPagamentos->setCurrentRow(0);
  Show();
}

void TFrm_Cad_Pagamentos_PDV::Show() {
  {
    // setCheckState emits itemChanged, which would send each redrawn tick back to tela_ as if the
    // operator had clicked it. The inner scope ends the blocking as soon as the ticks are set.
    const QSignalBlocker blocker(clbPagamentos);
    for (int row = 0; row < clbPagamentos->count(); ++row) {
      const auto index = static_cast<std::size_t>(row);
      // A line with no entry in tela_.checked counts as unticked: with three lines and two
      // entries, row 2 fails the size test and the vector is not read past its end.
      const bool marcada = index < tela_.checked.size() && tela_.checked[index];
      clbPagamentos->item(row)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    }
  }
  clbPagamentos->setFixedHeight(tela_.listHeight);
  edtTotal->setText(Money(tela_.edtTotal));
  edtTotal_Pagamentos->setText(Money(tela_.edtTotal_Pagamentos));
  edtPago->setText(Money(tela_.edtPago));
  edtTroco->setText(Money(tela_.edtTroco));
  edtVlr_Desconto->setText(Money(tela_.edtVlr_Desconto));
  QStringList memo;
  for (const std::string& line : tela_.memItens_Desconto) memo << QString::fromStdString(line);
  memItens_Desconto->setPlainText(memo.join('\n'));
  pnlDesconto->setVisible(tela_.discountVisible);
  pnlSenhaCliente->setVisible(tela_.passwordVisible);
  lblAjuda->setVisible(tela_.helpVisible);
  // The width is tela_'s to decide, while the height stays as it is.
  resize(tela_.formWidth, height());
  // Both requests are served last, when the fields and panels already show tela_'s new state.
  if (tela_.TakeFocusRequest()) edtSenhaCliente->setFocus();
  // Uses done and not reject, which is overridden below and would only ask tela_ to go back again.
  // The result tells the caller whether the operator went back (Rejected) or finished (Accepted).
  if (tela_.TakeCloseRequest()) done(tela_.aVoltar ? QDialog::Rejected : QDialog::Accepted);
}

// Does not close the dialog itself: tela_ decides, and a close request it raises is carried out by
// Show.
void TFrm_Cad_Pagamentos_PDV::reject() {
  binding_.Run([this] { tela_.VoltarTela1Click(); });
}

void TFrm_Cad_Pagamentos_PDV::closeEvent(QCloseEvent* event) {
  // Starts false, so the window stays open unless FormClose answers true.
  bool fecha = false;
  binding_.Run([this, &fecha] { fecha = tela_.FormClose(); });
  if (fecha) {
    event->accept();
  } else {
    event->ignore();
  }
}
