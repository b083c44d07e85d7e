// The cash register of the sale screen on the demo shop (which controls its register),
// with a pinned clock, a scripted reason box and count form, the supervisor answering the
// real release presenter, and a slip printer that keeps its jobs: the opening check with
// its business day, withdrawals and reinforcements, and the closing under each model.
#include "app/core/cash/cash_register.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/sale/tests/scripted_release.h"
#include "cash_fixture.h"
#include "scripted_cash_forms.h"
#include "util/files.h"

namespace {

using Strings = std::vector<std::string>;

// The login whose release a withdrawal accepts. The refused case further down uses CAIXA2 instead.
const ScriptedRelease::Login kSupervisor{"SUPERVISOR", "9999"};

// Works the register through its key handlers and judges it by the rows it leaves in mov_caixa,
// the messages kept by the prompter and what the scripted forms recorded. AddMovement builds
// earlier states directly in the table, where the handlers would always write the current time.
class CashRegisterTest : public CashFixture {
 protected:
  // Bypasses the register, so a row can have any operator, instant and description. Of the amounts
  // just the balance is given, which is the figure the next movement or closing carries on from.
  void AddMovement(int venId, util::DateTime at, const char* descricao, const char* saldo) {
    connection.Execute(
        "INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao, mcx_saldo_atual) VALUES (?, ?, ?, ?)",
        {venId, at, descricao, Money(saldo)});
  }

  // The operator's journal, oldest first.
  std::vector<app::CashMovement> Journal(int venId = 1) {
    // The range spans March widely enough to hold each day these tests use, the 13th to the 16th,
    // so rows of neighbouring business days are counted too.
    return app::LerMovimentos(connection, venId, {At(1, 0), At(31, 0)});
  }
  Strings Descriptions(int venId = 1) {
    Strings descriptions;
    for (const app::CashMovement& m : Journal(venId)) descriptions.push_back(m.descricao);
    return descriptions;
  }
  // The table name is joined into the SQL as text, since a name can't be a parameter. The callers
  // pass literals.
  std::int64_t Count(const char* table) {
    return connection.Execute(std::string("SELECT COUNT(*) AS n FROM ") + table)(0, "N").AsInteger();
  }

  // The register opened at `at` with `saldo` as its balance.
  void Open(util::DateTime at, const char* saldo = "0") { AddMovement(1, at, "ABERTURA CAIXA", saldo); }
  // Replaces any reasons still scripted and presses F9. Under a counting model this also runs the
  // count form and the closing question; no answer is scripted for that question here, and the
  // closing goes through.
  void Close(const char* motivo) {
    motivo_.answers = {{motivo}};
    caixa.btnF9Click();
  }

  ScriptedRelease release;
  // This is the real presenter; just the login it asks for is scripted through release.
  // Withdrawals are therefore refused or released by the permissions in the database.
  app::OperationPermissions permissoes{connection, operador, prompter, errorLog, release};
  ScriptedReason motivo_;
  ScriptedCount contagem;
  KeptSlips slips;
  // Declared last because it is built from the members above: C++ initialises members in the order
  // of declaration and destroys them in reverse. It works on the same scripted objects, so a test
  // can change their answers after construction.
  app::CashRegister caixa{connection, operador, prompter, errorLog, permissoes, {motivo_, contagem, slips}};
};

// With control off the check has to let the sale go on. F8, the key that opens the register, is
// silent as well and shows no reason box.
TEST_F(CashRegisterTest, WithCashControlOffTheCheckPassesAndWritesNothing) {
  Configure("MODELO 1", "F");
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  caixa.btnF8Click();
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(motivo_.shown.empty());
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(CashRegisterTest, TheOpeningBoxOpensTheRegisterWithItsExactRow) {
  // The third decimal is dropped before anything is stored: 100,004 becomes 100.00 in the initial
  // value, the entry and the balance alike.
  motivo_.answers = {{"INICIO DIA", "100,004"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  EXPECT_EQ(prompter.warnings, Strings{"Caixa ainda não foi Iniciado"});
  ASSERT_EQ(motivo_.shown.size(), 1u);
  EXPECT_TRUE(motivo_.shown[0].abertura);
  // The box is given both lists of reasons even when it is opening the register; the abertura flag
  // tells which of the two uses it is for.
  EXPECT_EQ(motivo_.shown[0].aberturas, (Strings{"ABERTURA CAIXA", "INICIO DIA"}));
  EXPECT_EQ(motivo_.shown[0].fechamentos, (Strings{"CAIXA FECHADO", "FINAL EXPEDIENTE"}));
  const db::ResultSet row = connection.Execute("SELECT * FROM mov_caixa");
  ASSERT_EQ(row.RowCount(), 1u);
  EXPECT_EQ(row(0, "VEN_ID").AsInteger(), 1);
  EXPECT_EQ(row(0, "MCX_DTA_MOVIMENTO").AsDateTime(), At(14, 10));
  EXPECT_EQ(row(0, "MCX_DESCRICAO").AsString(), "INICIO DIA");
  EXPECT_EQ(row(0, "MCX_VLR_INICIAL").AsCurrency(), Money("100"));  // to the cent
  EXPECT_EQ(row(0, "MCX_VLR_ENTRADA").AsCurrency(), Money("100"));
  EXPECT_EQ(row(0, "MCX_SALDO_ATUAL").AsCurrency(), Money("100"));
  EXPECT_EQ(row(0, "MCX_SALDO_ANTERIOR").AsCurrency(), Money("0"));
  EXPECT_EQ(row(0, "MCX_VLR_SAIDA").AsCurrency(), Money("0"));
  EXPECT_EQ(row(0, "MCX_VLR_FINAL").AsCurrency(), Money("0"));

  // Open: F8 and the next item say nothing and write nothing.
  prompter.warnings.clear();
  // Both ways to the opening are tried on an open register, and the box must stay at its one
  // showing.
  caixa.btnF8Click();
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  EXPECT_EQ(motivo_.shown.size(), 1u);
  EXPECT_EQ(Journal().size(), 1u);
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(CashRegisterTest, TheReasonBoxClosesOnlyWithAReasonAndAnAmountNotBelowZero) {
  // One box takes these five pairs in turn, warning after each refusal, until a pair passes. A
  // reason of blanks counts as none, and an amount of 0 is accepted, since a register may start
  // empty.
  motivo_.answers = {{"", "10"}, {"   ", "10"}, {"INICIO DIA", "-5"}, {"INICIO DIA", "abc"}, {"INICIO DIA", "0"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  EXPECT_EQ(prompter.warnings, (Strings{"Caixa ainda não foi Iniciado", "É Necessário Informar um Motivo!",
                                        "É Necessário Informar um Motivo!", "Valor Incorreto! Tente Novamente.",
                                        "Valor Incorreto! Tente Novamente."}));
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_EQ(Journal()[0].saldoAtual, Money("0"));

  // A box left without a reason (Esc, Cancelar, its window closed) opens nothing.
  connection.Execute("DELETE FROM mov_caixa");
  // A single pair without a reason and none after it, so the box ends without a result and the
  // check returns false, which refuses the sale.
  motivo_.answers = {{"", "0"}};
  EXPECT_FALSE(caixa.verificar_caixa_aberto());
  EXPECT_TRUE(Journal().empty());

  // Any typed text is a reason, cut to the column's width.
  motivo_.answers = {{"TROCO TRAZIDO PELO GERENTE DA LOJA NO COMECO DO TURNO DA MANHA", "5"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  // The first 50 characters of the typed text; the cut falls in the middle of TURNO.
  EXPECT_EQ(Journal()[0].descricao, "TROCO TRAZIDO PELO GERENTE DA LOJA NO COMECO DO TU");
}

TEST_F(CashRegisterTest, TheOpeningAndTheMovementsReadAmountsAsABrazilianWritesThem) {
  const std::string neitherWay = "' não é um valor: o ponto separa os milhares (1.500) e a vírgula, os centavos (1,50)";
  // Two refusals and an accepted amount in one box. "1.50" fails because a point must separate
  // groups of three digits, the second is too large, and "1.500,5" is read as 1500.50.
  motivo_.answers = {{"INICIO DIA", "1.50"}, {"INICIO DIA", "900.000.000.000.000"}, {"INICIO DIA", "1.500,5"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  // The reason box reports a bad amount as a warning, whereas the input box of F7 below reports it
  // as an error. The two lists have to be checked separately.
  EXPECT_EQ(prompter.warnings, (Strings{"Caixa ainda não foi Iniciado", "'1.50" + neitherWay, "Valor inválido"}));
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_EQ(Journal()[0].vlrInicial, Money("1500.50"));

  // Asked again after each refusal, saying why.
  prompter.inputs = {"1.5.0", "900.000.000.000.000", "1.500"};
  // Takes three boxes: two refused values, then 1.500. The balance becomes 1500.50 + 1500.00 =
  // 3000.50.
  caixa.btnF7Click();
  EXPECT_EQ(prompter.errors, (Strings{"'1.5.0" + neitherWay, "Valor inválido"}));
  EXPECT_EQ(prompter.inputBoxes.size(), 3u);
  ASSERT_EQ(Journal().size(), 2u);
  EXPECT_EQ(Journal()[1].vlrEntrada, Money("1500"));
  EXPECT_EQ(Journal()[1].saldoAtual, Money("3000.50"));

  // A balance up to the largest amount is taken, none beyond it.
  prompter.inputs = {"9.999.999.996.999,49"};
  // Chosen to land exactly on the limit: 3000.50 + 9,999,999,996,999.49 = 9,999,999,999,999.99.
  caixa.btnF7Click();
  ASSERT_EQ(Journal().size(), 3u);
  EXPECT_EQ(Journal()[2].saldoAtual, Money("9999999999999.99"));
  prompter.inputs = {"0,01"};
  // One cent is a valid amount by itself, but it would lift the balance past the limit. The
  // resulting balance has to be checked, not just the typed value. The errors accumulate from the
  // earlier F7, hence three in all.
  caixa.btnF7Click();
  EXPECT_EQ(prompter.errors, (Strings{"'1.5.0" + neitherWay, "Valor inválido", "Valor inválido"}));
  EXPECT_EQ(Journal().size(), 3u);
}

// The two closing descriptions act differently: after CAIXA FECHADO the register may be opened
// again on the same business day, while FINAL EXPEDIENTE locks it until 04:00.
TEST_F(CashRegisterTest, AClosedRegisterOpensAgainButAFinishedDayStaysShutUntilTheNextBusinessDay) {
  Open(At(14, 8), "50");
  Close("CAIXA FECHADO");
  motivo_.answers = {{"ABERTURA CAIXA", "20"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  const std::vector<app::CashMovement> journal = Journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[1].descricao, "CAIXA FECHADO");
  EXPECT_EQ(journal[2].saldoAnterior, Money("0"));  // a new balance
  EXPECT_EQ(journal[2].saldoAtual, Money("20"));

  Close("FINAL EXPEDIENTE");
  prompter.warnings.clear();
  const std::size_t shown = motivo_.shown.size();
  // One minute before the boundary, on the next calendar date, yet still in the business day of
  // the 14th. A comparison of calendar dates would unlock the register at midnight.
  SetNow(At(15, 3, 59));  // still the same business day
  EXPECT_FALSE(caixa.verificar_caixa_aberto());
  caixa.btnF8Click();
  EXPECT_EQ(prompter.warnings, (Strings{"Caixa já Finalizou o Expediente!", "Caixa já Finalizou o Expediente!"}));
  // The finished day is reported before the reason box would appear, for the item check and for F8
  // alike.
  EXPECT_EQ(motivo_.shown.size(), shown);
  // Opening, closing, second opening and the final closing; the two refused attempts added no row.
  EXPECT_EQ(Journal().size(), 4u);

  SetNow(At(15, 4));  // the next business day starts unopened
  motivo_.answers = {{"INICIO DIA", "0"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  // The 14th ended with FINAL EXPEDIENTE, so the new day doesn't find a register left open.
  EXPECT_TRUE(prompter.questions.empty());
  EXPECT_EQ(Descriptions().back(), "INICIO DIA");
}

TEST_F(CashRegisterTest, ARegisterLeftOpenOnAnEarlierDayIsClosedOnYesAndLeftOnNoWhichIsProposed) {
  // Opened on the evening of the 13th and never closed. The later reinforcement raises the balance
  // to 80, the figure the automatic closing has to take, not the 50 of the opening.
  Open(At(13, 22), "50");
  AddMovement(1, At(13, 23, 30), "SUPRIMENTO", "80");
  const char* question = "Um Caixa foi Aberto e ainda NÃO Fechado! Deseja Fechar esse Caixa?";

  prompter.answers = {false};
  motivo_.answers = {{"ABERTURA CAIXA", "0"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());  // No: nothing written, the day's opening asked
  EXPECT_EQ(prompter.questions, Strings{question});
  EXPECT_EQ(prompter.questionsDefaultNo, Strings{question});  // closing is never a reflex Enter
  EXPECT_EQ(Descriptions(), (Strings{"ABERTURA CAIXA", "SUPRIMENTO", "ABERTURA CAIXA"}));

  // Removes the opening that the No branch wrote on the 14th, so that Yes can be tried on the same
  // state: a register open since the 13th.
  connection.Execute("DELETE FROM mov_caixa WHERE mcx_dta_movimento >= ?", {At(14, 4)});
  prompter.questions.clear();
  prompter.answers = {true};
  // Closing the earlier day answers false, so the item that triggered the check is refused. The
  // new day is still unopened and is dealt with by the next attempt.
  EXPECT_FALSE(caixa.verificar_caixa_aberto());
  EXPECT_EQ(prompter.questions, Strings{question});
  EXPECT_EQ(prompter.infos, Strings{"Caixa Fechado!"});
  const std::vector<app::CashMovement> journal = Journal();
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[2].descricao, "FINAL EXPEDIENTE");
  EXPECT_EQ(journal[2].dtaMovimento, At(13, 23, 31));  // a minute after the last movement
  EXPECT_EQ(journal[2].saldoAtual, Money("80"));
  EXPECT_EQ(journal[2].saldoAnterior, Money("80"));
  EXPECT_EQ(journal[2].vlrFinal, Money("80"));

  // The next attempt asks nothing about the earlier day and opens the new one.
  prompter.questions.clear();
  // Would fail if the automatic closing were not recognised as the end of the 13th: the question
  // would come back in place of the opening box.
  motivo_.answers = {{"INICIO DIA", "0"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  EXPECT_TRUE(prompter.questions.empty());
}

// The automatic closing is stamped one minute after the last movement, but no later than 03:59:59
// of that business day and never before the movement itself. From 04:00 on it would count as the
// end of the new day and lock it.
TEST_F(CashRegisterTest, TheAutomaticClosingStaysInTheEarlierDayAtTheFourOClockBoundary) {
  struct Case {
    util::DateTime last;
    util::DateTime closing;
  };
  // In the first case 03:59:30 plus a minute gives 04:00:30, so the limit of 03:59:59 applies. In
  // the second the movement is half a second past that limit, and closing at 03:59:59 would put it
  // before the movement it follows, so it shares the movement's time.
  const Case cases[] = {
      {At(14, 3, 59, 30), At(14, 3, 59, 59)},            // a minute later would be the new day
      {At(14, 3, 59, 59, 500), At(14, 3, 59, 59, 500)},  // within the last second: its own instant
      {At(14, 3, 58, 0), At(14, 3, 59, 0)},              // a minute later, still the earlier day
      {At(13, 4, 0, 0), At(13, 4, 1, 0)},                // at the earlier day's own boundary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last.Format("dd/mm hh:nn:ss.zzz"));
    connection.Execute("DELETE FROM mov_caixa");
    // The first instant of the new day, when a row of 03:59:59,500 already belongs to the day
    // before.
    SetNow(At(14, 4));
    Open(c.last, "10");
    prompter.answers = {true};
    EXPECT_FALSE(caixa.verificar_caixa_aberto());
    const std::vector<app::CashMovement> journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1].descricao, "FINAL EXPEDIENTE");
    EXPECT_EQ(journal[1].dtaMovimento, c.closing);

    // The new day is not locked, and the earlier day counts as finished.
    prompter.questions.clear();
    prompter.warnings.clear();
    motivo_.answers = {{"INICIO DIA", "0"}};
    // The real proof of the boundary: a closing stamped at 04:00 or later would make this check
    // return false with the warning of a finished day.
    EXPECT_TRUE(caixa.verificar_caixa_aberto());
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(prompter.warnings, Strings{"Caixa ainda não foi Iniciado"});
  }
}

TEST_F(CashRegisterTest, AMovementAtTheBoundaryBelongsToTheDayItStartsOnly) {
  // A closing at exactly 04:00, looked at from one second before and from the same instant. A
  // business day includes its starting instant and excludes the start of the next.
  AddMovement(1, At(14, 4), "FINAL EXPEDIENTE", "0");
  SetNow(At(14, 3, 59, 59));
  motivo_.answers = {{"ABERTURA CAIXA", "0"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());  // not yet the day it finished
  // The opening just written at 03:59:59 belongs to the day of the 13th. Left in place, it would
  // raise the question about an unclosed register and hide what is tested next.
  connection.Execute("DELETE FROM mov_caixa WHERE mcx_descricao <> 'FINAL EXPEDIENTE'");
  SetNow(At(14, 4));
  prompter.warnings.clear();
  EXPECT_FALSE(caixa.verificar_caixa_aberto());
  EXPECT_EQ(prompter.warnings, Strings{"Caixa já Finalizou o Expediente!"});
}

// Each row of operator 2 would change the result if it were read for operator 1: the first would
// raise the question about yesterday, the second would refuse the day, and the third would show a
// closed register.
TEST_F(CashRegisterTest, OneOperatorNeverSeesAnothersRows) {
  AddMovement(2, At(13, 20), "ABERTURA CAIXA", "10");  // left open yesterday
  AddMovement(2, At(14, 9), "FINAL EXPEDIENTE", "10");
  AddMovement(2, At(14, 9, 30), "CAIXA FECHADO", "10");
  motivo_.answers = {{"ABERTURA CAIXA", "5"}};
  EXPECT_TRUE(caixa.verificar_caixa_aberto());
  EXPECT_TRUE(prompter.questions.empty());
  EXPECT_EQ(prompter.warnings, Strings{"Caixa ainda não foi Iniciado"});

  prompter.inputs = {"7"};
  caixa.btnF7Click();
  // Operator 2's rows carry a balance of 10, so a lookup without the operator would show up as 10
  // here instead of 5.
  EXPECT_EQ(Journal().back().saldoAnterior, Money("5"));  // its own balance, not the other's
  EXPECT_EQ(Journal(2).size(), 3u);
}

TEST_F(CashRegisterTest, ReinforcementsAndWithdrawalsCarryTheBalance) {
  Open(At(14, 8), "50");
  prompter.inputs = {"100,00"};
  caixa.btnF7Click();
  // A reinforcement puts money in and needs no supervisor; the withdrawal below does.
  EXPECT_TRUE(release.titles.empty());
  app::CashMovement row = Journal().back();
  EXPECT_EQ(row.descricao, "SUPRIMENTO");
  EXPECT_EQ(row.vlrEntrada, Money("100"));
  EXPECT_EQ(row.vlrSaida, Money("0"));
  EXPECT_EQ(row.saldoAnterior, Money("50"));
  EXPECT_EQ(row.saldoAtual, Money("150"));
  EXPECT_EQ(row.dtaMovimento, At(14, 10));
  EXPECT_EQ(prompter.inputBoxes[0].title, "Valor do Suprimento");
  EXPECT_EQ(prompter.inputBoxes[0].prompt, "Valor do Suprimento");
  EXPECT_EQ(prompter.inputBoxes[0].initial, "0");

  // The slips print once the withdrawal and its audit row are committed.
  db::Connection other;
  // A second connection sees just what the first has committed, so it can tell a committed
  // withdrawal from one still pending.
  other.Open(database.Params());
  std::vector<std::int64_t> committedAtPrint;
  // The query pairs each SANGRIA row with each row of logs, so it gives 1 when both are visible
  // and 0 if either is missing. It runs at each print, which is why two slips leave two ones.
  slips.onPrint = [&] {
    committedAtPrint.push_back(
        other.Execute("SELECT COUNT(*) AS n FROM mov_caixa m, logs l WHERE m.mcx_descricao = 'SANGRIA'")(0, "N")
            .AsInteger());
  };
  release.logins = {kSupervisor};
  prompter.inputs = {"30,00"};
  caixa.btnF6Click();
  EXPECT_EQ(release.titles, Strings{"Liberação para Sangria"});
  row = Journal().back();
  EXPECT_EQ(row.descricao, "SANGRIA");
  EXPECT_EQ(row.vlrSaida, Money("30"));
  EXPECT_EQ(row.vlrEntrada, Money("0"));
  EXPECT_EQ(row.saldoAnterior, Money("150"));
  // The balance runs on from row to row: 50 + 100 = 150, then 150 - 30 = 120.
  EXPECT_EQ(row.saldoAtual, Money("120"));
  const db::ResultSet log = connection.Execute("SELECT * FROM logs");
  ASSERT_EQ(log.RowCount(), 1u);
  EXPECT_EQ(log(0, "LOG_DESCRICAO").AsString(), "Lançamento Sangria - ");
  // The audit row points to the withdrawal by its key, the third after the opening and the
  // reinforcement.
  EXPECT_EQ(log(0, "LOG_CHAVE_REGISTRO").AsString(), "3");
  EXPECT_EQ(log(0, "LOG_TELA_REGISTRO").AsString(), "Movimento Caixa");
  EXPECT_EQ(log(0, "VEN_ID").AsInteger(), 1);
  ASSERT_EQ(slips.printed.size(), 2u);  // two print jobs
  EXPECT_EQ(committedAtPrint, (std::vector<std::int64_t>{1, 1}));
  for (const app::WithdrawalSlip& slip : slips.printed) {
    EXPECT_EQ(slip.rllHorario, "14/03/2026 10:00:00");
    EXPECT_EQ(slip.rllSolicitante, "CAIXA1");
    EXPECT_EQ(slip.rllAutorizado, "SUPERVISOR");
    EXPECT_EQ(slip.rllValor, "R$ 30,00");
    EXPECT_EQ(slip.rlmObs, "");
  }
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(CashRegisterTest, AWithdrawalWithoutReleaseWritesAndPrintsNothing) {
  struct Case {
    const char* name;
    std::vector<ScriptedRelease::Login> logins;
    Strings warnings;
  };
  // CAIXA2 logs in but lacks the permission, which gives a warning. With no login scripted the
  // release is cancelled, and that passes in silence.
  const Case cases[] = {
      {"refused", {{"CAIXA2", "5678"}}, {"Seu Usuário não Possui Permissão para Autorizar uma RETIRADA!"}},
      {"cancelled", {}, {}},
  };
  Open(At(14, 8), "50");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    release.logins = {c.logins.begin(), c.logins.end()};
    prompter.warnings.clear();
    // An amount is scripted in both cases, so the missing release is what stops the withdrawal.
    prompter.inputs = {"30"};
    caixa.btnF6Click();
    EXPECT_EQ(prompter.warnings, c.warnings);
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Count("logs"), 0);
    EXPECT_TRUE(slips.printed.empty());
  }
}

TEST_F(CashRegisterTest, TheAmountIsAskedAgainUntilItIsAboveZeroAndCancelWritesNothing) {
  Open(At(14, 8), "50");
  // Text, a negative value and zero are each refused before 25,50 is taken. Zero is allowed for an
  // opening, but a movement of nothing is not.
  prompter.inputs = {"abc", "-10", "0", "25,50"};
  caixa.btnF7Click();
  EXPECT_EQ(prompter.inputBoxes.size(), 4u);
  EXPECT_EQ(Journal().back().vlrEntrada, Money("25.5"));

  // F6 takes both entries, the bad text and then the cancel. Nothing is left for F7, whose box
  // counts as cancelled.
  prompter.inputs = {"abc", std::nullopt};
  caixa.btnF6Click();
  caixa.btnF7Click();  // cancelled at once
  EXPECT_EQ(Journal().size(), 2u);
  // The amount comes before the release, so a cancelled amount never calls the supervisor.
  EXPECT_TRUE(release.titles.empty());
  EXPECT_TRUE(slips.printed.empty());
}

TEST_F(CashRegisterTest, AClosedRegisterOrAFinishedDayTakesNoMovement) {
  // Both descriptions block movements equally; the difference between them matters just for
  // opening again.
  for (const char* closing : {"CAIXA FECHADO", "FINAL EXPEDIENTE"}) {
    SCOPED_TRACE(closing);
    connection.Execute("DELETE FROM mov_caixa");
    Open(At(14, 8), "50");
    AddMovement(1, At(14, 9), closing, "50");
    prompter.warnings.clear();
    // The supervisor and an amount for each key stand ready, so without the refusal both movements
    // would go through and the journal would grow beyond its two rows.
    release.logins = {kSupervisor};
    prompter.inputs = {"10", "10"};
    caixa.btnF6Click();
    caixa.btnF7Click();
    EXPECT_EQ(prompter.warnings, (Strings{"Caixa Fechado! Operação não pode ser Realizada!",
                                          "Caixa Fechado! Operação não pode ser Realizada!"}));
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_TRUE(release.titles.empty());
  }
}

// Unlike sale items, movements don't depend on the opening check. With no earlier row to carry on
// from, the previous balance is 0 and the 40 becomes the whole balance.
TEST_F(CashRegisterTest, MovementsNeedNoOpeningNorCashControl) {
  Configure("MODELO 1", "F");
  prompter.inputs = {"40"};
  caixa.btnF7Click();
  const std::vector<app::CashMovement> journal = Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].saldoAnterior, Money("0"));
  EXPECT_EQ(journal[0].saldoAtual, Money("40"));
}

TEST_F(CashRegisterTest, AFailureInTheMiddleOfAWithdrawalLeavesNothing) {
  Open(At(14, 8), "50");
  connection.Execute("CREATE EXCEPTION E_TESTE 'falha no caixa'");
  // Fails the insert of the withdrawal itself, after the amount and the release have been
  // accepted.
  connection.Execute(
      "CREATE TRIGGER MOV_CAIXA_TESTE FOR MOV_CAIXA BEFORE INSERT AS BEGIN "
      "IF (NEW.MCX_DESCRICAO = 'SANGRIA') THEN EXCEPTION E_TESTE; END");
  release.logins = {kSupervisor};
  prompter.inputs = {"30"};
  // The handler catches the database error, shows one message and writes to the error log, in
  // contrast to the count form, which lets the error reach its caller.
  caixa.btnF6Click();
  EXPECT_EQ(Journal().size(), 1u);
  EXPECT_EQ(Count("logs"), 0);  // the audit row went with the movement
  EXPECT_TRUE(slips.printed.empty());
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_NE(util::ReadTextFile(shop.File("VornLogError.log")).find("Erro Usuario [Falha Movimentar Caixa]"),
            std::string::npos);
}

TEST_F(CashRegisterTest, EveryClosingModelRecordsTheReasonAndTheBalance) {
  struct Case {
    const char* modelo;
    bool counted;
  };
  // MODELO 7 and MODELO 8 go through the count form and the question before the reason; MODELO 1
  // and an empty model go straight to the reason.
  const Case cases[] = {{"MODELO 1", false}, {"MODELO 7", true}, {"MODELO 8", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modelo);
    connection.Execute("DELETE FROM mov_caixa");
    Configure(c.modelo);
    Open(At(14, 8), "50");
    // The last row holds 12.50, which doesn't follow from the opening's 50. That tells a balance
    // taken from the last movement from one added up over the day.
    AddMovement(1, At(14, 9), "SANGRIA", "12,5");
    contagem.runs = 0;
    motivo_.shown.clear();
    prompter.questions.clear();
    prompter.questionsDefaultNo.clear();
    // The empty reason is refused inside the same box, which then takes the second pair. Hence one
    // warning but a single showing.
    motivo_.answers = {{""}, {"CAIXA FECHADO"}};
    prompter.warnings.clear();
    caixa.btnF9Click();
    EXPECT_EQ(contagem.runs, c.counted ? 1 : 0);
    EXPECT_EQ(prompter.questions, c.counted ? Strings{"Deseja Fechar o Caixa?"} : Strings{});
    ASSERT_EQ(motivo_.shown.size(), 1u);
    EXPECT_FALSE(motivo_.shown[0].abertura);                     // the closing reason alone
    EXPECT_EQ(prompter.questionsDefaultNo, prompter.questions);  // a habitual Enter closes nothing
    EXPECT_EQ(prompter.warnings, Strings{"É Necessário Informar um Motivo!"});
    const app::CashMovement closing = Journal().back();
    EXPECT_EQ(closing.descricao, "CAIXA FECHADO");
    EXPECT_EQ(closing.dtaMovimento, At(14, 10));
    EXPECT_EQ(closing.saldoAnterior, Money("12.5"));
    EXPECT_EQ(closing.saldoAtual, Money("12.5"));
    EXPECT_EQ(closing.vlrFinal, Money("12.5"));
    EXPECT_EQ(caixa.QCaixa_Grid().back().descricao, "CAIXA FECHADO");  // reread
  }
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(CashRegisterTest, NoToTheClosingQuestionKeepsTheCountAndWritesNoClosing) {
  Configure("MODELO 8");
  Open(At(14, 8), "50");
  // The script runs while F9 has the count form open and ticks PIX as the operator would. The
  // input is set inside it, just before the box that uses it.
  contagem.script = [this](app::CashCount& tela) {
    prompter.inputs = {"10,00"};
    tela.clbPagamentosClickCheck(3, true);  // PIX
  };
  prompter.answers = {false};
  caixa.btnF9Click();
  // The count is saved as it is declared, before the closing question, so No can't take it back.
  // F9 may be pressed again later with the declaration in place.
  EXPECT_EQ(Count("pagamentos_caixa"), 1);
  EXPECT_EQ(Journal().size(), 1u);
  EXPECT_TRUE(motivo_.shown.empty());
}

// A closing doesn't require an opening. On a day without movements there is no balance to carry,
// so the row is written with 0.
TEST_F(CashRegisterTest, AnEmptyDayClosesWithBalanceZeroUnderTheCountModel) {
  Configure("MODELO 7");
  Close("FINAL EXPEDIENTE");
  EXPECT_EQ(contagem.runs, 1);
  const std::vector<app::CashMovement> journal = Journal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].descricao, "FINAL EXPEDIENTE");
  EXPECT_EQ(journal[0].saldoAtual, Money("0"));
}

TEST_F(CashRegisterTest, F9EndsWithTheReportOfTheDayItClosedAndTheCountFormShowsItsDate) {
  Strings reports;  // "direct" (F9) or "count form", and the day reported
  // The flag tells the two sources apart: true for the report F9 prints after a closing, false for
  // one asked for on the count form.
  caixa.imprimir_FechamentoCaixa = [&reports](bool direto, util::DateTime data) {
    reports.push_back(std::string(direto ? "direct " : "count form ") + data.Format("dd/mm/yyyy hh:nn"));
  };
  Configure("MODELO 7");
  // Stays in place for all three closings below. The date set on the form affects its own report
  // and must not leak into the one F9 prints afterwards.
  contagem.script = [](app::CashCount& tela) {
    tela.edtDta_Reimpressao = At(12, 0);
    tela.btnImpressaoClick();
  };
  Open(At(14, 8), "50");
  Close("CAIXA FECHADO");
  EXPECT_EQ(reports, (Strings{"count form 12/03/2026 00:00", "direct 14/03/2026 00:00"}));

  // Closed past midnight: the report is of the business day it closed.
  reports.clear();
  // At 02:00 on the 15th the business day is still the 14th. The opening at 01:00 belongs to it as
  // well, and makes the register open again after the earlier CAIXA FECHADO.
  SetNow(At(15, 2));
  Open(At(15, 1), "50");
  Close("FINAL EXPEDIENTE");
  EXPECT_EQ(reports, (Strings{"count form 12/03/2026 00:00", "direct 14/03/2026 00:00"}));

  // No closing, no report.
  reports.clear();
  SetNow(At(16, 10));
  Open(At(16, 8), "50");
  prompter.answers = {true, false};  // the count form's question, then "Deseja Fechar o Caixa?"
  caixa.btnF9Click();
  // The closing was declined, so the direct report is absent, while the one requested on the count
  // form had already been shown.
  EXPECT_EQ(reports, Strings{"count form 12/03/2026 00:00"});
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(CashRegisterTest, F9IsRefusedOnAClosedRegisterEvenWithCashControlOffAndOtherwiseWithoutIt) {
  Configure("MODELO 7", "F");
  Open(At(14, 8), "50");
  AddMovement(1, At(14, 9), "CAIXA FECHADO", "50");
  // Control is off and the register is closed, so two refusals apply. The warning shows that the
  // closed register is checked first.
  caixa.btnF9Click();
  EXPECT_EQ(prompter.warnings, Strings{"Caixa já Fechado! Operação não pode ser Realizada!"});

  connection.Execute("DELETE FROM mov_caixa WHERE mcx_descricao = 'CAIXA FECHADO'");
  // With the closing row gone the register is open, and now the disabled setting is what stops F9.
  // It does so before the count form or the reason box appears.
  caixa.btnF9Click();
  EXPECT_EQ(prompter.infos, Strings{"Opção não Habilitada nas Configurações do Sistema!"});
  EXPECT_EQ(Journal().size(), 1u);
  EXPECT_EQ(contagem.runs, 0);
  EXPECT_TRUE(motivo_.shown.empty());
}

TEST_F(CashRegisterTest, TheSaleScreenOpensTheRegisterOnTheFirstItemAndRefusesItemsAfterTheDayEnded) {
  // Joins the real check to the sale screen, which calls it as items are entered and drops the
  // item when it returns false.
  screen.verificar_caixa_aberto = [this] { return caixa.verificar_caixa_aberto(); };
  screen.iniciar_venda();
  // Types a barcode and leaves the field, the step that adds an item to the sale.
  const auto sell = [this] {
    screen.entrada.codigo = "7891007000017";
    screen.edtCod_ProdutoExit();
  };
  motivo_.answers = {{"INICIO DIA", "100"}};
  sell();
  EXPECT_EQ(screen.itens.RowCount(), 1u);
  EXPECT_EQ(Descriptions(), Strings{"INICIO DIA"});
  // The second item finds the register open, so the reason box is not shown again.
  sell();
  EXPECT_EQ(screen.itens.RowCount(), 2u);
  EXPECT_EQ(motivo_.shown.size(), 1u);

  Close("FINAL EXPEDIENTE");
  prompter.warnings.clear();
  // Hours after the closing but before 04:00, so still the finished day: the item is refused with
  // a warning and the two already sold stay on the sale.
  SetNow(At(14, 23));
  sell();
  EXPECT_EQ(screen.itens.RowCount(), 2u);
  EXPECT_EQ(prompter.warnings, Strings{"Caixa já Finalizou o Expediente!"});
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
