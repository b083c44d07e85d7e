#pragma once
// A business day of CAIXA1 on the demo shop for the closing report's tests: its cash
// journal written through the journal's own rows, sales with their receivables, items with
// a discount, removed items and declared counts, each stamped at the moment given. The
// day of 14/03/2026 (RecordDay) has rows on both edges of its window and another
// operator's rows, which the report must leave out.
#include <string>
#include <utility>
#include <vector>

#include "app/core/cash/cash_journal.h"
#include "app/core/cash/declared_counts.h"
#include "cash_fixture.h"

class ClosingDayFixture : public CashFixture {
 protected:
  using Payments = std::vector<std::pair<const char*, const char*>>;

  static constexpr int kCashSale = 7001;

  // A movement of `venId`'s register: an opening, a withdrawal or reinforcement of `valor`,
  // or a closing, carrying the balance as the cash commands do.
  void Movement(util::DateTime at, const std::string& descricao, const char* valor = "0", int venId = 1) {
    app::CashMovement m;
    if (app::FechaCaixa(descricao)) {
      m = app::MovimentoFechamento(venId, at, descricao, saldo_);
    } else if (descricao == app::kSangria || descricao == app::kSuprimento) {
      m = app::MovimentoCaixa(venId, at, descricao, Money(valor), saldo_);
    } else {
      m = app::MovimentoAbertura(venId, at, descricao, Money(valor));
    }
    saldo_ = m.saldoAtual;
    db::Transaction transaction(connection);
    app::GravarMovimento(transaction, m);
    transaction.Commit();
  }

  // A sale of `usuId` opened and emitted at `at`, with one receivable per payment.
  int Sale(util::DateTime at, const char* status, const Payments& payments, int usuId = 1, const char* desconto = "0") {
    const int cupId = nextSale_++;
    util::Currency total;
    for (const auto& [metodo, valor] : payments) {
      total += Money(valor);
      connection.Execute(
          "INSERT INTO receber (cre_id, cup_pedido, ven_id, cre_pagamento, cre_vlr_titulo, cre_vlr_receber) "
          "VALUES (?, ?, ?, ?, ?, ?)",
          {nextReceivable_++, cupId, usuId, metodo, Money(valor), Money(valor)});
    }
    connection.Execute(
        "INSERT INTO nfce (cup_id, cup_pedido, ven_id, usu_id, cup_dta_registro, cup_dta_emissao, cup_status, "
        "cup_tot_mercadoria, cup_tot_desconto, cup_tot_cupom) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {cupId, cupId, usuId, usuId, at, at, status, total + Money(desconto), Money(desconto), total});
    return cupId;
  }

  // An item of sale `cupId` sold at `preco` less `desconto` a unit.
  void DiscountedItem(int cupId, int proId, double quantidade, const char* preco, const char* desconto, double taxa) {
    connection.Execute(
        "INSERT INTO item_nfce (icu_id, cup_id, pro_id, icu_qtd_produto, icu_vlr_produto, icu_vlr_desconto, "
        "icu_per_desconto) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {nextItem_++, cupId, proId, quantidade, Money(preco) - Money(desconto), Money(desconto), taxa});
  }

  // An item removed from a sale by `venId` at `at`.
  void Removed(util::DateTime at, int proId, double quantidade, const char* valor, int venId = 1) {
    connection.Execute(
        "INSERT INTO item_cancelado (ican_descricao, ican_sistema, ican_qtd, ican_vlr, ven_id_cancel, ven_id_liber, "
        "cup_id, icu_id, pro_id, ican_dta_registro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {"ITEM RETIRADO", "VORNPDV", quantidade, Money(valor), venId, 3, kCashSale, 0, proId, at});
  }

  // A declaration of the count at `at`: a counted note ("[...]") is cash (DINHEIRO's).
  void Declare(util::DateTime at, const std::string& descricao, const char* valor) {
    const db::ResultSet method = connection.Execute("SELECT pag_id FROM pagamentos WHERE pag_descricao = ?",
                                                    {descricao.starts_with("[") ? "DINHEIRO" : descricao});
    const util::DateTime agora = util::Now();
    SetNow(at);
    db::Transaction transaction(connection);
    app::gravar_pagamento_caixa(transaction, 1, static_cast<int>(method(0, "PAG_ID").AsInteger()), Money(valor),
                                descricao);
    transaction.Commit();
    SetNow(agora);
  }

  // CAIXA1's day of 14/03/2026, finished at 03:00 of the 15th: opening 100, reinforcement
  // 50, withdrawal 30 (at 02:30 of the 15th), sales of 120 in cash (authorised, 5 off its
  // total and an item with a discount), 80 in cash and 60 on credit, a cancelled sale of
  // 40 and a quote; an item of 3,00 removed three times. Around it: a cash sale of the
  // day before (03:59:59), one of the next day (04:00 of the 15th), and CAIXA2's rows.
  void RecordDay() {
    Movement(At(14, 8), "INICIO DIA", "100");
    Movement(At(14, 9), "SUPRIMENTO", "50");
    Sale(At(14, 10), "Autorizado", {{"DINHEIRO", "120"}}, 1, "5");
    DiscountedItem(kCashSale, 908, 2, "20", "2", 10);
    Sale(At(14, 12), "Cancelado", {{"DEBITO", "40"}});
    Sale(At(14, 13), "Orçamento", {{"DINHEIRO", "999"}});
    Removed(At(14, 15), 902, 3, "3");
    Sale(At(14, 23, 30), "Emitido", {{"DINHEIRO", "80"}, {"CREDITO", "60"}});
    Movement(At(15, 2, 30), "SANGRIA", "30");
    Movement(At(15, 3), "FINAL EXPEDIENTE");
    Sale(At(14, 3, 59, 59), "Emitido", {{"DINHEIRO", "500"}});
    Sale(At(15, 4), "Emitido", {{"DINHEIRO", "15"}});
    Sale(At(14, 10), "Emitido", {{"DINHEIRO", "70"}}, 2);
    Removed(At(14, 16), 902, 1, "3", 2);
    Movement(At(14, 9), "SUPRIMENTO", "500", 2);
  }

 private:
  util::Currency saldo_;
  int nextSale_ = kCashSale;
  int nextReceivable_ = 7001;
  int nextItem_ = 7001;
};
