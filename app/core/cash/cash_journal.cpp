/*
 * Reads and writes the cash journal, mov_caixa, and builds the rows that go into it. The Movimento
 * builders only fill a CashMovement in memory, working out its balances from the balance passed
 * in; GravarMovimento stores it within the caller's transaction. Since each row carries the
 * balance before and after it, a new row depends on the latest one, and the reading order by
 * instant and then key is what decides which row that is.
 */
#include "app/core/cash/cash_journal.h"

#include <algorithm>
#include <utility>

#include "util/strings.h"

namespace app {

namespace {

// The text of every query of one operator's journal (QConsulta_Caixa): its columns, the
// operator as the first parameter, then `condicoes`, in the order `ordem` (an ORDER BY
// list, with its ROWS limit where one is wanted).
std::string adicionar_SQLConsultaCaixa(std::string_view condicoes, std::string_view ordem) {
  std::string sql =
      "SELECT mcx_id, ven_id, mcx_dta_movimento, mcx_descricao, mcx_vlr_inicial, mcx_vlr_final, mcx_vlr_entrada, "
      "mcx_vlr_saida, mcx_saldo_anterior, mcx_saldo_atual FROM mov_caixa WHERE ven_id = ?";
  // The text is joined as it comes, so `condicoes` must begin with " AND" and hold its values as
  // "?" parameters, which follow the operator in the list.
  sql.append(condicoes).append(" ORDER BY ").append(ordem);
  return sql;
}

// The key breaks ties between movements of the same instant, so the one inserted later reads as
// the later.
constexpr std::string_view kMaisAntigosPrimeiro = "mcx_dta_movimento, mcx_id";
// MCX_DESCRICAO's width: a longer typed reason is cut rather than failing the insert.
constexpr std::size_t kTamanhoDescricao = 50;

CashMovement Movimento(const db::ResultSet& rows, std::size_t row) {
  CashMovement m;
  m.mcxId = static_cast<int>(rows(row, "MCX_ID").AsInteger());
  m.venId = static_cast<int>(rows(row, "VEN_ID").AsInteger());
  m.dtaMovimento = rows(row, "MCX_DTA_MOVIMENTO").AsDateTime();
  m.descricao = rows(row, "MCX_DESCRICAO").AsString();
  m.vlrInicial = rows(row, "MCX_VLR_INICIAL").AsCurrency();
  m.vlrFinal = rows(row, "MCX_VLR_FINAL").AsCurrency();
  m.vlrEntrada = rows(row, "MCX_VLR_ENTRADA").AsCurrency();
  m.vlrSaida = rows(row, "MCX_VLR_SAIDA").AsCurrency();
  m.saldoAnterior = rows(row, "MCX_SALDO_ANTERIOR").AsCurrency();
  m.saldoAtual = rows(row, "MCX_SALDO_ATUAL").AsCurrency();
  return m;
}

// A new row of the operator, stamped `quando`.
CashMovement Novo(int venId, util::DateTime quando, std::string descricao) {
  // Fields not set here or by the caller keep the defaults of CashMovement; mcxId is known only
  // once the row is inserted.
  CashMovement m;
  m.venId = venId;
  m.dtaMovimento = quando;
  m.descricao = std::move(descricao);
  return m;
}

std::vector<CashMovement> Movimentos(const db::ResultSet& rows) {
  std::vector<CashMovement> movimentos;
  movimentos.reserve(rows.RowCount());
  for (std::size_t row = 0; row < rows.RowCount(); ++row) movimentos.push_back(Movimento(rows, row));
  return movimentos;
}

}  // namespace

// Either description closes the register, whether the closing was made by the operator or written
// by FinalExpedienteAutomatico.
bool FechaCaixa(std::string_view descricao) { return descricao == kCaixaFechado || descricao == kFinalExpediente; }

std::vector<CashMovement> LerMovimentos(db::Connection& connection, int venId, const BusinessDay& dia) {
  return Movimentos(connection.Execute(
      adicionar_SQLConsultaCaixa(" AND mcx_dta_movimento >= ? AND mcx_dta_movimento < ?", kMaisAntigosPrimeiro),
      {venId, dia.inicio, dia.fim}));
}

// Both sort keys run backwards, so the single row kept is the last one in the journal's reading
// order. A movement stamped exactly at `instante` is left out, which fits a day's start as the
// argument.
std::optional<CashMovement> UltimoMovimentoAntes(db::Connection& connection, int venId, util::DateTime instante) {
  const db::ResultSet rows = connection.Execute(
      adicionar_SQLConsultaCaixa(" AND mcx_dta_movimento < ?", "mcx_dta_movimento DESC, mcx_id DESC ROWS 1"),
      {venId, instante});
  if (rows.Empty()) return std::nullopt;
  return Movimento(rows, 0);
}

// Returns the key the database gave the row; any mcxId in `m` is ignored. The row lasts only if
// the caller commits.
int GravarMovimento(db::Transaction& transaction, const CashMovement& m) {
  const db::ResultSet key = transaction.Execute(
      "INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao, mcx_vlr_inicial, mcx_vlr_final, "
      "mcx_vlr_entrada, mcx_vlr_saida, mcx_saldo_anterior, mcx_saldo_atual) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
      "RETURNING mcx_id",
      {m.venId, m.dtaMovimento, util::Utf8Left(m.descricao, kTamanhoDescricao), m.vlrInicial, m.vlrFinal, m.vlrEntrada,
       m.vlrSaida, m.saldoAnterior, m.saldoAtual});
  return static_cast<int>(key(0, "MCX_ID").AsInteger());
}

CashMovement MovimentoAbertura(int venId, util::DateTime quando, std::string motivo, util::Currency valor) {
  // Rounded once to cents, so the opening value, the entry and the balance are the same number.
  const util::Currency inicial = valor.Round(2);
  CashMovement m = Novo(venId, quando, std::move(motivo));
  m.vlrInicial = inicial;
  m.vlrEntrada = inicial;
  m.saldoAtual = inicial;
  return m;
}

CashMovement MovimentoCaixa(int venId, util::DateTime quando, std::string descricao, util::Currency valor,
                            util::Currency saldo) {
  // Compared before the next line moves `descricao` away; afterwards its text could no longer be
  // relied on.
  const bool saida = descricao == kSangria;
  CashMovement m = Novo(venId, quando, std::move(descricao));
  (saida ? m.vlrSaida : m.vlrEntrada) = valor;
  m.saldoAnterior = saldo;
  // With a balance of 200,00, a kSangria of 50,00 goes to vlrSaida and leaves 150,00; any other
  // description goes to vlrEntrada and gives 250,00. `valor` is therefore expected without a sign.
  m.saldoAtual = saida ? saldo - valor : saldo + valor;
  return m;
}

// A closing moves no money, so entry and exit stay untouched and the balance is the same before
// and after.
CashMovement MovimentoFechamento(int venId, util::DateTime quando, std::string motivo, util::Currency saldo) {
  CashMovement m = Novo(venId, quando, std::move(motivo));
  m.vlrFinal = saldo;
  m.saldoAnterior = saldo;
  m.saldoAtual = saldo;
  return m;
}

CashMovement FinalExpedienteAutomatico(const CashMovement& ultimo, util::DateTime inicioDoDia) {
  // A movement in the day's last second gets the closing at its own instant: written
  // after it, the closing still reads as the later of the two.
  const util::DateTime limite = std::max(ultimo.dtaMovimento, inicioDoDia.AddSeconds(-1));
  // The closing falls a minute after the last movement, but within its day. With inicioDoDia at
  // 04:00:00, a movement at 22:10:00 is closed at 22:11:00, while one at 03:59:30 is closed at
  // 03:59:59 instead of 04:00:30, which would land in the next day.
  return MovimentoFechamento(ultimo.venId, std::min(ultimo.dtaMovimento.AddSeconds(60), limite), kFinalExpediente,
                             ultimo.saldoAtual);
}

}  // namespace app
