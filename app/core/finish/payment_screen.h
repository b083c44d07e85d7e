#pragma once
// The payments screen without its widgets ("Formas de Pagamento"): the shop's methods as
// a list of lines to tick, the value and installments of each, card payments through the
// TEF, the promotional discount, the client's password and the buyer's document. Every
// amount shown is derived from the registered payments each time one changes, so ticking
// and unticking in any order gives the same figures. Closing with nothing left to pay
// hands the payments to `writePayments`, which writes them in one transaction; when
// it fails the screen stays open and nothing is written. TFrm_Cad_Pagamentos_PDV shows
// this state and forwards its events here.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/common/prompter.h"
#include "app/core/finish/buyer_document.h"
#include "app/core/finish/payment_entry.h"
#include "app/core/finish/payment_methods.h"
#include "app/core/finish/promo_discount.h"
#include "app/core/finish/tef_terminal.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

class SaleScreen;

namespace app {

class PaymentScreen {
 public:
  // Writes every payment not written yet, with the sale row, in one transaction; answers
  // the keys written for each entry (in the order of Entries()). Throws on failure.
  using WritePayments = std::function<std::vector<std::vector<int>>(const PaymentScreen&)>;
  // Writes the receivables of one approved card payment at once; answers their keys.
  using WriteCard = std::function<std::vector<int>(const PaymentEntry&, const PaymentMethod&)>;

  PaymentScreen(SaleScreen& screen, BuyerDocument& buyer, db::Connection& connection, Prompter& prompter,
                TefTerminal& tef);

  // Lists `methods`, one line each, due = the sale screen's total; the card payments
  // already approved for this sale come back as paid.
  void Load(std::vector<PaymentMethod> methods, const std::vector<PaymentEntry>& approvedCards);

  // The operator ticks (asks the value and installments, runs a card through the TEF)
  // or unticks (drops the line's payment; an approved card stays) line `line`.
  void clbPagamentosClickCheck(std::size_t line, bool tick);
  void Help1Click();           // F1: the help line
  void Finalizar1Click();      // F2: closes when nothing is left to pay, else says what is missing
  void PedirCPFCNPJ1Click();   // F3: the buyer's document, and an NFC-e
  void SenhaCliente1Click();   // F10: the client's password field
  void edtSenhaClienteExit();  // the client named by the password typed
  void VoltarTela1Click();     // Esc: back to the sale, nothing written
  // Every close (also the window's): true when the screen may close. With nothing left
  // to pay it writes the payments first.
  bool FormClose();

  // What the screen shows.
  std::string numeroNota;  // the sale's id
  bool pagamentoOK = false;
  bool aVoltar = false;
  std::vector<std::string> clbPagamentos;  // the lines: each method's name in upper case
  std::vector<bool> checked;
  util::Currency edtTotal;             // TOTAL COMPRA: the sale's total less the promotional discount
  util::Currency edtTotal_Pagamentos;  // DIFERENÇA: still due
  util::Currency edtPago;              // VALOR PAGO
  util::Currency edtTroco;             // TROCO
  util::Currency edtVlr_Desconto;      // the promotional discount
  bool discountVisible = false;
  std::vector<std::string> memItens_Desconto;
  bool helpVisible = false;
  bool passwordVisible = false;
  std::string edtSenhaCliente;
  int listHeight = 370;
  int formWidth = 420;

  WritePayments writePayments;
  WriteCard writeCard;

  const std::vector<PaymentMethod>& Methods() const { return methods_; }
  // The registered payments, in the order they were given.
  const std::vector<PaymentEntry>& Entries() const { return entries_; }
  // The approved card payments, for a later run of the screen for the same sale.
  std::vector<PaymentEntry> Cards() const;
  // Whether the last event asks to focus the password field / to close; cleared by the call.
  bool TakeFocusRequest();
  bool TakeCloseRequest();

 private:
  void Tick(std::size_t line);
  void Untick(std::size_t line);
  // Runs the card payment of `entry` (Iniciar_TEF) and registers it when approved.
  void PayByCard(PaymentEntry entry);
  // The card payment of line `line`'s method: debit "2"; credit "1", or with installments
  // "3" financed by the shop and "4" by the card's issuer; the TEF's record of its outcome.
  TefResult Iniciar_TEF(std::size_t line, util::Currency aVlr_Pag, int aQtd_Pag);
  void finalizar_VendaTEF();
  // The figures, from the registered payments.
  void Recompute();
  const PromoDiscount& Promo();
  // The promotional discount in force when the given line is chosen too.
  util::Currency DiscountWith(std::optional<std::size_t> line);
  util::Currency DueWith(std::optional<std::size_t> line);
  void RestoreCheck(std::size_t line);

  SaleScreen& screen_;
  BuyerDocument& buyer_;
  db::Connection& connection_;
  Prompter& prompter_;
  TefTerminal& tef_;
  std::vector<PaymentMethod> methods_;
  std::vector<PaymentEntry> entries_;
  std::optional<PromoDiscount> promo_;
  util::Currency saleTotal_;
  bool zeroReturn_ = false;
  bool written_ = false;
  bool focusPassword_ = false;
  bool close_ = false;
};

}  // namespace app
