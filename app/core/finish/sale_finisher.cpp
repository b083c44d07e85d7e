/*
 * Drives the end of a sale from the F2 key to the start of the next sale. F2 copies the screen's
 * totals into the sale record, runs the payments screen, which calls back here to write cards and
 * payments, then issues the document and posts the stock. The payments step leaves its figures in
 * members that the document step reads, so it has to run first. Errors are logged at the step they
 * belong to, which decides whether the sale stays open or goes on.
 */
#include "app/core/finish/sale_finisher.h"

#include <exception>
#include <utility>

#include "app/core/finish/payment_methods.h"
#include "app/core/finish/stock_posting.h"
#include "app/core/sale/sale_screen.h"
#include "app/core/sale/sale_settings.h"
#include "util/datetime.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kNfceDenegada = "NFCe Denegada pela SEFAZ! A venda foi encerrada com a nota denegada.";

// What the buyer gave with each method of the payments screen, as the NFC-e declares it.
std::vector<NfcePayment> PagamentosDoComprador(const PaymentScreen& payments) {
  // Uses the amount as typed, not the amount applied to the sale that the receivables are built
  // from.
  std::vector<NfcePayment> pagamentos;
  for (const PaymentEntry& entry : payments.Entries())
    pagamentos.push_back({payments.Methods().at(entry.line).descricao, entry.typed});
  return pagamentos;
}

}  // namespace

bool AnunciarNFCe(const std::optional<NfceResult>& nfce, Prompter& prompter, std::vector<std::string>& historico) {
  // No result is treated like an NFC-e that was not sent. The number is read further down only for
  // an authorised outcome, which needs a result to exist.
  const NfceOutcome outcome = nfce ? nfce->outcome : NfceOutcome::NotSent;
  if (outcome == NfceOutcome::NotAuthorised || outcome == NfceOutcome::NotSent) {
    prompter.ShowError("Falha ao Emitir NFCe!");
    return false;
  }
  // A denial is shown as an error but still answers true, because the sale ends with it and must
  // not be issued again.
  if (outcome == NfceOutcome::Denied) prompter.ShowError(kNfceDenegada);
  if (outcome == NfceOutcome::Authorised) historico.push_back("NFCe Gerada - " + std::to_string(nfce->numero));
  return true;
}

// buyer_ and pagas_ are built from the shopFolder_ member, since the parameter has been moved from
// by then; shopFolder_ must stay declared before them. The callback given to the screen captures
// this object, so the finisher must outlive any use of it.
SaleFinisher::SaleFinisher(SaleScreen& screen, db::Connection& connection, ErrorLog& errorLog, Prompter& prompter,
                           std::string shopFolder, SaleEnd end)
    : screen_(screen),
      connection_(connection),
      errorLog_(errorLog),
      prompter_(prompter),
      shopFolder_(std::move(shopFolder)),
      end_(end),
      buyer_(screen, connection, prompter, end.tef, shopFolder_),
      pagas_(shopFolder_) {
  screen_.perguntar_CPFCNPJ = [this] {
    try {
      buyer_.perguntar_CPFCNPJ();
    } catch (const std::exception& e) {
      Report("Falha ao Perguntar sobre TIpo de Documento", e);
    }
  };
}

void SaleFinisher::Report(const char* userText, const std::exception& e) {
  errorLog_.registrar_erro("PDV", userText, e.what());
}

void SaleFinisher::btnF2Click() {
  try {
    // Thrown inside the try, so pressing F2 with no open sale is logged and changes nothing.
    if (!screen_.venda.IsOpen()) throw std::runtime_error("Nenhuma venda aberta");
    end_.nfce.LerConfiguracaoNFCe();
    SaleRecord& sale = screen_.venda;
    const util::DateTime now = util::Now();
    sale.cliId = screen_.codCliente;
    sale.status = "Emitido";
    sale.dtaCadastro = now.DatePart();
    sale.dtaEmissao = now;
    // The screen's total is already net of its discount, so the goods value adds it back: 90.00
    // with a 10.00 discount is 100.00 of goods.
    sale.totMercadoria = screen_.total + screen_.totalDesconto;
    sale.totCupom = screen_.total;
    sale.totDesconto = screen_.totalDesconto;
    if (!abrir_pagamentos()) return;
    const std::optional<NfceResult> nfce = imprimir_documento();
    // A ticket also comes back without a result, so the outcome is judged only when an NFC-e was
    // to be issued. The early return keeps the paid-sale note, posts no stock and leaves this sale
    // on the screen.
    if (screen_.issuesNfce && !AnunciarNFCe(nfce, prompter_, screen_.memHistorico)) {
      screen_.lblDocumento.clear();
      screen_.issuesNfce = false;
      return;
    }
    // Removed only once the document step is over, so a stop before this point still finds the
    // sale noted.
    pagas_.Remover(sale.cupId);
    limpar_memoria();
    // Has its own try because the sale is already paid and documented: a posting failure must not
    // hold up the next sale, and the items stay pending for PostPendingStock.
    try {
      processar_estoque(connection_, sale.cupId, "S");
    } catch (const std::exception& e) {
      Report("Falha ao Movimentar Estoque", e);
    }
    screen_.iniciar_venda();
    screen_.filtrar_itens();
  } catch (const std::exception& e) {
    Report("Falha F2 Fechar Venda", e);
  }
}

void SaleFinisher::PostPendingStock(int venId) {
  try {
    // Each sale is posted on its own, so those done before a failure stay posted; the failure ends
    // the loop and the rest wait.
    for (const int cupId : PaidSalesWithPendingStock(connection_, venId)) processar_estoque(connection_, cupId, "S");
  } catch (const std::exception& e) {
    Report("Falha ao Movimentar Estoque", e);
  }
}

ReceivableContext SaleFinisher::ReceivableContextNow() const {
  ReceivableContext context;
  context.numeroNota = std::to_string(screen_.venda.cupId);
  context.cupPedido = screen_.venda.cupPedido;
  context.cliId = screen_.codCliente;
  context.venId = screen_.venda.venId;
  context.vlrTitulo = screen_.total;
  context.now = util::Now();
  return context;
}

bool SaleFinisher::abrir_pagamentos() {
  try {
    PaymentScreen payments(screen_, buyer_, connection_, prompter_, end_.tef);
    payments.numeroNota = std::to_string(screen_.venda.cupId);
    // Both writers must be in place before the dialog runs, since the payments screen writes
    // through them while it is open.
    payments.writePayments = [this](const PaymentScreen& screen) { return WritePayments(screen); };
    payments.writeCard = [this](const PaymentEntry& entry, const PaymentMethod& method) {
      return WriteCard(entry, method);
    };
    payments.Load(ReadPaymentMethods(connection_), screen_.approvedCards);
    end_.payments.Executar(payments);
    // Taken over even when the screen closes unpaid, so that the next Load gets back the cards
    // already approved.
    screen_.approvedCards = payments.Cards();
    pagamentos_ = PagamentosDoComprador(payments);
    paid_ = payments.edtPago;
    change_ = payments.edtTroco;
    paymentsTotal_ = payments.edtTotal;
    if (payments.aVoltar) screen_.RequestFocus(EntryField::Codigo);
    // Going back wins over a payment marked as complete; F2 then stops before any document.
    return payments.pagamentoOK && !payments.aVoltar;
  } catch (const std::exception& e) {
    Report("Falha Gerar Financeiro", e);
    return false;
  }
}

std::vector<int> SaleFinisher::WriteCard(const PaymentEntry& entry, const PaymentMethod& method) {
  // A card gets a transaction of its own, committed at once, so its receivables stay recorded even
  // if the payments screen is left unpaid. The returned keys let WritePayments recognise and keep
  // them.
  db::Transaction transaction(connection_);
  std::vector<int> keys =
      Gerar_Financeiro(transaction, ReceivableContextNow(), method, entry.vlrPagamento, entry.qtdParcelas);
  transaction.Commit();
  return keys;
}

std::vector<std::vector<int>> SaleFinisher::WritePayments(const PaymentScreen& payments) {
  const ReceivableContext context = ReceivableContextNow();
  db::Transaction transaction(connection_);
  // The receivables of an earlier run of this sale go, except those of approved cards.
  std::string sql = "DELETE FROM receber WHERE cup_pedido = ?";
  db::Params params{context.cupPedido};
  // Each key to keep adds one condition and one parameter in the same order: keys 7 and 8 give two
  // "cre_id <> ?" and the parameters cupPedido, 7, 8. With no keys the whole order's receivables
  // go.
  for (const PaymentEntry& entry : payments.Entries()) {
    for (const int key : entry.receivables) {
      sql += " AND cre_id <> ?";
      params.emplace_back(key);
    }
  }
  transaction.Execute(sql, params);

  // Works on a copy, which replaces the screen's record only after the commit, so a failed write
  // leaves the screen's sale as it was.
  SaleRecord sale = screen_.venda;
  std::vector<std::vector<int>> keys;
  for (const PaymentEntry& entry : payments.Entries()) {
    const PaymentMethod& method = payments.Methods().at(entry.line);
    // Added before the skip below, so that the result has one list per entry, at the same
    // position, empty for entries that wrote nothing here.
    keys.emplace_back();
    // Set again for each entry, so with several methods the sale row keeps the last one.
    sale.pagId = method.pagId;
    // Entries with keys were written by WriteCard, and writing them again would double their
    // receivables.
    if (!entry.receivables.empty() || entry.vlrPagamento <= util::Currency()) continue;
    keys.back() = Gerar_Financeiro(transaction, context, method, entry.vlrPagamento, entry.qtdParcelas);
  }
  sale.cliId = screen_.codCliente;
  sale.totRecebido = payments.edtPago;
  sale.totTroco = payments.edtTroco;
  // The promotional discount lowers the sale's total and joins its discount.
  sale.totCupom = payments.edtTotal;
  sale.totDesconto = screen_.totalDesconto + payments.edtVlr_Desconto;
  sale.Post(transaction);
  // Noted before the commit: a note whose sale is not paid is dropped at the next start.
  pagas_.Gravar({sale.cupId, screen_.lblDocumento, PagamentosDoComprador(payments)});
  transaction.Commit();
  screen_.venda = sale;
  return keys;
}

std::optional<NfceResult> SaleFinisher::imprimir_documento() {
  // Asked in either case: the answer decides whether a ticket is printed at all, but is only
  // passed along to the NFC-e, which is issued regardless.
  const bool imprimir = prompter_.Ask("Imprimir Cupom?");
  if (util::Trim(screen_.lblDocumento).empty() && !screen_.issuesNfce) {
    imprimir_ticket(imprimir);
    return std::nullopt;
  }
  if (screen_.issuesNfce) return end_.nfce.emitir_NFCe(imprimir, {screen_.venda, screen_.lblDocumento, pagamentos_});
  return std::nullopt;
}

void SaleFinisher::imprimir_ticket(bool imprimir) {
  if (!imprimir) return;
  // Errors end here, so a printer or configuration failure is logged and the paid sale still
  // finishes.
  try {
    if (LerConfiguracaoVenda(connection_).imprimirSoNFCe) return;
    TicketData ticket = ReadTicket(connection_, screen_.venda.cupPedido, shopFolder_);
    ticket.defaultClient = screen_.nomeCliente == "CONSUMIDOR";
    ImprimirTicket(end_.ticket, std::move(ticket), paid_, change_, paymentsTotal_);
  } catch (const std::exception& e) {
    Report("Falha Imprimir Ticket", e);
  }
}

}  // namespace app
