#pragma once
// The cash journal: the table MOV_CAIXA, one row per movement of an operator's register,
// each carrying the balance before and after it, so the register's balance is always that
// of its latest row. Descriptions that carry meaning: "CAIXA FECHADO" and "FINAL
// EXPEDIENTE" close the register (the second also ends the working day), "SANGRIA" and
// "SUPRIMENTO" move money; any other text opens it (the opening reason). Movements are
// stamped with the checkout's clock (util::Now()), and read oldest first, rows of the same
// instant in the order they were written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/cash/business_day.h"
#include "app/db/db_connection.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace app {

inline constexpr const char* kCaixaFechado = "CAIXA FECHADO";
inline constexpr const char* kFinalExpediente = "FINAL EXPEDIENTE";
inline constexpr const char* kSangria = "SANGRIA";
inline constexpr const char* kSuprimento = "SUPRIMENTO";

// Whether a movement described so closes the register.
bool FechaCaixa(std::string_view descricao);

struct CashMovement {
  int mcxId = 0;  // given by the database
  int venId = 0;
  util::DateTime dtaMovimento;
  std::string descricao;
  util::Currency vlrInicial;     // an opening's initial amount
  util::Currency vlrFinal;       // a closing's final balance
  util::Currency vlrEntrada;     // money in: an opening's amount, a reinforcement
  util::Currency vlrSaida;       // money out: a withdrawal
  util::Currency saldoAnterior;  // the balance before the row
  util::Currency saldoAtual;     // the balance after it
};

// The movements of operator `venId` in `dia` (QCaixa_Grid), oldest first. The last one
// decides whether the register is open.
std::vector<CashMovement> LerMovimentos(db::Connection& connection, int venId, const BusinessDay& dia);

// The operator's latest movement before `instante`; nothing when there is none.
std::optional<CashMovement> UltimoMovimentoAntes(db::Connection& connection, int venId, util::DateTime instante);

// Appends `movimento` inside the caller's transaction (its mcxId is not written) and
// answers the key the database gave the new row.
int GravarMovimento(db::Transaction& transaction, const CashMovement& movimento);

// The rows the cash rules append.
// An opening: a new balance that starts at the initial amount (rounded to cents).
CashMovement MovimentoAbertura(int venId, util::DateTime quando, std::string motivo, util::Currency valor);
// A withdrawal ("SANGRIA", money out) or reinforcement (any other, money in) of `valor`
// on a register whose balance was `saldo`.
CashMovement MovimentoCaixa(int venId, util::DateTime quando, std::string descricao, util::Currency valor,
                            util::Currency saldo);
// A closing with `motivo`: moves no money, its final value is the balance.
CashMovement MovimentoFechamento(int venId, util::DateTime quando, std::string motivo, util::Currency saldo);
// The "FINAL EXPEDIENTE" that closes a register left open on an earlier business day,
// whose last movement is `ultimo`, carrying its balance. It is stamped a minute after that
// movement but always before `inicioDoDia`, the start of the current business day, so it
// never lands in (and locks) the current day.
CashMovement FinalExpedienteAutomatico(const CashMovement& ultimo, util::DateTime inicioDoDia);

}  // namespace app
