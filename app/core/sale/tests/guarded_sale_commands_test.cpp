// Discounts (F10, Ctrl+F10), item removal (F4) and the cancel authorisation (F12) on a
// real shop database, without widgets. The operator is CAIXA1, who has no permission of
// their own; the supervisor answers the release dialog's presenter through a script.
#include "app/core/sale/guarded_sale_commands.h"

#include <gtest/gtest.h>

#include "app/core/tests/odd_descriptions.h"
#include "app/core/tests/sale_screen_fixture.h"
#include "scripted_item_query.h"
#include "scripted_release.h"
#include "util/datetime.h"

namespace {

util::Currency Money(const char* text) { return util::Currency::Parse(text); }

// This login belongs to ven_id 3, the number the tests expect wherever the releasing supervisor is
// recorded.
const ScriptedRelease::Login kSupervisor{"SUPERVISOR", "9999"};

class GuardedSaleCommandsTest : public SaleScreenFixture {
 protected:
  // Member initialisers run before this body, so kNow is ready here. The clock is fixed before the
  // sale opens, which gives the tests an exact time to compare with.
  GuardedSaleCommandsTest() {
    util::SetClock(std::make_shared<util::FixedClock>(kNow));
    screen.iniciar_venda();
  }
  // The clock is set outside the fixture, so the fixed time has to be withdrawn before another
  // test runs.
  ~GuardedSaleCommandsTest() override { util::SetClock(nullptr); }

  // Leaving the code field is what inserts the item. The tests count on product 908 costing 20.00
  // and product 1 costing 16.20.
  void Sell(const char* code) {
    screen.entrada.codigo = code;
    screen.edtCod_ProdutoExit();
  }
  // Sells `quantity` of a product found by its description, as typed in the quantity field.
  void SellQuantity(const char* description, double quantity) {
    screen.entrada.produto = description;
    screen.edtProdutoExit();
    // The quantity must be in place before the price field is entered, because that event inserts
    // the item.
    screen.entrada.quantidade = quantity;
    screen.edtVlr_ProdutoEnter();
  }

  // What the operator answers to one discount command, after the supervisor's release.
  struct Answers {
    const char* name;
    const char* option;
    // Typed as an operator would, with a decimal comma.
    const char* amount;  // nullptr: no amount box
    bool zerar;          // to the zeroing question, when asked
    bool asked;          // the zeroing question is expected
  };
  // Scripts one release and the answers to the boxes, runs the command and checks whether the
  // zeroing question came up. Only the questions are cleared first: inputBoxes, warnings and
  // errors pile up over the steps, so a test can inspect them after its loop.
  void RunDiscount(void (app::GuardedSaleCommands::*command)(), const Answers& answers, const char* question) {
    // A release uses up its login, and an empty list stands for a supervisor who cancels, so the
    // list is refilled for each command.
    release.logins = {kSupervisor};
    prompter.inputs = {answers.option};
    if (answers.amount) prompter.inputs.push_back(answers.amount);
    // An answer is scripted even when no question is expected; a stray question then shows up in
    // the comparison below.
    prompter.answers = {answers.zerar};
    prompter.questions.clear();
    (commands.*command)();
    EXPECT_EQ(prompter.questions, answers.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
  }

  // Reads the current sale from the database rather than from the screen, so the tests see what
  // was really stored. Ordering by icu_id puts the item sold first in row 0.
  db::ResultSet Items() {
    return connection.Execute(
        "SELECT icu_id, pro_id, icu_qtd_produto, icu_vlr_produto, icu_vlr_desconto, icu_per_desconto "
        "FROM item_nfce WHERE cup_id = ? ORDER BY icu_id",
        {screen.venda.cupId});
  }
  // Covers the whole table, not just the current sale, so row counts add up across the sales of a
  // test.
  db::ResultSet Logs() {
    return connection.Execute(
        "SELECT ven_id, log_descricao, log_chave_registro, log_tela_registro FROM logs ORDER BY log_id");
  }
  std::int64_t Count(const char* table) {
    // A table name cannot be a bound parameter, hence the concatenation; the callers pass
    // literals.
    return connection.Execute(std::string("SELECT COUNT(*) AS n FROM ") + table)(0, "N").AsInteger();
  }

  const util::DateTime kNow = util::DateTime::Encode(2026, 3, 14, 10, 30, 0);
  // Members are built in declaration order: release and itemQuery must stay above permissoes and
  // commands, which receive them, and permissoes above commands.
  ScriptedRelease release;
  ScriptedItemQuery itemQuery;
  app::OperationPermissions permissoes{connection, operador, prompter, errorLog, release};
  // Of these members only commands receives both the screen and the permissions, so building it is
  // what lets screen.btnF12Click reach the scripted release.
  app::GuardedSaleCommands commands{screen, connection, errorLog, prompter, permissoes, itemQuery, chooser, operador};
};

// Selection follows linhaItem, but an insertion moves it to the new row and a value past the end
// counts as the last row. With no items there is no selection at all.
TEST_F(GuardedSaleCommandsTest, TheSelectedItemIsTheGridRowAndTheLastOneAfterAnInsertion) {
  EXPECT_FALSE(screen.ItemSelecionado().has_value());
  Sell("908");
  Sell("1");
  EXPECT_EQ(screen.ItemSelecionado(), std::optional<std::size_t>(1));
  screen.linhaItem = 0;
  EXPECT_EQ(screen.ItemSelecionado(), std::optional<std::size_t>(0));
  Sell("2");
  EXPECT_EQ(screen.ItemSelecionado(), std::optional<std::size_t>(2));
  screen.linhaItem = 7;  // beyond the rows (after a removal): the last row
  EXPECT_EQ(screen.ItemSelecionado(), std::optional<std::size_t>(2));
  // Up and Down in the code field, stopping at the first and the last row.
  for (const auto& [passo, linha] : {std::pair{-1, 1}, {-1, 0}, {-1, 0}, {1, 1}, {1, 2}, {1, 2}}) {
    // The walk begins with linhaItem still at 7, yet the first step up lands on row 1. The step is
    // therefore taken from the effective row 2; 7 - 1 = 6 would have been cut back to 2 again.
    screen.MoverItemSelecionado(passo);
    EXPECT_EQ(screen.ItemSelecionado(), std::optional<std::size_t>(linha)) << passo << " to " << linha;
  }
  // A new sale has no rows, and moving the selection must not invent one.
  screen.iniciar_venda();
  EXPECT_FALSE(screen.ItemSelecionado().has_value());
  screen.MoverItemSelecionado(1);
  EXPECT_FALSE(screen.ItemSelecionado().has_value());
}

// The steps build on each other: 20 less 10 % is 18, less another 10 % is 16.2, and less 1.2 is
// 15. Zeroing then adds back the 1.2 recorded last and ends at 16.2, not at 20. The refused
// entries in between must leave all three stored values alone.
TEST_F(GuardedSaleCommandsTest, ItemDiscountStepsOnTheSelectedItem) {
  Sell("908");  // 20.00
  Sell("1");    // 16.20, selected after its insertion
  // Row 0 is chosen by hand because the last insertion selected row 1; this also shows that the
  // discount follows the grid and not the newest item.
  screen.linhaItem = 0;
  // The expected values are the stored state after the step, so a refused step repeats those of
  // the step before it.
  struct Step {
    Answers answers;
    const char* price;
    const char* perUnit;
    const char* percentage;
  };
  const Step steps[] = {
      {{"10 %", "1", "10", true, false}, "18", "2", "10"},
      {{"a further 10 % replaces the recorded discount", "1", "10", true, false}, "16.2", "1.8", "10"},
      {{"0.005 % changes nothing", "1", "0,005", true, false}, "16.2", "1.8", "10"},
      {{"150 % changes nothing", "1", "150", true, false}, "16.2", "1.8", "10"},
      {{"an amount above the price changes nothing", "2", "25", true, false}, "16.2", "1.8", "10"},
      {{"a negative amount changes nothing", "2", "-5", true, false}, "16.2", "1.8", "10"},
      {{"an option that is none changes nothing", "3", nullptr, true, false}, "16.2", "1.8", "10"},
      {{"an amount", "2", "1,2", true, false}, "15", "1.2", "0"},
      {{"0 answered Não keeps the discount", "2", "0", false, true}, "15", "1.2", "0"},
      {{"0 answered Sim gives the last discount back", "1", "0", true, true}, "16.2", "0", "0"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.answers.name);
    RunDiscount(&app::GuardedSaleCommands::DescontonoItem1Click, step.answers, "Deseja Zerar o Desconto do Item?");
    // Queried again on each pass, as a result set fetched earlier would not show the update.
    const db::ResultSet items = Items();
    EXPECT_EQ(items(0, "ICU_VLR_PRODUTO").AsCurrency(), Money(step.price));
    EXPECT_EQ(items(0, "ICU_VLR_DESCONTO").AsCurrency(), Money(step.perUnit));
    EXPECT_EQ(items(0, "ICU_PER_DESCONTO").AsCurrency(), Money(step.percentage));
    EXPECT_EQ(items(1, "ICU_VLR_PRODUTO").AsCurrency(), Money("16.2"));  // the other item never changes
    // Both quantities are 1, so the unit prices add up to the sale total.
    EXPECT_EQ(screen.total, Money(step.price) + Money("16.2"));
  }
  EXPECT_TRUE(screen.colunasDescontoVisiveis);
  // The updates must not move the selection to the last row.
  EXPECT_EQ(screen.ItemSelecionado(), std::optional<std::size_t>(0));
  const db::ResultSet logs = Logs();
  // Refused values and unanswered zeroing count too, because the release is logged before the
  // boxes are shown.
  ASSERT_EQ(logs.RowCount(), std::size(steps));  // every step was released by the supervisor
  for (std::size_t row = 0; row < logs.RowCount(); ++row) {
    EXPECT_EQ(logs(row, "LOG_DESCRICAO").AsString(), "Desconto Liberado ");
    // The key holds the supervisor's id, 3, while ven_id names the operator at the till, 1.
    EXPECT_EQ(logs(row, "LOG_CHAVE_REGISTRO").AsString(), "3");
    EXPECT_EQ(logs(row, "VEN_ID").AsInteger(), 1);
  }
  // Values outside the limits are dropped without a message.
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(GuardedSaleCommandsTest, TheItemDiscountBoxesAndItsRefusals) {
  Sell("908");
  release.logins = {kSupervisor};
  // The inputs answer the boxes in order: option 2 for an amount, then 2,5, which brings 20 down
  // to 17.5.
  prompter.inputs = {"2", "2,5"};
  commands.DescontonoItem1Click();
  // An ASSERT, since the next lines index both boxes.
  ASSERT_EQ(prompter.inputBoxes.size(), 2u);
  EXPECT_EQ(prompter.inputBoxes[0].title, "DESCONTO NO ITEM");
  // Each box names the item under discount, as F4's dialog names the item it removes.
  EXPECT_EQ(prompter.inputBoxes[0].prompt,
            "ITEM: 908 - CAFE ESPECIAL\n"
            "***** OPÇÃO DE DESCONTO ***** \r [1] > % DE DESCONTO NO ITEM\r [2] > VALOR DE DESCONTO");
  EXPECT_EQ(prompter.inputBoxes[0].initial, "1");
  EXPECT_EQ(prompter.inputBoxes[1].title, "VALOR DO DESCONTO NO ITEM");
  EXPECT_EQ(prompter.inputBoxes[1].prompt, "ITEM: 908 - CAFE ESPECIAL\nVALOR DE DESCONTO NO ITEM");
  EXPECT_EQ(prompter.inputBoxes[1].initial, "0");
  EXPECT_EQ(Items()(0, "ICU_VLR_PRODUTO").AsCurrency(), Money("17.5"));
  EXPECT_EQ(release.titles, std::vector<std::string>{"Liberar Desconto"});

  // Valid answers are ready but no login is: a command that skipped the release would show its
  // boxes and change the price.
  prompter.inputs = {"1", "10"};
  prompter.inputBoxes.clear();
  commands.DescontonoItem1Click();  // the supervisor cancels: refused, nothing asked
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Seu Usuário não Possui Permissão para Liberar o Desconto!"});
  EXPECT_TRUE(prompter.inputBoxes.empty());

  release.logins = {kSupervisor};
  // An empty optional stands for a cancelled box, which is different from typing 0.
  prompter.inputs = {"1", std::nullopt};  // the percentage box cancelled
  commands.DescontonoItem1Click();
  EXPECT_EQ(prompter.inputBoxes.size(), 2u);
  EXPECT_EQ(prompter.inputBoxes[1].title, "% DE DESCONTO NO ITEM");
  EXPECT_EQ(prompter.inputBoxes[1].prompt, "ITEM: 908 - CAFE ESPECIAL\n% DE DESCONTO NO ITEM");
  EXPECT_EQ(Items()(0, "ICU_VLR_PRODUTO").AsCurrency(), Money("17.5"));
  // The first and third commands were released and logged; the cancelled release in between left
  // no row.
  EXPECT_EQ(Logs().RowCount(), 2u);  // one row per release given

  screen.iniciar_venda();  // no items: the release is asked, then nothing
  release.logins = {kSupervisor};
  prompter.inputBoxes.clear();
  commands.DescontonoItem1Click();
  EXPECT_TRUE(prompter.inputBoxes.empty());
  EXPECT_TRUE(prompter.errors.empty());
}

// F10's boxes and F4's dialog name the item with its description as one line of plain text.
TEST_F(GuardedSaleCommandsTest, TheItemIsNamedAsOneLineOfPlainText) {
  // The products must be in the database before their codes can be sold.
  saletest::AddOddProducts(connection);
  for (std::size_t row = 0; row < saletest::OddDescriptions().size(); ++row) {
    const saletest::OddDescription& odd = saletest::OddDescriptions()[row];
    SCOPED_TRACE(odd.name);
    const std::string code = saletest::OddProductCode(row);
    // A fresh insertion is also the selected row, so both commands below act on this product.
    Sell(code.c_str());
    release.logins = {kSupervisor};
    prompter.inputBoxes.clear();
    // No inputs are scripted in this test, so the first box counts as cancelled and no amount box
    // follows.
    commands.DescontonoItem1Click();  // the option box cancelled
    ASSERT_EQ(prompter.inputBoxes.size(), 1u);
    // The closing line break is part of the comparison: a description that broke into two lines,
    // or ran on past the shown text, would fail here.
    const std::string named = "ITEM: " + code + " - " + odd.shown + "\n";
    EXPECT_EQ(prompter.inputBoxes[0].prompt.substr(0, named.size()), named);
    // F4 asks for its own release, as the discount has used up the first login.
    release.logins = {kSupervisor};
    commands.btnF4Click();  // the dialog closed with Esc
    EXPECT_EQ(itemQuery.openedWith, std::make_pair(code, odd.shown));
  }
  // Neither command went through, so the sale still holds one row for each description.
  EXPECT_EQ(Items().RowCount(), saletest::OddDescriptions().size());
  EXPECT_TRUE(prompter.errors.empty());
}

// A new percentage is taken on the net total but replaces the old discount against the gross. From
// 100, 10 % gives 10 and a net of 90; the next 10 % gives 9 and a net of 91; 33,333 % of 91 then
// gives 30.33. Refused entries keep the discount in force.
TEST_F(GuardedSaleCommandsTest, TotalDiscountSteps) {
  for (int i = 0; i < 5; ++i) Sell("908");  // 100.00
  struct Step {
    Answers answers;
    const char* discount;
  };
  const Step steps[] = {
      {{"10 % of 100.00", "1", "10", true, false}, "10"},
      {{"a further 10 % is taken on the net total and replaces the first", "1", "10", true, false}, "9"},
      {{"a negative amount changes nothing", "2", "-5", true, false}, "9"},
      {{"more than the total changes nothing", "2", "200", true, false}, "9"},
      {{"a percentage is rounded to the cent", "1", "33,333", true, false}, "30.33"},
      {{"0 answered Não keeps the discount", "2", "0", false, true}, "30.33"},
      {{"0 answered Sim removes it", "1", "0", true, true}, "0"},
      {{"an amount is rounded to the cent", "2", "12,345", true, false}, "12.35"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.answers.name);
    RunDiscount(&app::GuardedSaleCommands::DescontonoTotal1Click, step.answers, "Deseja Zerar o Desconto?");
    EXPECT_EQ(screen.totalDesconto, Money(step.discount));
    // The discount is always subtracted from the full 100, which shows that discounts replace one
    // another and do not add up.
    EXPECT_EQ(screen.total, Money("100") - Money(step.discount));
    // The panel stays visible even after the step that brings the discount back to 0.
    EXPECT_TRUE(screen.pnlDescontoVisivel);
  }
  // The boxes of all steps are kept in order, two for each step: 0 and 1 come from the first, and
  // 5 is the amount box of the third, the first step to choose option 2.
  EXPECT_EQ(prompter.inputBoxes[0].title, "DESCONTO NO TOTAL DA VENDA");
  EXPECT_EQ(prompter.inputBoxes[0].prompt,
            "***** OPÇÃO DE DESCONTO ***** \r [1] > % DE DESCONTO NA VENDA\r [2] > VALOR DE DESCONTO");
  EXPECT_EQ(prompter.inputBoxes[1].title, "% DE DESCONTO NA VENDA");
  EXPECT_EQ(prompter.inputBoxes[5].title, "VALOR DO DESCONTO NO TOTAL");
  EXPECT_EQ(prompter.inputBoxes[5].prompt, "VALOR DE DESCONTO NO TOTAL");
  EXPECT_EQ(Logs().RowCount(), std::size(steps));
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.errors.empty());
}

// The release comes before the check for a total, so an empty sale still uses up a supervisor's
// login.
TEST_F(GuardedSaleCommandsTest, TotalDiscountNeedsReleaseAndATotal) {
  release.logins = {kSupervisor};
  commands.DescontonoTotal1Click();  // an empty sale: released, then nothing asked
  EXPECT_TRUE(prompter.inputBoxes.empty());
  EXPECT_FALSE(screen.pnlDescontoVisivel);

  Sell("908");
  // Answers are scripted but the login is gone, so only the refusal can keep the discount at zero.
  prompter.inputs = {"1", "10"};
  commands.DescontonoTotal1Click();  // the supervisor cancels
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Seu Usuário não Possui Permissão para Liberar o Desconto!"});
  EXPECT_TRUE(prompter.inputBoxes.empty());
  EXPECT_EQ(screen.totalDesconto, util::Currency());
  // This one row comes from the release given on the empty sale.
  EXPECT_EQ(Logs().RowCount(), 1u);
}

// The sale holds 20 + 16.2 + 12.5 = 48.7. The grid points at the first row of product 908, but the
// removal takes its latest row, the weighed one, and leaves 36.2.
TEST_F(GuardedSaleCommandsTest, RemovalTakesTheLatestRowOfTheProductInOneAuditedStep) {
  Sell("908");
  Sell("1");
  SellQuantity("CAFE ESPECIAL", 0.625);  // 908 again, weighed: 12.50
  // Taken before the removal, since the id of the deleted row can be compared only with this copy.
  const db::ResultSet before = Items();
  ASSERT_EQ(before.RowCount(), 3u);
  screen.linhaItem = 0;
  release.logins = {kSupervisor};
  // The scripted dialog answers with a product code, not with a row.
  itemQuery.codigo = "908";

  commands.btnF4Click();

  EXPECT_EQ(release.titles, std::vector<std::string>{"Liberar Excluir"});
  EXPECT_EQ(itemQuery.shown, 1);
  EXPECT_TRUE(itemQuery.removeMode);
  // The dialog opens on the product selected in the grid, here row 0.
  EXPECT_EQ(itemQuery.openedWith, std::make_pair(std::string("908"), std::string("CAFE ESPECIAL")));
  const db::ResultSet items = Items();
  ASSERT_EQ(items.RowCount(), 2u);
  // The two older rows keep their ids, so the removal deleted one row and did not rewrite the
  // list.
  EXPECT_EQ(items(0, "ICU_ID").AsInteger(), before(0, "ICU_ID").AsInteger());
  EXPECT_EQ(items(1, "ICU_ID").AsInteger(), before(1, "ICU_ID").AsInteger());
  EXPECT_EQ(screen.itens.RowCount(), 2u);
  EXPECT_EQ(screen.total, Money("36.2"));

  const db::ResultSet logs = Logs();
  ASSERT_EQ(logs.RowCount(), 1u);
  EXPECT_EQ(logs(0, "LOG_DESCRICAO").AsString(), "Item PDV Retirado - 908 | " + std::to_string(screen.venda.cupPedido));
  // The log key carries the value of the whole line, 0.625 x 20 = 12.50, with a decimal point.
  EXPECT_EQ(logs(0, "LOG_CHAVE_REGISTRO").AsString(), "12.50");
  EXPECT_EQ(logs(0, "LOG_TELA_REGISTRO").AsString(), "PDV");
  EXPECT_EQ(logs(0, "VEN_ID").AsInteger(), 1);

  const db::ResultSet removed = connection.Execute(
      "SELECT ican_descricao, ican_sistema, ican_qtd, ican_vlr, ven_id_cancel, ven_id_liber, cup_id, icu_id, pro_id, "
      "ican_dta_registro FROM item_cancelado");
  ASSERT_EQ(removed.RowCount(), 1u);
  EXPECT_EQ(removed(0, "ICAN_DESCRICAO").AsString(), "ITEM RETIRADO");
  EXPECT_EQ(removed(0, "ICAN_SISTEMA").AsString(), "VORNPDV");
  EXPECT_DOUBLE_EQ(removed(0, "ICAN_QTD").AsDouble(), 0.625);  // as weighed, not 0.63
  // The unit price, unlike the line value in the log.
  EXPECT_EQ(removed(0, "ICAN_VLR").AsCurrency(), Money("20"));
  // The operator who removed the item and the supervisor who released it are stored separately, 1
  // and 3.
  EXPECT_EQ(removed(0, "VEN_ID_CANCEL").AsInteger(), 1);
  EXPECT_EQ(removed(0, "VEN_ID_LIBER").AsInteger(), 3);
  EXPECT_EQ(removed(0, "CUP_ID").AsInteger(), screen.venda.cupId);
  EXPECT_EQ(removed(0, "ICU_ID").AsInteger(), before(2, "ICU_ID").AsInteger());
  EXPECT_EQ(removed(0, "PRO_ID").AsInteger(), 908);
  EXPECT_EQ(removed(0, "ICAN_DTA_REGISTRO").AsDateTime(), kNow);
  // The focus goes back to the code field, ready for the next item.
  EXPECT_EQ(screen.TakeFocusRequest(), EntryField::Codigo);
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.errors.empty());
}

// A shop database the project's scripts made before its procedure took the shop's
// signature: an optional time argument and the new key as output.
TEST_F(GuardedSaleCommandsTest, ADatabaseWithTheEarlierTimestampedProcedureRemovesAlike) {
  // Replaces the procedure before the first removal. The time argument defaults to NULL, and
  // COALESCE then falls back on the server's own time.
  connection.Execute(
      "ALTER PROCEDURE PROC_INS_ITEM_CANCELADO (DESCRICAO VARCHAR(200), SISTEMA VARCHAR(20), QTD DOUBLE PRECISION, "
      "VLR DOUBLE PRECISION, VEN_ID_CANCEL INTEGER, VEN_ID_LIBER INTEGER, CUP_ID INTEGER, ICU_ID INTEGER, "
      "PRO_ID INTEGER, DTA_REGISTRO TIMESTAMP = NULL) RETURNS (NEW_ID INTEGER) AS BEGIN "
      "NEW_ID = GEN_ID(GEN_ITEM_CANCELADO_ID, 1); "
      "INSERT INTO ITEM_CANCELADO (ICAN_ID, ICAN_DESCRICAO, ICAN_SISTEMA, ICAN_QTD, ICAN_VLR, VEN_ID_CANCEL, "
      "VEN_ID_LIBER, CUP_ID, ICU_ID, PRO_ID, ICAN_DTA_REGISTRO) VALUES (:NEW_ID, :DESCRICAO, :SISTEMA, :QTD, :VLR, "
      ":VEN_ID_CANCEL, :VEN_ID_LIBER, :CUP_ID, :ICU_ID, :PRO_ID, COALESCE(:DTA_REGISTRO, CURRENT_TIMESTAMP)); END");
  Sell("908");
  // Read now, because the row is gone after the removal.
  const std::int64_t item = Items()(0, "ICU_ID").AsInteger();
  release.logins = {kSupervisor};
  itemQuery.codigo = "908";
  commands.btnF4Click();
  EXPECT_TRUE(Items().Empty());
  const db::ResultSet removed = connection.Execute("SELECT icu_id, ican_vlr, ican_dta_registro FROM item_cancelado");
  ASSERT_EQ(removed.RowCount(), 1u);
  EXPECT_EQ(removed(0, "ICU_ID").AsInteger(), item);
  EXPECT_EQ(removed(0, "ICAN_VLR").AsCurrency(), Money("20"));
  // The fixed time proves that the caller passes its own clock; the server's fallback would give
  // another value.
  EXPECT_EQ(removed(0, "ICAN_DTA_REGISTRO").AsDateTime(), kNow);
  EXPECT_TRUE(prompter.errors.empty());
}

// With the permission of their own, the operator is recorded both as the one who removes and as
// the one who releases.
TEST_F(GuardedSaleCommandsTest, AnOperatorWithTheirOwnPermissionRemovesWithoutASupervisor) {
  // Assigned after permissoes and commands were built, so the expected ids depend on their reading
  // the operator when the command runs.
  operador = {3, "SUPERVISOR"};
  Sell("908");
  itemQuery.codigo = "908";
  commands.btnF4Click();
  // No title means that the release dialog was never opened.
  EXPECT_TRUE(release.titles.empty());
  EXPECT_TRUE(Items().Empty());
  const db::ResultSet removed = connection.Execute("SELECT ven_id_cancel, ven_id_liber FROM item_cancelado");
  EXPECT_EQ(removed(0, "VEN_ID_CANCEL").AsInteger(), 3);
  EXPECT_EQ(removed(0, "VEN_ID_LIBER").AsInteger(), 3);
  EXPECT_EQ(Logs()(0, "LOG_CHAVE_REGISTRO").AsString(), "20.00");
}

// Each row stops the removal at a different point: no items, no release, a release without the
// permission, a closed query and a product not found. Only the missing permission gives a warning;
// a cancelled release stays silent here, whereas the discount command warns.
TEST_F(GuardedSaleCommandsTest, RemovalsThatRemoveNothing) {
  struct Case {
    const char* name;
    bool withItems;
    std::vector<ScriptedRelease::Login> logins;
    std::optional<std::string> codigo;
    bool queryShown;
    const char* warning;
  };
  const Case cases[] = {
      {"an empty sale", false, {kSupervisor}, "908", false, nullptr},
      {"the supervisor cancels", true, {}, "908", false, nullptr},
      {"a supervisor without the permission",
       true,
       {{"CAIXA2", "5678"}},
       "908",
       false,
       "Seu Usuário não Possui Permissão para Excluir Item!"},
      {"the query, opened naming the item, closed by Esc", true, {kSupervisor}, std::nullopt, true, nullptr},
      {"a product that is not in the sale", true, {kSupervisor}, "1", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sale for each row keeps Items() from counting the item left by the row before.
    screen.iniciar_venda();
    if (c.withItems) Sell("908");
    // Replaces whatever logins are left, so an unused one cannot release the next case.
    release.logins.assign(c.logins.begin(), c.logins.end());
    itemQuery.codigo = c.codigo;
    itemQuery.shown = 0;
    prompter.warnings.clear();
    commands.btnF4Click();
    EXPECT_EQ(itemQuery.shown, c.queryShown ? 1 : 0);
    EXPECT_EQ(prompter.warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    EXPECT_EQ(Items().RowCount(), c.withItems ? 1u : 0u);
  }
  // These counts cover all the cases together. Two of them were released, so a release for removal
  // writes no log row by itself, unlike one for a discount.
  EXPECT_EQ(Count("item_cancelado"), 0);
  EXPECT_EQ(Count("logs"), 0);
  EXPECT_TRUE(prompter.errors.empty());
}

// The trigger makes the delete fail, so whatever the removal wrote before it has to be rolled
// back. The item, the total and both audit tables must look as if F4 had not been pressed.
TEST_F(GuardedSaleCommandsTest, AFailureInTheMiddleOfARemovalLeavesNothingOfIt) {
  Sell("908");
  // The exception must exist before the trigger that raises it can be created.
  connection.Execute("CREATE EXCEPTION E_TESTE 'falha ao apagar o item'");
  connection.Execute("CREATE TRIGGER ITEM_NFCE_TESTE FOR ITEM_NFCE BEFORE DELETE AS BEGIN EXCEPTION E_TESTE; END");
  release.logins = {kSupervisor};
  itemQuery.codigo = "908";
  commands.btnF4Click();
  // The failure is caught inside the command and goes to the error log; it does not reach the
  // caller.
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha F4 Retirar Item]"), std::string::npos);
  EXPECT_EQ(Items().RowCount(), 1u);
  EXPECT_EQ(Count("item_cancelado"), 0);
  EXPECT_EQ(Count("logs"), 0);
  EXPECT_EQ(screen.total, Money("20"));
}

// Both clicks run against the same sale, first with no login and then with one, so the release
// alone makes the difference.
TEST_F(GuardedSaleCommandsTest, F12AsksTheSupervisorForAnOperatorWithoutThePermission) {
  Sell("908");
  // Kept aside because a successful cancel moves the screen on to another sale.
  const int sale = screen.venda.cupId;
  // Any confirmation is answered with yes, so the first click can be stopped only by the missing
  // release.
  prompter.answer = true;
  screen.btnF12Click();  // the supervisor cancels: the sale stays, nothing shown
  EXPECT_EQ(release.titles, std::vector<std::string>{"Liberar Cancelar"});
  EXPECT_EQ(screen.venda.cupId, sale);
  EXPECT_TRUE(prompter.warnings.empty());

  release.logins = {kSupervisor};
  screen.btnF12Click();
  // Looked up by the saved id, as screen.venda already describes the next sale.
  EXPECT_EQ(connection.Execute("SELECT cup_status FROM nfce WHERE cup_id = ?", {sale})(0, "CUP_STATUS").AsString(),
            "Cancelado");
  EXPECT_NE(screen.venda.cupId, sale);
  // A release for cancelling leaves no log row, in contrast to one for a discount.
  EXPECT_EQ(Count("logs"), 0);
}

}  // namespace
