#pragma once
// The payments screen answered as a cashier takes cash: the total rounded up to the next
// ten typed on the first line (cash, "DINHEIRO", in the demo shop), then F2.
#include "app/core/finish/payment_dialog.h"
#include "app/core/finish/payment_screen.h"
#include "app/core/tests/recording_prompter.h"
#include "util/currency.h"

namespace testsupport {

class CashPayment : public app::PaymentDialog {
 public:
  explicit CashPayment(RecordingPrompter& prompter) : prompter_(prompter) {}
  void Executar(app::PaymentScreen& tela) override {
    const util::Currency ten = util::Currency::FromInt(10);
    const util::Currency given = (tela.edtTotal / ten).Round(0) * ten + ten;
    prompter_.inputs.push_back(given.ToString(2, ','));
    tela.clbPagamentosClickCheck(0, true);
    tela.Finalizar1Click();
  }

 private:
  RecordingPrompter& prompter_;
};

}  // namespace testsupport
