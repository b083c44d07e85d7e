#pragma once
// The payments screen ("Formas de Pagamento"): the shop's methods as a list of lines to
// tick, the totals, the promotional discount with its detail, the client's password and
// the help line. Its rules live in app::PaymentScreen; keys F1, F2, F3, F10 and Esc.
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/core/common/error_log.h"
#include "app/core/finish/payment_dialog.h"
#include "app/core/finish/payment_screen.h"
#include "app/ui/common/form_binding.h"
#include "app/ui/common/modal_dialog.h"

class TFrm_Cad_Pagamentos_PDV : public QDialog {
 public:
  TFrm_Cad_Pagamentos_PDV(app::PaymentScreen& tela, ErrorLog& errorLog, QWidget* parent = nullptr);

  QListWidget* clbPagamentos;
  QLineEdit* edtTotal;
  QLineEdit* edtTotal_Pagamentos;
  QLineEdit* edtPago;
  QLineEdit* edtTroco;
  QWidget* pnlDesconto;
  QLineEdit* edtVlr_Desconto;
  QPlainTextEdit* memItens_Desconto;
  QWidget* pnlSenhaCliente;
  QLineEdit* edtSenhaCliente;
  QLabel* lblAjuda;

  // Esc and the dialog's own rejection go back to the sale.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Show();

  app::PaymentScreen& tela_;
  app::FormBinding binding_;
};

namespace app {

// The payments screen shown modally over the sale screen.
using QtPaymentDialog = QtModalDialog<PaymentDialog, TFrm_Cad_Pagamentos_PDV, PaymentScreen>;

}  // namespace app
