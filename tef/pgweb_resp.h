#pragma once
// The response of a PayGo Web transaction: its content lines are the result items the
// library gave (item code, sub-item 0, the value escaped), plus the internal 899 items, and
// ConteudoToProperty derives the typed fields from them.
#include "tef/tef_resp.h"

class TZOViTEFRespPayGoWeb : public TZOViTEFResp {
 public:
  // Walks the lines in their sorted order (amount, network, NSU, card data...), then builds
  // both receipt copies by the print mode, the installments, the approval and the operator's
  // message. Only an item 0 (the final return code) that reads exactly 0 is an approval: a
  // response without one, as when the library was never reached, is a failure; so is one
  // with an amount a payment cannot have (negative, beyond range, no number) or installments
  // that do not pay its total, whose message names the fault.
  void ConteudoToProperty() override;

 private:
  void MontarComprovantes();
  // False, with no list, when the installments do not each pay something and the total together.
  bool MontarParcelas();
};
