/*
 * Turns the operator's ticks, typed amounts and card charges into a list of payments and derives
 * the figures shown from it. Tick and PayByCard add entries, Untick removes typed ones, and
 * Recompute follows each change, since totals, change, discount and pagamentoOK are refreshed
 * there. Load must run first, because entries refer to methods by line index. Closing goes through
 * FormClose, which hands the entries to writePayments; the focus and close requests are flags that
 * the caller collects.
 */
#include "app/core/finish/payment_screen.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "app/core/sale/sale_screen.h"
#include "app/core/sale/sale_settings.h"
#include "util/errors.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr int kMaxInstallments = 99;
constexpr const char* kNothingDueOnCard = "Não Existe Saldo a Pagar no Cartão!";

// A typed amount of money, to the cent; false for anything that is not one.
bool ReadMoney(const std::string& text, util::Currency& out) {
  // Unreadable text and an overflowing amount both end as false, with `out` left unchanged; other
  // exceptions reach the caller.
  try {
    out = util::Currency::FromDouble(util::ParseNumberBR(text)).Round(2);
    return true;
  } catch (const util::ConvertError&) {
  } catch (const std::overflow_error&) {
  }
  return false;
}

// The installments typed: a whole number from 1 to kMaxInstallments, else 1.
int ReadInstallments(const std::string& text) {
  const std::string digits = util::Trim(text);
  // At most two digits reach stoi, so it cannot fail: "12" gives 12, while "0", "100" and "-3"
  // give 1.
  if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return 1;
  const int n = std::stoi(digits);
  return n >= 1 && n <= kMaxInstallments ? n : 1;
}

// Matches the amount typed on line `line`, as opposed to a card charged on it.
auto TypedOn(std::size_t line) {
  return [line](const PaymentEntry& e) { return e.line == line && !e.card; };
}

}  // namespace

PaymentScreen::PaymentScreen(SaleScreen& screen, BuyerDocument& buyer, db::Connection& connection, Prompter& prompter,
                             TefTerminal& tef)
    : screen_(screen), buyer_(buyer), connection_(connection), prompter_(prompter), tef_(tef) {}

void PaymentScreen::Load(std::vector<PaymentMethod> methods, const std::vector<PaymentEntry>& approvedCards) {
  methods_ = std::move(methods);
  clbPagamentos.clear();
  // clbPagamentos, checked and methods_ share one index, the line number stored in each entry.
  for (const PaymentMethod& method : methods_) clbPagamentos.push_back(method.LineText());
  checked.assign(clbPagamentos.size(), false);
  saleTotal_ = screen_.total;
  entries_.clear();
  for (PaymentEntry card : approvedCards) {
    // A card is matched by its text, because the line number from an earlier run may no longer fit
    // the list.
    const auto line = std::find(clbPagamentos.begin(), clbPagamentos.end(), card.descPagamento);
    if (line == clbPagamentos.end()) {
      // Stops the load rather than leaving a charge already made out of the amount paid.
      throw std::runtime_error("Forma de pagamento do cartão aprovado não encontrada: " + card.descPagamento);
    }
    card.line = static_cast<std::size_t>(line - clbPagamentos.begin());
    entries_.push_back(std::move(card));
  }
  Recompute();
}

std::vector<PaymentEntry> PaymentScreen::Cards() const {
  std::vector<PaymentEntry> cards;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(cards),
               [](const PaymentEntry& entry) { return entry.card.has_value(); });
  return cards;
}

bool PaymentScreen::TakeFocusRequest() { return std::exchange(focusPassword_, false); }

bool PaymentScreen::TakeCloseRequest() { return std::exchange(close_, false); }

const PromoDiscount& PaymentScreen::Promo() {
  if (!promo_) {
    try {
      promo_ = ReadPromoDiscount(connection_, screen_.venda.cupPedido);
    } catch (const std::exception& e) {
      // The empty result is kept as well, so a failed query is neither repeated nor reported
      // again.
      promo_ = PromoDiscount();
      prompter_.ShowError(std::string("Falha ao Verificar Desconto - ") + e.what());
    }
  }
  return *promo_;
}

util::Currency PaymentScreen::DiscountWith(std::optional<std::size_t> line) {
  // One promotional method among the payments is enough. `line` counts in a method not registered
  // yet, so the amount offered for it is already discounted.
  const bool applies = (line && methods_[*line].descontoPromo) ||
                       std::any_of(entries_.begin(), entries_.end(),
                                   [this](const PaymentEntry& e) { return methods_[e.line].descontoPromo; });
  if (!applies) return util::Currency();
  const util::Currency value = Promo().value;
  return value > util::Currency() ? value : util::Currency();
}

util::Currency PaymentScreen::DueWith(std::optional<std::size_t> line) {
  util::Currency due = saleTotal_ - DiscountWith(line);
  // A total of 100.00, a discount of 10.00 and 30.00 given leave 60.00; an overpaid sale gives
  // zero, not a negative amount.
  for (const PaymentEntry& entry : entries_) due -= entry.typed;
  return due > util::Currency() ? due : util::Currency();
}

void PaymentScreen::Recompute() {
  const util::Currency discount = DiscountWith(std::nullopt);
  edtVlr_Desconto = discount;
  discountVisible = discount > util::Currency();
  memItens_Desconto = discountVisible ? Promo().memo : std::vector<std::string>();
  formWidth = discountVisible ? 850 : 420;
  listHeight = discountVisible || passwordVisible ? 320 : 370;
  edtTotal = saleTotal_ - discount;
  // Card payments were charged as they are; the others pay, in the order given, what is
  // left of the total, and what they bring beyond it is change.
  util::Currency left = edtTotal;
  util::Currency paid;
  for (const bool cards : {true, false}) {
    for (PaymentEntry& entry : entries_) {
      if (entry.card.has_value() != cards) continue;
      // A card may exceed what is left, and without this floor the next payment would come out
      // negative. With a total of 100.00 and entries of 20.00 typed, 50.00 by card and 50.00
      // typed, the card pays 50.00, then the typed ones pay 20.00 and 30.00; paid is 120.00 and
      // change 20.00.
      const util::Currency free = left > util::Currency() ? left : util::Currency();
      entry.vlrPagamento = entry.card ? entry.typed : std::min(entry.typed, free);
      left -= entry.vlrPagamento;
      paid += entry.typed;
    }
  }
  edtPago = paid;
  edtTotal_Pagamentos = edtTotal > paid ? edtTotal - paid : util::Currency();
  edtTroco = paid > edtTotal ? paid - edtTotal : util::Currency();
  pagamentoOK = !entries_.empty() || zeroReturn_;
}

void PaymentScreen::clbPagamentosClickCheck(std::size_t line, bool tick) {
  // This bound protects the indexing by line in everything called from here.
  if (line >= clbPagamentos.size()) return;
  try {
    if (tick) {
      Tick(line);
    } else {
      Untick(line);
    }
  } catch (const std::exception& e) {
    // The mark is rebuilt from the entries, not just reversed, so it agrees with what was
    // registered before the failure.
    RestoreCheck(line);
    prompter_.ShowError(std::string("Falha ao Gerar Pagamento - ") + e.what());
  }
}

void PaymentScreen::RestoreCheck(std::size_t line) {
  checked[line] = std::any_of(entries_.begin(), entries_.end(), TypedOn(line));
}

void PaymentScreen::Tick(std::size_t line) {
  checked[line] = true;
  if (std::any_of(entries_.begin(), entries_.end(), TypedOn(line))) return;
  const PaymentMethod& method = methods_[line];
  const std::optional<std::string> text =
      prompter_.Input("Valor Pagamento", "Valor Pagamento", util::FormatMoneyBR(DueWith(line), 2));
  if (!text) {
    checked[line] = false;
    return;
  }
  util::Currency value;
  if (!ReadMoney(*text, value)) {
    prompter_.ShowError("Valor Digitado está Incorreto!");
    checked[line] = false;
    return;
  }
  int installments = 1;
  if (method.parcelar) {
    const std::optional<std::string> count = prompter_.Input("Quantidade de Parcelas", "Quantidade de Parcelas", "1");
    if (!count) {
      checked[line] = false;
      return;
    }
    installments = ReadInstallments(*count);
  }
  if (value <= util::Currency()) {
    prompter_.ShowWarning("Valor Informado Incorreto!");
    checked[line] = false;
    return;
  }
  // vlrPagamento starts as the full value; Recompute cuts it to what was due.
  PaymentEntry entry{line, clbPagamentos[line], value, value, installments, std::nullopt, {}};
  // Without TEF, debit and credit are registered like the other methods, as typed amounts that can
  // be unticked.
  if ((method.IsDebit() || method.IsCredit()) && LerConfiguracaoVenda(connection_).ativarTEF) {
    PayByCard(std::move(entry));
    return;
  }
  entries_.push_back(std::move(entry));
  Recompute();
}

void PaymentScreen::PayByCard(PaymentEntry entry) {
  // The card's line is shown unticked after the TEF operation, approved or not, so a
  // second card can be paid on it.
  checked[entry.line] = false;
  const util::Currency due = DueWith(entry.line);
  if (due <= util::Currency()) {
    prompter_.ShowWarning(kNothingDueOnCard);
    return;
  }
  // A card gives no change, so the charge is capped: 100.00 typed with 60.00 due asks for 60.00.
  entry.typed = std::min(entry.typed, due);
  TefResult result = Iniciar_TEF(entry.line, entry.typed, entry.qtdParcelas);
  if (!result.Approved()) return;
  // What the host charged is what the card paid.
  if (result.valor > util::Currency()) entry.typed = result.valor;
  entry.vlrPagamento = entry.typed;
  entry.card = std::move(result);
  // The entry is registered below whether or not this write succeeds; on failure its receivables
  // stay empty.
  try {
    if (writeCard) entry.receivables = writeCard(entry, methods_[entry.line]);
  } catch (const std::exception& e) {
    // The charge stands: its receivables go with the others when the screen closes.
    prompter_.ShowError(std::string("Falha ao Gerar o Financeiro - ") + e.what());
  }
  entries_.push_back(std::move(entry));
  Recompute();
  if (edtTotal_Pagamentos <= util::Currency()) finalizar_VendaTEF();
}

TefResult PaymentScreen::Iniciar_TEF(std::size_t line, util::Currency aVlr_Pag, int aQtd_Pag) {
  const PaymentMethod& method = methods_[line];
  // PayByCard is reached only for debit or credit, so "2" remains for debit. A credit payment in
  // one installment gives "1" whatever parcLoja says.
  std::string indice = "2";
  if (method.IsCredit()) indice = aQtd_Pag > 1 ? (method.parcLoja ? "3" : "4") : "1";
  const TefPaymentRequest request{std::to_string(screen_.venda.cupPedido), clbPagamentos[line], indice, aQtd_Pag,
                                  aVlr_Pag};
  return tef_.AdicionarPagamento(request);
}

void PaymentScreen::finalizar_VendaTEF() { screen_.issuesNfce = true; }

void PaymentScreen::Untick(std::size_t line) {
  checked[line] = false;
  // TypedOn spares the approved cards of the line. Removing the only promotional method also
  // withdraws the discount, so Recompute raises the total again.
  std::erase_if(entries_, TypedOn(line));
  Recompute();
}

void PaymentScreen::Help1Click() { helpVisible = !helpVisible; }

void PaymentScreen::Finalizar1Click() {
  if (!pagamentoOK && screen_.total.IsZero() && screen_.verificar_ItemDevolucao()) {
    // zeroReturn_ outlasts pagamentoOK: Recompute derives pagamentoOK anew and would otherwise
    // lose this approval of a zero-total return without payments.
    zeroReturn_ = true;
    pagamentoOK = true;
  }
  if (edtTotal_Pagamentos > util::Currency()) {
    prompter_.ShowWarning("Falta pagar R$ " + util::FormatMoneyBR(edtTotal_Pagamentos, 2));
    return;
  }
  // close_ is set only once FormClose has agreed, which includes writing the payments.
  if (pagamentoOK && FormClose()) close_ = true;
}

void PaymentScreen::PedirCPFCNPJ1Click() {
  if (!util::Trim(screen_.lblDocumento).empty() && screen_.issuesNfce) return;
  screen_.lblDocumento = buyer_.Solicitar_CPFCNPJ();
  // Set before validation, so the NFC-e stands even when the operator ends up giving no document.
  screen_.issuesNfce = true;
  if (!util::Trim(screen_.lblDocumento).empty()) buyer_.ValidateUntilAccepted();
}

void PaymentScreen::SenhaCliente1Click() {
  passwordVisible = true;
  listHeight = 320;
  focusPassword_ = true;
}

void PaymentScreen::edtSenhaClienteExit() {
  if (util::Trim(edtSenhaCliente).empty()) return;
  const db::ResultSet rows = connection_.Execute(
      "SELECT colaborador.col_id, cliente.cli_id, colaborador.col_nome FROM cliente, colaborador "
      "WHERE colaborador.col_id = cliente.col_id AND cliente.cli_senha_cadastro = ?",
      {edtSenhaCliente});
  if (rows.Empty()) {
    prompter_.ShowWarning("Senha Incorreta ou ainda NÃO Cadastrada!");
    return;
  }
  screen_.codCliente = static_cast<int>(rows(0, "CLI_ID").AsInteger());
  screen_.nomeCliente = rows(0, "COL_NOME").AsString();
  screen_.pnlClienteVisivel = true;
}

void PaymentScreen::VoltarTela1Click() {
  pagamentoOK = false;
  // Must precede FormClose, which then returns true without checking the balance or writing.
  aVoltar = true;
  close_ = FormClose();
}

bool PaymentScreen::FormClose() {
  passwordVisible = false;
  listHeight = discountVisible ? 320 : 370;
  // Once the payments are written, a further close passes at once, so they are not written twice.
  if (aVoltar || written_) return true;
  if (edtTotal_Pagamentos > util::Currency()) {
    prompter_.ShowWarning("Ainda Existe Saldo a ser Informado no Financeiro");
    return false;
  }
  if (!pagamentoOK) return true;
  try {
    std::vector<std::vector<int>> keys;
    if (writePayments) keys = writePayments(*this);
    for (std::size_t i = 0; i < keys.size() && i < entries_.size(); ++i) {
      // An empty list keeps the keys an entry already has, such as those writeCard returned.
      if (!keys[i].empty()) entries_[i].receivables = keys[i];
    }
    // Stays false after an exception, so the next close tries the write again.
    written_ = true;
    return true;
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha na Leitura dos Pagamentos - ") + e.what());
    return false;
  }
}

}  // namespace app
