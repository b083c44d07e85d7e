#pragma once
// The payments screen as the end of a sale opens it: shown modally over its presenter
// until it closes.
namespace app {

class PaymentScreen;

class PaymentDialog {
 public:
  virtual ~PaymentDialog() = default;
  virtual void Executar(PaymentScreen& tela) = 0;
};

}  // namespace app
