// The count form's presenter on the demo shop (methods DINHEIRO, CREDITO, DEBITO, PIX,
// CREDIARIO and MOEDAS), with a pinned clock and scripted input boxes: counting cash note
// by note, single amounts, cancelled and refused values, a failure half way, editing,
// unticking and deleting declarations, and the business day (from 04:00) that the form
// shows, counts and previews.
#include "app/core/cash/cash_count.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/cash/closing_report.h"
#include "app/db/db_error.h"
#include "cash_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// The two constants are positions in clbPagamentos and double as the item argument of
// clbPagamentosClickCheck. They hold because the demo shop lists DINHEIRO first and PIX fourth,
// which the first test checks before relying on them.
constexpr std::size_t kDinheiro = 0;
constexpr std::size_t kPix = 3;

// Connection and prompter come from the fixture and outlive a form. A second form therefore sees
// what the first one wrote to the table, while scripted inputs and recorded messages carry over
// until a test replaces or clears them.
class CashCountTest : public CashFixture {
 protected:
  // Runs after the base constructor, so 18:00 replaces the fixture's 10:00. Tests compare
  // registration times with At(14, 18) exactly, which works because the clock stands still.
  CashCountTest() { SetNow(At(14, 18)); }

  // A count form of the closing model, as F9 opens it.
  std::unique_ptr<app::CashCount> Form(const char* modelo) {
    // The model is handed over directly in the settings, so a test here picks it by argument and
    // has no need to change the configuration row with Configure.
    auto form = std::make_unique<app::CashCount>(connection, operador, prompter, app::CashSettings{true, modelo});
    form->FormCreate();
    return form;
  }

  // Reads the whole table, with no filter on operator or day, so a row left behind anywhere shows
  // up. Ordering by key gives the order of insertion, which an edit doesn't alter; the list on the
  // form can therefore be ordered differently from these rows.
  db::ResultSet Rows() {
    return connection.Execute(
        "SELECT pgcx_id, pag_id, ven_id, pgcx_descricao, pgcx_valor, pgcx_dta_registro, pgcx_dta_fechamento "
        "FROM pagamentos_caixa ORDER BY pgcx_id");
  }

  // Flattens each line to text such as "[2,00]|6.00", so that one comparison covers description,
  // amount and order. The amount has a decimal point here, unlike the comma in the prompts.
  static Strings Lines(const app::CashCount& form) {
    Strings lines;
    for (const app::DeclaredLine& line : form.lbxPgtos) lines.push_back(line.descricao + "|" + line.valor.ToString(2));
    return lines;
  }

  // DINHEIRO counted under "MODELO 7": notes of 2, 5, 10, 20, 50, 100 and the coins.
  void CountCash(app::CashCount& form, Strings answers) {
    // Replaces whatever inputs were left, then ticks the method, which takes one answer per box
    // from the front. Strings can't hold a cancelled box, so tests that cancel fill
    // prompter.inputs themselves.
    prompter.inputs.assign(answers.begin(), answers.end());
    form.clbPagamentosClickCheck(kDinheiro, true);
  }
};

TEST_F(CashCountTest, ModeloSeteCountsTheCashNoteByNoteInSevenRows) {
  const auto form = Form("MODELO 7");
  ASSERT_EQ(form->clbPagamentos.size(), 6u);
  EXPECT_EQ(form->clbPagamentos[kDinheiro].descricao, "DINHEIRO");
  EXPECT_EQ(form->clbPagamentos[kPix].descricao, "PIX");
  EXPECT_FALSE(form->clbPagamentos[kDinheiro].marcado);

  // The first six answers are numbers of notes and the last is an amount: 3 x 2,00 = 6.00, 1 x
  // 10,00 = 10.00, 2 x 100,00 = 200.00, and 1,35 in coins taken as typed.
  CountCash(*form, {"3", "0", "1", "0", "0", "2", "1,35"});
  EXPECT_TRUE(form->clbPagamentos[kDinheiro].marcado);
  ASSERT_EQ(prompter.inputBoxes.size(), 7u);
  EXPECT_EQ(prompter.inputBoxes[0].title, "[2,00]");
  EXPECT_EQ(prompter.inputBoxes[0].prompt, "QUANTIDADE DE CEDULAS [R$ 2,00]");
  EXPECT_EQ(prompter.inputBoxes[0].initial, "0");
  EXPECT_EQ(prompter.inputBoxes[5].prompt, "QUANTIDADE DE CEDULAS [R$ 100,00]");
  EXPECT_EQ(prompter.inputBoxes[6].title, "[MOEDAS]");
  EXPECT_EQ(prompter.inputBoxes[6].prompt, "VALORES DE MOEDAS");
  // A denomination counted as zero still gets its line and its row, so a complete count has seven
  // of them whatever the answers.
  const Strings expected = {"[2,00]|6.00",  "[5,00]|0.00",     "[10,00]|10.00", "[20,00]|0.00",
                            "[50,00]|0.00", "[100,00]|200.00", "[MOEDAS]|1.35"};
  EXPECT_EQ(Lines(*form), expected);

  const db::ResultSet rows = Rows();
  ASSERT_EQ(rows.RowCount(), 7u);
  for (std::size_t i = 0; i < rows.RowCount(); ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(rows(i, "PGCX_DESCRICAO").AsString() + "|" + rows(i, "PGCX_VALOR").AsCurrency().ToString(2), expected[i]);
    EXPECT_EQ(rows(i, "PGCX_ID").AsInteger(), form->lbxPgtos[i].pgcxId);  // the key the insert gave
    EXPECT_EQ(rows(i, "PAG_ID").AsInteger(), 1);
    EXPECT_EQ(rows(i, "VEN_ID").AsInteger(), 1);
    EXPECT_EQ(rows(i, "PGCX_DTA_REGISTRO").AsDateTime(), At(14, 18));
    // Two dates with different meanings: the registration keeps the instant of the count, 18:00,
    // while the closing date holds the business day at midnight.
    EXPECT_EQ(rows(i, "PGCX_DTA_FECHAMENTO").AsDateTime(), At(14, 0));
  }

  // Loaded again: the method ticked, its lines in the order written.
  const auto again = Form("MODELO 7");
  // This form is a new object, so the tick and the lines can have come only from the table.
  EXPECT_TRUE(again->clbPagamentos[kDinheiro].marcado);
  EXPECT_FALSE(again->clbPagamentos[kPix].marcado);
  EXPECT_EQ(Lines(*again), expected);
}

// Counting note by note takes both MODELO 7 and DINHEIRO. Each case breaks one of the two
// conditions, and either is enough to fall back to a single box for the whole amount.
TEST_F(CashCountTest, AnyOtherMethodOrModelAsksOneValue) {
  struct Case {
    const char* modelo;
    std::size_t item;
    const char* prompt;
    const char* line;
  };
  const Case cases[] = {
      {"MODELO 8", kDinheiro, "Valor [DINHEIRO]", "DINHEIRO|150.50"},
      {"MODELO 7", kPix, "Valor [PIX]", "PIX|150.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    // Without this the first case's row would be loaded by the next form, and row 0 below would no
    // longer be the row of the current case.
    connection.Execute("DELETE FROM pagamentos_caixa");
    prompter.inputBoxes.clear();
    const auto form = Form(c.modelo);
    // One decimal is enough: "150,5" is read as 150.50.
    prompter.inputs = {"150,5"};
    form->clbPagamentosClickCheck(c.item, true);
    ASSERT_EQ(prompter.inputBoxes.size(), 1u);
    EXPECT_EQ(prompter.inputBoxes[0].title, "Valor Pagamento");
    EXPECT_EQ(prompter.inputBoxes[0].prompt, c.prompt);
    EXPECT_EQ(Lines(*form), Strings{c.line});
    EXPECT_EQ(form->lbxPgtos[0].pgcxId, Rows()(0, "PGCX_ID").AsInteger());
    EXPECT_TRUE(form->clbPagamentos[c.item].marcado);
  }
}

// Boxes already answered leave no trace when a later one is cancelled or refused. A partial count
// would pass for a complete one on the next load, so the tick, the list and the table must all
// stay empty.
TEST_F(CashCountTest, ACancelledBoxOrARefusedValueWritesNothing) {
  struct Case {
    const char* name;
    const char* modelo;
    // An optional tells two answers apart: nullopt is a cancelled box, which ends the count
    // silently, while an empty string is a confirmed blank, which gets an error message.
    std::vector<std::optional<std::string>> inputs;
    std::string error;  // empty: cancelled without a word
  };
  const std::string incorreto = "Valor Digitado está Incorreto!";
  const std::string naoInteiro = " não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais";
  // The value 0,99999 lies so close to 1 that rounding it first would turn it into one note. The
  // check on whole numbers has to look at what was typed. Refused counts quote the typed text,
  // while refused coins and single values share one fixed message.
  const Case cases[] = {
      {"a count cancelled half way", "MODELO 7", {"3", "0", "1", std::nullopt}, ""},
      {"the coins cancelled", "MODELO 7", {"1", "1", "1", "1", "1", "1", std::nullopt}, ""},
      {"a negative count", "MODELO 7", {"3", "-1"}, "'-1'" + naoInteiro},
      {"a count that is no number", "MODELO 7", {"3", "abc"}, "'abc'" + naoInteiro},
      {"a count left empty",
       "MODELO 7",
       {"3", ""},
       "Informe a quantidade de cédulas: digite um número inteiro, 0 ou mais"},
      {"a fraction that rounds to a note", "MODELO 7", {"3", "0,99999"}, "'0,99999'" + naoInteiro},
      {"negative coins", "MODELO 7", {"1", "1", "1", "1", "1", "1", "-0,50"}, incorreto},
      {"a value cancelled", "MODELO 8", {std::nullopt}, ""},
      {"a value that is no number", "MODELO 8", {"abc"}, incorreto},
      {"a negative value", "MODELO 8", {"-5"}, incorreto},
  };
  // No DELETE is needed between cases, since none of them may write. A row left by one case would
  // also fail the empty-table check of those after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.errors.clear();
    const auto form = Form(c.modelo);
    prompter.inputs.assign(c.inputs.begin(), c.inputs.end());
    form->clbPagamentosClickCheck(kDinheiro, true);
    // Compares the whole list of errors, so a second message for the same mistake would fail as
    // well as a missing one.
    EXPECT_EQ(prompter.errors, c.error.empty() ? Strings{} : Strings{c.error});
    EXPECT_FALSE(form->clbPagamentos[kDinheiro].marcado);
    EXPECT_TRUE(form->lbxPgtos.empty());
    EXPECT_TRUE(Rows().Empty());
  }
}

// A PIX line of 10.00 is declared before each cash count as a witness: whatever happens to the
// cash, that line, its tick and its row must survive.
TEST_F(CashCountTest, AmountsReadAsABrazilianWritesThemAndARefusedCountLeavesTheLinesAsTheyWere) {
  // Starts in the middle of the sentence, with the quote that closes the typed text. A case puts
  // the opening quote and the text in front, as in "'1.50" + neitherWay.
  const std::string neitherWay = "' não é um valor: o ponto separa os milhares (1.500) e a vírgula, os centavos (1,50)";
  struct Case {
    const char* name;
    const char* modelo;
    Strings inputs;
    std::string error;  // empty: counted
    Strings lines;      // after the PIX line declared first
  };
  const Case cases[] = {
      {"notes and coins with thousands",
       "MODELO 7",
       {"1.000", "0", "0", "0", "0", "0", "1.500,5"},
       "",
       {"PIX|10.00", "[2,00]|2000.00", "[5,00]|0.00", "[10,00]|0.00", "[20,00]|0.00", "[50,00]|0.00", "[100,00]|0.00",
        "[MOEDAS]|1500.50"}},
      {"a value with thousands", "MODELO 8", {"1.500"}, "", {"PIX|10.00", "DINHEIRO|1500.00"}},
      {"notes beyond the column",
       "MODELO 7",
       {"0", "0", "0", "0", "0", "900.000.000.000"},
       "Valor inválido",
       {"PIX|10.00"}},
      {"notes beyond money itself",
       "MODELO 7",
       {"0", "0", "0", "0", "0", "90000000000000"},
       "Valor inválido",
       {"PIX|10.00"}},
      {"a count written neither way", "MODELO 7", {"1.50"}, "'1.50" + neitherWay, {"PIX|10.00"}},
      {"a count with a fraction of a note",
       "MODELO 7",
       {"0", "0", "0", "0", "0", "1,5"},
       "'1,5' não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais",
       {"PIX|10.00"}},
      {"coins beyond the column",
       "MODELO 7",
       {"0", "0", "0", "0", "0", "0", "10.000.000.000.000"},
       "Valor inválido",
       {"PIX|10.00"}},
      {"a value written neither way", "MODELO 8", {"1.5.0"}, "'1.5.0" + neitherWay, {"PIX|10.00"}},
      {"a value beyond the column", "MODELO 8", {"900.000.000.000.000"}, "Valor inválido", {"PIX|10.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's rows, its PIX line among them; otherwise the form would open with
    // PIX already ticked and the expected lines would not match.
    connection.Execute("DELETE FROM pagamentos_caixa");
    const auto form = Form(c.modelo);
    // PIX asks for one value under either model, so the same single answer prepares both kinds of
    // case.
    prompter.inputs = {"10"};
    form->clbPagamentosClickCheck(kPix, true);
    prompter.errors.clear();
    prompter.inputs.assign(c.inputs.begin(), c.inputs.end());
    form->clbPagamentosClickCheck(kDinheiro, true);
    EXPECT_EQ(prompter.errors, c.error.empty() ? Strings{} : Strings{c.error});
    // The tick follows the outcome: set when the count was accepted, cleared again when it was
    // refused.
    EXPECT_EQ(form->clbPagamentos[kDinheiro].marcado, c.error.empty());
    EXPECT_TRUE(form->clbPagamentos[kPix].marcado);
    EXPECT_EQ(Lines(*form), c.lines);
    // The list and the table must agree after a refusal too, so a row written before the refusal
    // and not undone would show here.
    EXPECT_EQ(Rows().RowCount(), c.lines.size());
  }
}

// The count is one unit of work: a database error at any note has to undo the notes before it, in
// the table as well as on the form.
TEST_F(CashCountTest, AFailureHalfWayThroughACountLeavesNothing) {
  connection.Execute("CREATE EXCEPTION E_TESTE 'falha na contagem'");
  // The trigger fires on UPDATE because the form inserts a row first and fills in its description
  // afterwards. It fails at [20,00], the fourth of seven lines, when the rows for 2,00, 5,00 and
  // 10,00 have already been written and must be rolled back.
  connection.Execute(
      "CREATE TRIGGER PAGAMENTOS_CAIXA_TESTE FOR PAGAMENTOS_CAIXA BEFORE UPDATE AS BEGIN "
      "IF (NEW.PGCX_DESCRICAO = '[20,00]') THEN EXCEPTION E_TESTE; END");
  const auto form = Form("MODELO 7");
  // The form doesn't turn a database error into a message of its own: it reaches the caller as
  // DbError, and the checks below show the state left behind.
  EXPECT_THROW(CountCash(*form, {"3", "0", "1", "2", "0", "2", "1,35"}), db::DbError);
  EXPECT_TRUE(Rows().Empty());
  EXPECT_TRUE(form->lbxPgtos.empty());
  EXPECT_FALSE(form->clbPagamentos[kDinheiro].marcado);
}

// The key of a line has to be the one its own insert handed back. Reading the generator
// afterwards, or looking up the newest row of the same method and operator, would pick a foreign
// key as soon as a second checkout works at the same time.
TEST_F(CashCountTest, EachLineKeepsTheKeyItsInsertGaveWhateverAnotherCheckoutDoesMeanwhile) {
  struct Case {
    const char* name;
    const char* afterInsert;  // what another checkout does right after each insert
    std::size_t otherRows;
  };
  // The first trigger advances the generator after each insert, so its current value is no longer
  // the key of the row just written. The second commits a foreign row in its own transaction. Its
  // test for a null description matches the form's fresh row, and keeps the trigger from firing
  // again on the row it inserts itself. Seven inserts thus leave seven foreign rows.
  const Case cases[] = {
      {"takes the next key", "DECLARE VARIABLE outro INTEGER; BEGIN outro = GEN_ID(GEN_PAGAMENTOS_CAIXA_ID, 1); END",
       0},
      {"declares the same method for the same operator, committed at once",
       "BEGIN IF (NEW.PGCX_DESCRICAO IS NULL) THEN IN AUTONOMOUS TRANSACTION DO "
       "INSERT INTO PAGAMENTOS_CAIXA (PGCX_ID, PAG_ID, VEN_ID, PGCX_DESCRICAO, PGCX_VALOR) "
       "VALUES (GEN_ID(GEN_PAGAMENTOS_CAIXA_ID, 1), NEW.PAG_ID, NEW.VEN_ID, 'OUTRO PDV', 999); END",
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection.Execute("DELETE FROM pagamentos_caixa");
    // Both cases use the same trigger name, so it has to be dropped after the count before the
    // next case can create it.
    connection.Execute(std::string("CREATE TRIGGER PAGAMENTOS_CAIXA_OUTRO_PDV FOR PAGAMENTOS_CAIXA AFTER INSERT AS ") +
                       c.afterInsert);
    const auto form = Form("MODELO 7");
    CountCash(*form, {"3", "0", "1", "0", "0", "2", "1,35"});
    connection.Execute("DROP TRIGGER PAGAMENTOS_CAIXA_OUTRO_PDV");
    // IS DISTINCT FROM also keeps rows whose description is null. With a plain <> such a row would
    // drop out, and a line whose update went to the wrong key would be harder to spot.
    const db::ResultSet rows = connection.Execute(
        "SELECT pgcx_id, pgcx_descricao, pgcx_valor, pgcx_dta_registro FROM pagamentos_caixa "
        "WHERE pgcx_descricao IS DISTINCT FROM 'OUTRO PDV' ORDER BY pgcx_id");
    ASSERT_EQ(rows.RowCount(), 7u);
    ASSERT_EQ(form->lbxPgtos.size(), 7u);
    // Matches the table and the list position by position. A key taken from another row would show
    // as a wrong description, amount or time, not merely as a different number.
    for (std::size_t i = 0; i < rows.RowCount(); ++i) {
      SCOPED_TRACE(form->lbxPgtos[i].descricao);
      EXPECT_EQ(rows(i, "PGCX_ID").AsInteger(), form->lbxPgtos[i].pgcxId);
      EXPECT_EQ(rows(i, "PGCX_DESCRICAO").AsString(), form->lbxPgtos[i].descricao);
      EXPECT_EQ(rows(i, "PGCX_VALOR").AsCurrency(), form->lbxPgtos[i].valor);
      EXPECT_EQ(rows(i, "PGCX_DTA_REGISTRO").AsDateTime(), At(14, 18));
    }
    const db::ResultSet others = connection.Execute(
        "SELECT pgcx_valor, pgcx_dta_registro FROM pagamentos_caixa WHERE pgcx_descricao = 'OUTRO PDV'");
    EXPECT_EQ(others.RowCount(), c.otherRows);
    // An update sent to the wrong key would have overwritten the 999 or filled in the registration
    // time, which the trigger leaves empty.
    for (std::size_t i = 0; i < others.RowCount(); ++i) {
      EXPECT_EQ(others(i, "PGCX_VALOR").AsCurrency(), Money("999")) << "the other checkout's row untouched";
      EXPECT_TRUE(others(i, "PGCX_DTA_REGISTRO").AsDateTime().IsEmpty());
    }
  }
}

// A shop database the project's scripts made before its procedure took the shop's
// signature: an optional time argument and the new key as output.
TEST_F(CashCountTest, ADatabaseWithTheEarlierTimestampedProcedureCountsAlike) {
  // Here the procedure falls back on the server's CURRENT_TIMESTAMP when it gets no time. The
  // pinned clock doesn't reach the server, so the check for At(14, 18) below fails if that
  // fallback is what remains in the row.
  connection.Execute(
      "ALTER PROCEDURE PROC_INS_PAGAMENTOS_CAIXA (PAG_ID INTEGER, VEN_ID INTEGER, DTA_REGISTRO TIMESTAMP = NULL) "
      "RETURNS (NEW_ID INTEGER) AS BEGIN NEW_ID = GEN_ID(GEN_PAGAMENTOS_CAIXA_ID, 1); "
      "INSERT INTO PAGAMENTOS_CAIXA (PGCX_ID, PAG_ID, VEN_ID, PGCX_DTA_REGISTRO) "
      "VALUES (:NEW_ID, :PAG_ID, :VEN_ID, COALESCE(:DTA_REGISTRO, CURRENT_TIMESTAMP)); END");
  const auto form = Form("MODELO 8");
  prompter.inputs = {"150,5"};
  form->clbPagamentosClickCheck(kPix, true);
  const db::ResultSet rows = Rows();
  ASSERT_EQ(rows.RowCount(), 1u);
  ASSERT_EQ(form->lbxPgtos.size(), 1u);
  EXPECT_EQ(rows(0, "PGCX_ID").AsInteger(), form->lbxPgtos[0].pgcxId);
  EXPECT_EQ(rows(0, "PGCX_DESCRICAO").AsString(), "PIX");
  EXPECT_EQ(rows(0, "PGCX_VALOR").AsCurrency(), Money("150.5"));
  EXPECT_EQ(rows(0, "PGCX_DTA_REGISTRO").AsDateTime(), At(14, 18));
}

// An edited line moves to the end of the list but keeps its row and key. List positions therefore
// shift after an edit, while positions in Rows() do not.
TEST_F(CashCountTest, ADoubleClickChangesACountOrAnAmount) {
  const auto form = Form("MODELO 7");
  // Three notes of 20,00 make 60.00, the amount from which the edit box has to get back to its
  // initial count of 3.
  CountCash(*form, {"0", "0", "0", "3", "0", "0", "1,35"});
  prompter.inputBoxes.clear();

  prompter.answers = {true};
  prompter.inputs = {"4"};
  form->lbxPgtosDblClick(3);  // [20,00], 60,00
  EXPECT_EQ(prompter.questions, Strings{"Deseja Editar o Registro?"});
  ASSERT_EQ(prompter.inputBoxes.size(), 1u);
  EXPECT_EQ(prompter.inputBoxes[0].title, "[20,00]");
  EXPECT_EQ(prompter.inputBoxes[0].prompt, "QUANTIDADE DE CEDULAS [20,00]");
  EXPECT_EQ(prompter.inputBoxes[0].initial, "3");
  EXPECT_EQ(Lines(*form).back(), "[20,00]|80.00");  // moved to the end
  // Still the fourth row by key, although the line is now last on the form: 4 x 20,00 = 80.00.
  EXPECT_EQ(Rows()(3, "PGCX_VALOR").AsCurrency(), Money("80"));

  prompter.inputs = {"2,10"};
  // The coins were at position 6 and moved up to 5 when [20,00] went to the end. Being an amount
  // and not a count, they are offered as "1,35" for correction.
  form->lbxPgtosDblClick(5);  // [MOEDAS]
  EXPECT_EQ(prompter.inputBoxes[1].title, "[MOEDAS]");
  EXPECT_EQ(prompter.inputBoxes[1].prompt, "VALOR EM [MOEDAS]");
  EXPECT_EQ(prompter.inputBoxes[1].initial, "1,35");
  EXPECT_EQ(Lines(*form).back(), "[MOEDAS]|2.10");
  EXPECT_EQ(Rows()(6, "PGCX_VALOR").AsCurrency(), Money("2.1"));

  // No to the question, a cancelled box, a negative count, a fraction of a note or no line
  // selected change nothing.
  prompter.answers = {false, true, true, true};
  // Three inputs serve four double clicks, because No to the first question opens no box. The
  // second click takes the cancelled box, the third "-2" and the fourth "0,5", so just the last
  // two leave an error.
  prompter.inputs = {std::nullopt, "-2", "0,5"};
  for (int i = 0; i < 4; ++i) form->lbxPgtosDblClick(0);
  form->lbxPgtosDblClick(std::nullopt);
  EXPECT_EQ(prompter.errors, (Strings{"'-2' não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais",
                                      "'0,5' não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais"}));
  EXPECT_EQ(Lines(*form).front(), "[2,00]|0.00");
  EXPECT_EQ(Rows()(0, "PGCX_VALOR").AsCurrency(), Money("0"));
}

TEST_F(CashCountTest, ACorrectedCountThatIsNoWholeNumberIsRefusedAndTheLineStaysAsItWas) {
  const std::string naoInteiro = " não é uma quantidade de cédulas: digite um número inteiro, 0 ou mais";
  const auto form = Form("MODELO 7");
  CountCash(*form, {"0", "0", "0", "0", "0", "2", "1,35"});
  const Strings counted = Lines(*form);
  struct Case {
    const char* name;
    const char* typed;
    std::string error;
  };
  // A blank field and one with spaces alone get the message without a quote. In the last case
  // 2,00001 would round to the 2 already counted and could pass for an unchanged line, so it too
  // must be refused as typed.
  const Case cases[] = {
      {"no number", "abc", "'abc'" + naoInteiro},
      {"the field emptied", "", "Informe a quantidade de cédulas: digite um número inteiro, 0 ou mais"},
      {"blanks", "  ", "Informe a quantidade de cédulas: digite um número inteiro, 0 ou mais"},
      {"a fraction that rounds to a note", "0,99999", "'0,99999'" + naoInteiro},
      {"a fraction that rounds to the count", "2,00001", "'2,00001'" + naoInteiro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.errors.clear();
    prompter.answers = {true};
    prompter.inputs = {c.typed};
    // Position 5 stays right for all the cases because a refused correction doesn't move the line
    // to the end, as an accepted one would.
    form->lbxPgtosDblClick(5);  // [100,00], 200,00
    EXPECT_EQ(prompter.errors, Strings{c.error});
    EXPECT_EQ(Lines(*form), counted);
    EXPECT_EQ(Rows()(5, "PGCX_VALOR").AsCurrency(), Money("200"));
  }
}

// Deletion is tied to the current business day, not to the date shown on the form. An operator
// looking at an earlier day must not be able to remove its declarations by unticking.
TEST_F(CashCountTest, UntickingDeletesTheMethodsDeclarationsOfTheCurrentDayOnly) {
  SetNow(At(13, 18));
  prompter.inputs = {"30"};
  // The form is a temporary and is gone after this statement; the row it wrote stays for the forms
  // below.
  Form("MODELO 8")->clbPagamentosClickCheck(kPix, true);
  SetNow(At(14, 18));
  auto form = Form("MODELO 8");
  EXPECT_FALSE(form->clbPagamentos[kPix].marcado);  // yesterday's count is not today's

  // The earlier day loaded through the date: ticked, but unticking finds nothing of today.
  form->edtDta_Reimpressao = At(13, 0);
  // Reloads the ticks and lines for the date just set in the field.
  form->btnAtualizarClick();
  EXPECT_TRUE(form->clbPagamentos[kPix].marcado);
  EXPECT_EQ(Lines(*form), Strings{"PIX|30.00"});
  // With nothing declared today there is nothing to delete, so no question is asked, the tick
  // comes back and the row of the 13th remains.
  form->clbPagamentosClickCheck(kPix, false);
  EXPECT_TRUE(form->clbPagamentos[kPix].marcado);
  EXPECT_TRUE(prompter.questions.empty());
  EXPECT_EQ(Rows().RowCount(), 1u);

  // Today's: asked, kept on No, deleted on Yes.
  form = Form("MODELO 8");
  prompter.inputs = {"12"};
  form->clbPagamentosClickCheck(kPix, true);
  prompter.answers = {false, true};
  form->clbPagamentosClickCheck(kPix, false);
  EXPECT_TRUE(form->clbPagamentos[kPix].marcado);
  // Two rows: the 30.00 of the 13th and the 12.00 of today, both kept after No.
  EXPECT_EQ(Rows().RowCount(), 2u);
  form->clbPagamentosClickCheck(kPix, false);
  EXPECT_EQ(prompter.questions, Strings(2, "Deseja Excluir o Fechamento Referente a esse Pagamento?"));
  EXPECT_EQ(prompter.questionsDefaultNo, prompter.questions);  // a habitual Enter deletes nothing
  EXPECT_FALSE(form->clbPagamentos[kPix].marcado);
  EXPECT_TRUE(form->lbxPgtos.empty());
  EXPECT_EQ(Rows().RowCount(), 1u);  // yesterday's stays
}

TEST_F(CashCountTest, ApagarDeletesTheSelectedLine) {
  const auto form = Form("MODELO 8");
  // MODELO 8 asks for one value per method, so PIX takes 12 and DINHEIRO takes 30. The lines
  // follow the order of declaration, which puts DINHEIRO at position 1.
  prompter.inputs = {"12", "30"};
  form->clbPagamentosClickCheck(kPix, true);
  form->clbPagamentosClickCheck(kDinheiro, true);
  // With no line selected the button does nothing, not even ask.
  form->btnExcluirClick(std::nullopt);
  EXPECT_TRUE(prompter.questions.empty());
  prompter.answers = {false, true};
  form->btnExcluirClick(1);
  EXPECT_EQ(Rows().RowCount(), 2u);
  form->btnExcluirClick(1);  // DINHEIRO
  EXPECT_EQ(prompter.questions, Strings(2, "Deseja Excluir o Registro?"));
  EXPECT_EQ(prompter.questionsDefaultNo, prompter.questions);  // a habitual Enter deletes nothing
  EXPECT_EQ(prompter.infos, Strings{"Registro Excluído com Sucesso!"});
  EXPECT_EQ(Lines(*form), Strings{"PIX|12.00"});
  // DINHEIRO had this one line, so deleting it also clears the tick, while PIX stays as declared.
  EXPECT_FALSE(form->clbPagamentos[kDinheiro].marcado);
  EXPECT_EQ(Rows().RowCount(), 1u);
}

TEST_F(CashCountTest, AClosedRegisterTakesNoDeclarationChange) {
  // Closed at 17:00, an hour before the pinned time and on the same business day.
  connection.Execute("INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao) VALUES (1, ?, 'CAIXA FECHADO')",
                     {At(14, 17)});
  const auto form = Form("MODELO 8");
  // A value is ready on purpose. If the form asked for an amount before looking at the register,
  // the box would be recorded and the check on inputBoxes would fail.
  prompter.inputs = {"12"};
  form->clbPagamentosClickCheck(kPix, true);
  EXPECT_FALSE(form->clbPagamentos[kPix].marcado);
  EXPECT_TRUE(prompter.inputBoxes.empty());
  EXPECT_EQ(prompter.warnings, Strings{"Caixa já Fechado! Operação não pode ser Realizada!"});
  EXPECT_TRUE(Rows().Empty());
}

TEST_F(CashCountTest, FromFourTheFormShowsCountsAndPreviewsTheDayTheRegisterIsIn) {
  // Four movements of 10,00 around the 04:00 boundary. Those at 10:00 on the 13th and 03:00 on the
  // 14th belong to the 13th; those at 04:30 and 05:00 belong to the 14th.
  for (const util::DateTime at : {At(13, 10), At(14, 3), At(14, 4, 30), At(14, 5)}) {
    connection.Execute(
        "INSERT INTO mov_caixa (ven_id, mcx_dta_movimento, mcx_descricao, mcx_vlr_entrada) "
        "VALUES (1, ?, 'SUPRIMENTO', 10)",
        {at});
  }
  SetNow(At(14, 5, 30));  // between 04:00 and 06:00: the sale screen's day is the 14th
  auto form = Form("MODELO 8");
  EXPECT_EQ(form->edtDta_Reimpressao, At(14, 0));
  ASSERT_EQ(form->qCaixa_Grid.size(), 2u);
  EXPECT_EQ(form->qCaixa_Grid[0].dtaMovimento, At(14, 4, 30));
  EXPECT_EQ(form->qCaixa_Grid[1].dtaMovimento, At(14, 5));

  // A count declared now belongs to that day: shown again, in the day's preview with its
  // movements, and removable.
  prompter.inputs = {"12"};
  form->clbPagamentosClickCheck(kPix, true);
  form = Form("MODELO 8");
  EXPECT_EQ(Lines(*form), Strings{"PIX|12.00"});
  std::vector<app::ClosingReport> previews;
  // The form passes on nothing but a date. The report is built from the database at that moment,
  // so it includes the PIX value declared above.
  form->imprimir_FechamentoCaixa = [&](util::DateTime data) {
    previews.push_back(app::MontarFechamento(connection, operador, data, app::CashSettings{true, "MODELO 8"}));
  };
  // The first Yes is for the preview, the second for deleting the PIX declaration at the end.
  prompter.answers = {true, true};
  form->btnImpressaoClick();
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].vDataParam, At(14, 0));
  // Just the two movements from 04:00 on are added up: 10,00 + 10,00 = 20,00. The audited total is
  // the 12,00 declared in PIX.
  EXPECT_EQ(previews[0].rllSuprimento7, "20,00");
  EXPECT_EQ(previews[0].rllTotal_Auditado, "12,00");
  form->clbPagamentosClickCheck(kPix, false);
  EXPECT_TRUE(Rows().Empty());
}

TEST_F(CashCountTest, IMPRESSAOShowsTheClosingReportOfTheShownDate) {
  const auto form = Form("MODELO 7");
  std::vector<util::DateTime> reports;
  // The date is changed without pressing btnAtualizarClick, so the report has to take it from the
  // field itself and not from the day last loaded.
  form->edtDta_Reimpressao = At(12, 0);
  form->imprimir_FechamentoCaixa = [&reports](util::DateTime data) { reports.push_back(data); };
  // No to the first click and Yes to the second, which is why two questions lead to a single
  // report.
  prompter.answers = {false, true};
  form->btnImpressaoClick();
  form->btnImpressaoClick();
  EXPECT_EQ(prompter.questions, Strings(2, "Deseja Visualizar o Fechamento?"));
  EXPECT_EQ(reports, std::vector<util::DateTime>{At(12, 0)});
}

}  // namespace
