#pragma once
// F2 on the sale screen ("Fechar Venda"): fixes the sale row's totals, runs the payments
// screen, asks "Imprimir Cupom?", issues the NFC-e or the non-fiscal ticket, and, when the
// sale is done, posts its stock and starts the next sale. It also wires the buyer-document
// question into the sale screen. The sale row, its receivables and its payment method are
// written in one transaction when the payments screen closes paid; an NFC-e that is not
// authorised leaves the sale open, its approved card payments kept for the next F2; a
// denied one ends the sale, whose row keeps the denial. A paid sale stays noted
// (PaidSaleJournal) until its NFC-e was issued or its ticket printed or declined.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/finish/buyer_document.h"
#include "app/core/finish/payment_dialog.h"
#include "app/core/finish/payment_screen.h"
#include "app/core/finish/receivables.h"
#include "app/core/finish/tef_terminal.h"
#include "app/core/finish/ticket.h"
#include "app/core/finish/unfinished_sales.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

class SaleScreen;

namespace app {

// The forms and devices the end of a sale goes through.
struct SaleEnd {
  PaymentDialog& payments;
  TicketPrinter& ticket;
  NfceIssuer& nfce;
  TefTerminal& tef;
};

// Tells the operator the outcome of a sale's NFC-e as F2 does: "NFCe Gerada - N" into
// `historico` when authorised, the denial, or "Falha ao Emitir NFCe!" when it was not
// authorised or its answer is unknown (nothing issued: false; the sale's document is
// still to be issued).
bool AnunciarNFCe(const std::optional<NfceResult>& nfce, Prompter& prompter, std::vector<std::string>& historico);

class SaleFinisher {
 public:
  SaleFinisher(SaleScreen& screen, db::Connection& connection, ErrorLog& errorLog, Prompter& prompter,
               std::string shopFolder, SaleEnd end);

  void btnF2Click();
  // At start-up, before the first sale: the stock of operator `venId`'s paid sales that a
  // stopped checkout (or a failed posting) left pending is posted now, so every paid sale
  // ends with its stock taken out. A failure is reported and left for the next start.
  void PostPendingStock(int venId);
  // Opens the payments screen for the open sale; true when it closed paid.
  bool abrir_pagamentos();
  // "Imprimir Cupom?", then the ticket or the NFC-e; the NFC-e's result when one was issued.
  std::optional<NfceResult> imprimir_documento();
  void imprimir_ticket(bool imprimir);

  BuyerDocument& Buyer() { return buyer_; }
  // The memory trim after a completed sale; the window's own trim in the checkout.
  std::function<void()> limpar_memoria = [] {};

 private:
  std::vector<std::vector<int>> WritePayments(const PaymentScreen& payments);
  std::vector<int> WriteCard(const PaymentEntry& entry, const PaymentMethod& method);
  ReceivableContext ReceivableContextNow() const;
  void Report(const char* userText, const std::exception& e);

  SaleScreen& screen_;
  db::Connection& connection_;
  ErrorLog& errorLog_;
  Prompter& prompter_;
  std::string shopFolder_;
  SaleEnd end_;
  BuyerDocument buyer_;
  // The last payments screen's figures, which the ticket prints, and what the buyer gave
  // with each method, which the NFC-e declares.
  std::vector<NfcePayment> pagamentos_;
  // The paid sale whose document is still to be issued or printed, noted until it is.
  PaidSaleJournal pagas_;
  util::Currency paid_;
  util::Currency change_;
  util::Currency paymentsTotal_;
};

}  // namespace app
