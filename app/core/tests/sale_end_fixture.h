#pragma once
// The end of a sale on a real shop database (demo data plus the sale fixture): the sale
// screen with its F2, a payments screen answered by a script, a ticket printer that keeps
// what it was given, an NFC-e issuer that answers a chosen outcome and a TEF that answers
// chosen results. The clock is pinned.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/finish/payment_dialog.h"
#include "app/core/finish/payment_screen.h"
#include "app/core/finish/sale_finisher.h"
#include "app/core/finish/tef_terminal.h"
#include "app/core/finish/ticket.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/sale/sale_items.h"
#include "sale_screen_fixture.h"
#include "testsupport/fake_timing.h"
#include "util/datetime.h"

class ScriptedPayments : public app::PaymentDialog {
 public:
  void Executar(app::PaymentScreen& tela) override {
    ++runs;
    shown = tela.clbPagamentos;
    if (script) script(tela);
  }
  std::function<void(app::PaymentScreen&)> script;
  std::vector<std::string> shown;
  int runs = 0;
};

class KeptTickets : public app::TicketPrinter {
 public:
  void Imprimir(const app::TicketData& ticket) override { printed.push_back(ticket); }
  std::vector<app::TicketData> printed;
};

class ChosenNfce : public app::NfceIssuer {
 public:
  void LerConfiguracaoNFCe() override { ++settingsReads; }
  app::NfceResult emitir_NFCe(bool imprimir, const app::NfceSale& venda) override {
    prints.push_back(imprimir);
    sales.push_back(venda);
    return {result, 57, "35260111222333000181650010000000571000000011"};
  }
  void ResolverPendentes() override {}
  app::NfceOutcome result = app::NfceOutcome::Authorised;
  std::vector<bool> prints;
  std::vector<app::NfceSale> sales;
  int settingsReads = 0;
};

class ChosenTef : public app::TefTerminal {
 public:
  // The outcome chosen next (approved when none is), the value asked as the value charged.
  app::TefResult AdicionarPagamento(const app::TefPaymentRequest& pagamento) override {
    payments.push_back(pagamento);
    app::TefResult result{app::TefOutcome::Approved, pagamento.valor, "000123", "DEMO", "VISA", "A0123"};
    if (!results.empty()) {
      result.outcome = results.front();
      results.pop_front();
    }
    return result;
  }
  std::string ObterCPF() override { return cpf; }
  std::deque<app::TefOutcome> results;
  std::vector<app::TefPaymentRequest> payments;
  std::string cpf;
};

// An item row straight into the open sale of `screen` (the insertion has tests of its own).
inline void AddSaleItem(db::Connection& connection, SaleScreen& screen, int proId, const char* price, double quantity) {
  InserirItem(connection, {screen.venda.cupId, screen.venda.cupPedido, proId, util::Currency::Parse(price), quantity});
  screen.calcular_total();
}

// The stock of product `proId` as the database holds it.
inline double StockOf(db::Connection& connection, int proId) {
  return connection.Execute("SELECT pro_qtd_estoque FROM produto WHERE pro_id = ?", {proId})(0, "PRO_QTD_ESTOQUE")
      .AsDouble();
}

class SaleEndFixture : public SaleScreenFixture {
 protected:
  SaleEndFixture() {
    util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2026, 1, 31, 10, 30)));
    screen.iniciar_venda();
  }
  ~SaleEndFixture() override { util::SetClock(nullptr); }

  void AddItem(int proId, const char* price, double quantity) {
    AddSaleItem(connection, screen, proId, price, quantity);
  }
  void SetConfig(const std::string& column, const std::string& value) {
    connection.Execute("UPDATE configuracao_2 SET " + column + " = ?", {value});
  }

  // The payments screen's line of `method`.
  static std::size_t Line(const app::PaymentScreen& tela, const std::string& method) {
    for (std::size_t i = 0; i < tela.clbPagamentos.size(); ++i) {
      if (tela.clbPagamentos[i] == method) return i;
    }
    ADD_FAILURE() << "no line " << method;
    return 0;
  }
  // Ticks `method` answering the value box with `value` (and the installments box with
  // `installments` when the method asks it).
  void Tick(app::PaymentScreen& tela, const std::string& method, const std::string& value,
            std::optional<std::string> installments = std::nullopt) {
    prompter.inputs.push_back(value);
    if (installments) prompter.inputs.push_back(*installments);
    tela.clbPagamentosClickCheck(Line(tela, method), true);
  }

  // The payments screen pays with `method` and the value typed, then F2.
  void PayWith(const std::string& method, const std::string& value,
               std::optional<std::string> installments = std::nullopt) {
    payments.script = [=, this](app::PaymentScreen& tela) {
      Tick(tela, method, value, installments);
      tela.Finalizar1Click();
      EXPECT_TRUE(tela.TakeCloseRequest());
    };
  }
  // The shop's NFC-e settings file (NFCe/NFCe.ini), whose presence the NFC-e's questions ask.
  void WriteNfceSettings(const std::string& text = "[Geral]\n") {
    util::ForceDirectories(shop.File("NFCe"));
    util::WriteFileAtomic(shop.File("NFCe/NFCe.ini"), text);
  }

  db::ResultSet Receivables(int cupPedido) {
    return connection.Execute(
        "SELECT cre_id, cre_pagamento, cre_parcela, cre_vlr_receber, cre_vlr_titulo, cre_status, cre_dta_vencimento, "
        "cre_titulo, cli_id, ven_id, ban_id, bct_id, bct_agencia FROM receber WHERE cup_pedido = ? ORDER BY cre_id",
        {cupPedido});
  }
  db::ResultSet SaleRow(int cupId) {
    return connection.Execute(
        "SELECT cup_status, cli_id, pag_id, cup_dta_cadastro, cup_dta_emissao, cup_tot_mercadoria, cup_tot_desconto, "
        "cup_tot_cupom, cup_tot_recebido, cup_tot_troco FROM nfce WHERE cup_id = ?",
        {cupId});
  }
  double Stock(int proId) { return StockOf(connection, proId); }

  testsupport::ScopedFakeTiming timing;
  ScriptedPayments payments;
  KeptTickets tickets;
  ChosenNfce nfce;
  ChosenTef tef;
  app::SaleFinisher finisher{screen, connection, errorLog, prompter, shop.Path(), {payments, tickets, nfce, tef}};
};

inline util::Currency Money(const char* text) { return util::Currency::Parse(text); }
