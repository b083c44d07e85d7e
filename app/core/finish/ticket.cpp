/*
 * Builds the printable text of one sale's ticket and passes it to a printer. ReadTicket runs three
 * queries in turn (sale with client and company, items, receivables) and turns their values into
 * strings, so a TicketPrinter has no amounts to format. It leaves paid, change and total empty;
 * ImprimirTicket fills those in on its own copy, waits, then prints. A missing sale or a failing
 * printer surfaces as an exception.
 */
#include "app/core/finish/ticket.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "app/core/common/shop_logo.h"
#include "app/core/sale/sale_items.h"
#include "util/number_format.h"
#include "util/strings.h"
#include "util/wait.h"

namespace app {

namespace {

constexpr std::chrono::milliseconds kEsperaTicket{1500};

std::string Decimal(util::Currency value) { return util::FormatFixed(value.ToDouble(), 2, ','); }

}  // namespace

void SplitAddress(const std::string& rua, const std::string& numero, std::string& endereco, std::string& endereco2) {
  // Both parts empty give an empty line instead of a lone ", "; a number without a street still
  // gives ", 12".
  endereco = rua.empty() && numero.empty() ? std::string() : rua + ", " + numero;
  endereco2.clear();
  // Lengths are counted in characters, not bytes, so an accented letter is never cut in half.
  if (util::Utf8Length(endereco) >= 31) {
    // The second line is taken before the first is shortened, since both come from the same text.
    // An address of 40 characters gives 30 and 10; what lies past character 90 is dropped.
    endereco2 = util::Utf8Copy(endereco, 31, 60);
    endereco = util::Utf8Left(endereco, 30);
  }
}

std::string PanelNumber(const std::string& texto) {
  // Positions count from 1: "012" gives "12", while "12" and "1234" come back unchanged.
  return util::Utf8Length(texto) == 3 ? util::Utf8Copy(texto, 2, 2) : texto;
}

TicketData ReadTicket(db::Connection& connection, int cupPedido, const std::string& shopFolder) {
  // The LEFT JOINs keep the sale when client, address or company is missing. A client with several
  // addresses yields several rows; the ordering makes FIRST 1 pick the lowest END_ID.
  const db::ResultSet nota = connection.Execute(
      "SELECT FIRST 1 e.fantasia AS razao_social, e.telefone, e.logotipo, n.cup_pedido, n.cup_dta_emissao, "
      "n.cup_num_painel, c.col_nome, c.col_fone1, en.end_rua, en.end_numero, en.end_complemento, en.end_cidade "
      "FROM nfce n "
      "LEFT JOIN colaborador c ON c.col_id_controle = n.cli_id "
      "LEFT JOIN enderecos en ON en.col_id = c.col_id "
      "LEFT JOIN configuracao_empresa e ON e.emp_id = (SELECT MIN(emp_id) FROM configuracao_empresa) "
      "WHERE n.cup_pedido = ? ORDER BY n.cup_id, en.end_id",
      {cupPedido});
  // Everything below reads row 0, so an empty result has to stop here.
  if (nota.Empty()) throw std::runtime_error("Venda " + std::to_string(cupPedido) + " não encontrada");
  TicketData ticket;
  ticket.razaoSocial = nota(0, "RAZAO_SOCIAL").AsString();
  ticket.telefone = nota(0, "TELEFONE").AsString();
  ticket.cupPedido = nota(0, "CUP_PEDIDO").AsString();
  ticket.dtaEmissao = nota(0, "CUP_DTA_EMISSAO").AsDateTime().Format("dd/mm/yyyy hh:nn:ss");
  ticket.numPainel = PanelNumber(nota(0, "CUP_NUM_PAINEL").AsString());
  ticket.colNome = nota(0, "COL_NOME").AsString();
  ticket.fone = nota(0, "COL_FONE1").AsString();
  SplitAddress(nota(0, "END_RUA").AsString(), nota(0, "END_NUMERO").AsString(), ticket.endereco, ticket.endereco2);
  ticket.complemento = nota(0, "END_COMPLEMENTO").AsString();
  ticket.cidade = nota(0, "END_CIDADE").AsString();
  ticket.logo = LogoDaLoja(nota(0, "LOGOTIPO").AsString(), shopFolder);

  const db::ResultSet produtos = connection.Execute(
      "SELECT pro_cod_interno, pro_descricao, icu_qtd_produto, icu_vlr_produto, icu_descricao "
      "FROM produto, item_nfce WHERE produto.pro_id = item_nfce.pro_id AND item_nfce.cup_id = ? "
      "ORDER BY item_nfce.icu_id",
      {cupPedido});
  for (std::size_t row = 0; row < produtos.RowCount(); ++row) {
    TicketItem item;
    const std::string descricao = produtos(row, "PRO_DESCRICAO").AsString();
    item.descricao = produtos(row, "ICU_DESCRICAO").AsString();
    // The generic product is recognised by this exact text; its lines take the description stored
    // with the item.
    item.produto = descricao == "PRODUTO SEM DESCRICAO" ? item.descricao : descricao;
    const util::Currency quantidade = produtos(row, "ICU_QTD_PRODUTO").AsCurrency();
    const util::Currency valor = produtos(row, "ICU_VLR_PRODUTO").AsCurrency();
    item.quantidade = util::FormatNumberBR(quantidade.ToDouble(), 3);
    item.valor = Decimal(valor);
    // The total is computed from the stored quantity and price, not from the texts above: 1,500 at
    // 16,20 gives "24,30".
    item.total = Decimal(LineTotal(quantidade, valor));
    ticket.itens.push_back(std::move(item));
  }

  const db::ResultSet receivables = connection.Execute(
      "SELECT cre_vlr_receber, cre_pagamento FROM receber WHERE cup_pedido = ? ORDER BY cre_id", {cupPedido});
  for (std::size_t row = 0; row < receivables.RowCount(); ++row) {
    // Decimal writes no thousands separator, unlike the paid, change and total texts: a PIX of
    // 1234.5 reads "PGTO: PIX - R$: 1234,50".
    ticket.paymentLines.push_back("PGTO: " + receivables(row, "CRE_PAGAMENTO").AsString() +
                                  " - R$: " + Decimal(receivables(row, "CRE_VLR_RECEBER").AsCurrency()));
  }
  return ticket;
}

// The ticket is taken by value, so filling in the three amounts leaves the caller's TicketData as
// it was.
void ImprimirTicket(TicketPrinter& printer, TicketData ticket, util::Currency pago, util::Currency troco,
                    util::Currency total) {
  ticket.pago = util::FormatMoneyBR(pago, 2);
  ticket.troco = util::FormatMoneyBR(troco, 2);
  ticket.total = util::FormatMoneyBR(total, 2);
  // The pause of 1.5 seconds comes before each print, so printing several tickets in a row adds it
  // each time.
  util::wait::Sleep(kEsperaTicket);
  printer.Imprimir(ticket);
}

}  // namespace app
