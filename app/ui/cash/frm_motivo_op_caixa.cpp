/*
 * Builds the reason box from app::CashReason and hands the typed texts back to it. The presenter's
 * FormCreate comes first, because the reason lists, the initial amount and the enabled states are
 * read from it while the widgets are made. "Confirmar" stores FormClose's answer in fechar_, and
 * the second function given to Sync closes the dialog as accepted when that flag is set;
 * "Cancelar" rejects without asking the presenter.
 */
#include "app/ui/cash/frm_motivo_op_caixa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <utility>

#include "app/ui/common/select_on_enter.h"
#include "app/ui/common/upper_case_edit.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// An editable reason list, forced to upper case, starting without a reason.
QComboBox* NewReason(const char* name, const std::vector<std::string>& motivos, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  // A reason typed by hand stays in the edit field; Enter does not add it to the list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // lineEdit() is null until the combo is editable, so this must follow setEditable(true).
  ForcarMaiusculas(combo->lineEdit());
  for (const std::string& motivo : motivos) combo->addItem(Q(motivo));
  // Adding the first item to an empty combo makes it current, so the selection and the text are
  // cleared after the items are in.
  combo->setCurrentIndex(-1);
  combo->setEditText(QString());
  return combo;
}

}  // namespace

TFrm_Motivo_Op_Caixa::TFrm_Motivo_Op_Caixa(app::CashReason& tela, ErrorLog& errorLog, QWidget* parent)
    : QDialog(parent), tela_(tela), binding_(this, errorLog) {
  setObjectName("Frm_Motivo_Op_Caixa");
  setWindowTitle("Motivo da Operação");
  setMinimumSize(422, 122);
  // Must stay ahead of the widgets: the lists and the amount below are copied once, here in the
  // constructor, and are not refreshed later.
  binding_.Run([this] { tela_.FormCreate(); });

  cbxAbertura = NewReason("cbxAbertura", tela_.motivosAbertura, this);
  cbxAbertura->setEnabled(tela_.AberturaHabilitada());
  edtValor_Inicial = new QLineEdit(Q(tela_.edtValor_Inicial), this);
  edtValor_Inicial->setObjectName("edtValor_Inicial");
  edtValor_Inicial->setAlignment(Qt::AlignRight);
  // Digits, "." and one decimal ",": an amount as the other money fields take it.
  edtValor_Inicial->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9.]{0,15}(,[0-9]{0,4})?"), edtValor_Inicial));
  edtValor_Inicial->setEnabled(tela_.AberturaHabilitada());
  SelecionarAoEntrar(edtValor_Inicial);
  cbxFechamento = NewReason("cbxFechamento", tela_.motivosFechamento, this);
  cbxFechamento->setEnabled(tela_.FechamentoHabilitado());
  btnConfirmar = new QPushButton("Confirmar", this);
  btnConfirmar->setObjectName("btnConfirmar");
  btnCancelar = new QPushButton("Cancelar", this);
  btnCancelar->setObjectName("btnCancelar");

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Motivo Abertura", this), 0, 0);
  layout->addWidget(new QLabel("Valor Inicial", this), 0, 1);
  layout->addWidget(cbxAbertura, 1, 0);
  layout->addWidget(edtValor_Inicial, 1, 1);
  layout->addWidget(new QLabel("Motivo Fechamento", this), 2, 0);
  layout->addWidget(cbxFechamento, 3, 0);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnConfirmar);
  botoes->addWidget(btnCancelar);
  layout->addLayout(botoes, 3, 1);
  layout->setColumnStretch(0, 1);
  setTabOrder(cbxAbertura, edtValor_Inicial);
  setTabOrder(edtValor_Inicial, cbxFechamento);
  setTabOrder(cbxFechamento, btnConfirmar);
  setTabOrder(btnConfirmar, btnCancelar);

  binding_.Sync(
      [this] {
        tela_.cbxAbertura = cbxAbertura->currentText().toStdString();
        tela_.cbxFechamento = cbxFechamento->currentText().toStdString();
        tela_.edtValor_Inicial = edtValor_Inicial->text().toStdString();
        return true;
      },
      [this] {
        // The exchange resets the flag as it is read, so one confirmation closes the dialog once
        // and a refused one leaves it open.
        if (std::exchange(fechar_, false)) done(Accepted);
      });
  binding_.MoveOnEnter({cbxAbertura, edtValor_Inicial, cbxFechamento});
  // Only records the answer; the closing itself happens in the second Sync function above.
  binding_.On(btnConfirmar, &QPushButton::clicked, [this] { fechar_ = tela_.FormClose(); });
  QObject::connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  (tela_.AberturaHabilitada() ? cbxAbertura : cbxFechamento)->setFocus();
}
