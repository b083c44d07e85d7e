/*
 * Runs the closing count: what the operator declares per payment method, kept in step with the
 * database. FormCreate must come first, since it sets the shown day and reads the movements that
 * CaixaFechado later consults. A tick goes through clbPagamentosClickCheck to Declarar, which asks
 * for amounts and then writes them; an untick goes to RetirarDeclaracoes. The lists are either
 * rebuilt from the database by carregar_pagamentos or adjusted after a successful write.
 */
#include "app/core/cash/cash_count.h"

#include <exception>
#include <string>

#include "app/core/cash/business_day.h"
#include "app/core/cash/cash_amount.h"
#include "app/core/cash/declared_counts.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kValorIncorreto = "Valor Digitado está Incorreto!";

// The denomination of a counted note's label ("[20,00]": 20); nothing for any other line.
std::optional<int> Cedula(const std::string& descricao) {
  // For "[20,00]" the comma is at 3, so the two characters from position 1 give "20". "[MOEDAS]"
  // has no comma and yields nothing, so coins are edited as an amount and not as a count.
  const std::size_t virgula = descricao.find(',');
  if (descricao.rfind('[', 0) != 0 || virgula == std::string::npos) return std::nullopt;
  for (int cedula : kCedulas) {
    if (descricao.substr(1, virgula - 1) == std::to_string(cedula)) return cedula;
  }
  return std::nullopt;
}

}  // namespace

// The shown date is set before the query, so it stands even when reading the movements fails; in
// that case the two lists are not loaded.
void CashCount::FormCreate() {
  const BusinessDay dia = DiaComercial(util::Now(), kViradaCaixa);
  edtDta_Reimpressao = dia.Data();
  try {
    qCaixa_Grid = LerMovimentos(connection_, operador_.ven_id, dia);
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Filtrar Data - ") + e.what());
    return;
  }
  carregar_pagamentos();
}

void CashCount::carregar_pagamentos() {
  clbPagamentos.clear();
  lbxPgtos.clear();
  try {
    // With no date chosen the calendar date is used, and DiaDaData turns it into the window from
    // 04:00 to 04:00 of the next date.
    const util::DateTime data = edtDta_Reimpressao.IsEmpty() ? util::Today() : edtDta_Reimpressao;
    const std::vector<Declaration> declaracoes =
        LerDeclaracoes(connection_, operador_.ven_id, DiaDaData(data, kViradaCaixa));
    for (const CountMethod& metodo : MetodosContagem(connection_)) {
      CountItem item{metodo.pagId, util::UpperCase(metodo.descricao), false};
      for (const Declaration& declaracao : declaracoes) {
        // Lines are added while walking the methods, so they come out grouped by method in the
        // order of the check list. A declaration whose method is not in that list is not shown.
        if (declaracao.pagId != metodo.pagId) continue;
        item.marcado = true;
        lbxPgtos.push_back({declaracao.descricao, declaracao.valor, declaracao.pgcxId});
      }
      clbPagamentos.push_back(std::move(item));
    }
  } catch (const std::exception& e) {
    prompter_.ShowError(std::string("Falha ao Carregar Pagamentos - ") + e.what());
  }
}

bool CashCount::CaixaFechado() {
  // The last movement decides, which relies on the grid being ordered oldest first. No movements
  // means not closed.
  if (qCaixa_Grid.empty() || !FechaCaixa(qCaixa_Grid.back().descricao)) return false;
  prompter_.ShowWarning("Caixa já Fechado! Operação não pode ser Realizada!");
  return true;
}

void CashCount::clbPagamentosClickCheck(std::size_t index, bool marcado) {
  CountItem& item = clbPagamentos.at(index);
  item.marcado = marcado;
  if (CaixaFechado()) {
    // Puts the tick back as it was before the click, because a closed register accepts no change
    // from here.
    item.marcado = !marcado;
    return;
  }
  if (marcado) {
    Declarar(item);
  } else {
    RetirarDeclaracoes(item);
  }
}

std::optional<util::Currency> CashCount::PerguntarValor(const std::string& titulo, const std::string& prompt,
                                                        const std::string& inicial, bool invalidoEhZero,
                                                        std::optional<int> cedula) {
  const std::optional<std::string> resposta = prompter_.Input(titulo, prompt, inicial);
  if (!resposta) return std::nullopt;
  try {
    // A count takes this path and returns or throws, so invalidoEhZero matters only for plain
    // amounts. Three notes with `cedula` 20 give 60,00.
    if (cedula) return CheckedCashAmount(LerQuantidadeCedulas(*resposta), *cedula);
    std::optional<util::Currency> valor = LerValorCaixa(*resposta);
    if (!valor && invalidoEhZero) valor = util::Currency();
    if (valor && *valor >= util::Currency()) return *valor;
    prompter_.ShowError(kValorIncorreto);
  } catch (const CashAmountRefused& e) {
    prompter_.ShowError(e.what());
  }
  return std::nullopt;
}

// Asks for each denomination and then the coins, keeping everything in memory. One cancelled or
// refused box drops the whole count, before anything is written. The "[20,00]" style labels are
// stored as descriptions, and Cedula reads them back when a line is edited, so both must keep the
// same form.
std::optional<std::vector<DeclaredLine>> CashCount::ContarCedulas() {
  std::vector<DeclaredLine> linhas;
  for (int cedula : kCedulas) {
    const std::string valorCedula = std::to_string(cedula) + ",00";
    const std::optional<util::Currency> valor =
        PerguntarValor("[" + valorCedula + "]", "QUANTIDADE DE CEDULAS [R$ " + valorCedula + "]", "0", true, cedula);
    if (!valor) return std::nullopt;
    linhas.push_back({"[" + valorCedula + "]", *valor, 0});
  }
  const std::optional<util::Currency> moedas = PerguntarValor(kMoedas, "VALORES DE MOEDAS", "0", true);
  if (!moedas) return std::nullopt;
  linhas.push_back({kMoedas, *moedas, 0});
  return linhas;
}

void CashCount::Declarar(CountItem& item) {
  // The tick is withdrawn first and given back only after the commit, so every early return or
  // exception leaves the method unticked.
  item.marcado = false;
  std::optional<std::vector<DeclaredLine>> linhas;
  if (settings_.ContaCedulas() && item.descricao == "DINHEIRO") {
    linhas = ContarCedulas();
  } else if (const std::optional<util::Currency> valor =
                 PerguntarValor("Valor Pagamento", "Valor [" + item.descricao + "]", "0", false)) {
    linhas = std::vector<DeclaredLine>{{item.descricao, *valor, 0}};
  }
  if (!linhas) return;
  db::Transaction transaction(connection_);
  // Each line keeps the key its insert returned; later edits and deletions find the row by it.
  for (DeclaredLine& linha : *linhas) {
    linha.pgcxId = gravar_pagamento_caixa(transaction, operador_.ven_id, item.pagId, linha.valor, linha.descricao);
  }
  transaction.Commit();
  item.marcado = true;
  lbxPgtos.insert(lbxPgtos.end(), linhas->begin(), linhas->end());
}

void CashCount::RetirarDeclaracoes(CountItem& item) {
  // The declarations of the current business day, whatever day the form shows.
  const BusinessDay hoje = DiaComercial(util::Now(), kViradaCaixa);
  bool declarado = false;
  for (const Declaration& declaracao : LerDeclaracoes(connection_, operador_.ven_id, hoje)) {
    declarado = declarado || declaracao.pagId == item.pagId;
  }
  // The item stays ticked unless the deletion goes ahead: with nothing declared in the current
  // day, or with No as the answer, the click has no effect.
  item.marcado = true;
  if (!declarado || !prompter_.AskDefaultNo("Deseja Excluir o Fechamento Referente a esse Pagamento?")) return;
  ExcluirDeclaracoesDoMetodo(connection_, operador_.ven_id, item.pagId, hoje);
  // This rebuilds clbPagamentos, which leaves `item` a dangling reference; nothing may use it
  // after this call.
  carregar_pagamentos();
}

void CashCount::lbxPgtosDblClick(std::optional<std::size_t> linha) {
  if (!linha || *linha >= lbxPgtos.size()) return;
  if (!prompter_.Ask("Deseja Editar o Registro?")) return;
  const int pgcxId = lbxPgtos[*linha].pgcxId;
  // The row is read again so that the box proposes the stored value. If it no longer exists, the
  // lists are refreshed instead.
  const std::optional<Declaration> declaracao = LerDeclaracao(connection_, pgcxId);
  if (!declaracao) {
    carregar_pagamentos();
    return;
  }
  const std::string& descricao = declaracao->descricao;
  std::optional<util::Currency> valor;
  // The stored value is divided back into a count: 60,00 under "[20,00]" proposes 3, and the
  // answer is multiplied by 20 again.
  if (const std::optional<int> cedula = Cedula(descricao)) {
    valor = PerguntarValor(descricao, "QUANTIDADE DE CEDULAS " + descricao,
                           TextoValorCaixa(declaracao->valor / util::Currency::FromInt(*cedula)), true, *cedula);
  } else {
    valor = PerguntarValor(descricao, "VALOR EM " + descricao, TextoValorCaixa(declaracao->valor), true);
  }
  if (!valor) return;
  AlterarValorDeclarado(connection_, pgcxId, *valor);
  // Done only after the update succeeded, so a refused answer or a failed write leaves the list
  // untouched.
  lbxPgtos.erase(lbxPgtos.begin() + static_cast<std::ptrdiff_t>(*linha));
  lbxPgtos.push_back({descricao, *valor, pgcxId});
  // A second Enter by habit corrects the same line, not the one that took its row.
  selecionar_ = lbxPgtos.size() - 1;
}

void CashCount::btnExcluirClick(std::optional<std::size_t> linha) {
  // The closed check runs first, so its warning appears even with no line selected.
  if (CaixaFechado() || !linha || *linha >= lbxPgtos.size()) return;
  if (!prompter_.AskDefaultNo("Deseja Excluir o Registro?")) return;
  ExcluirDeclaracao(connection_, lbxPgtos[*linha].pgcxId);
  carregar_pagamentos();
  prompter_.ShowInfo("Registro Excluído com Sucesso!");
}

std::optional<std::size_t> CashCount::TakeSelectRequest() { return std::exchange(selecionar_, std::nullopt); }

void CashCount::btnImpressaoClick() {
  if (!prompter_.Ask("Deseja Visualizar o Fechamento?")) return;
  if (imprimir_FechamentoCaixa) imprimir_FechamentoCaixa(edtDta_Reimpressao);
}

}  // namespace app
