// Stock posting of a finished sale on the demo shop: stock, history rows and the items'
// status, a second run, a failure half way, the order of the products, another checkout
// changing the same product at the same moment, and the finished sales a stopped checkout
// left pending, posted at its start.
#include "app/core/finish/stock_posting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/core/tests/sale_end_fixture.h"
#include "app/db/db_error.h"

namespace {

// Adds two reads to the sale-end fixture, so each test can compare what a posting left in the
// movement history and on the items with the product's stock.
class StockPostingTest : public SaleEndFixture {
 protected:
  // Sorted by his_id, so a test can take a row's position as the order in which the movements were
  // recorded.
  db::ResultSet History() {
    return connection.Execute(
        "SELECT pro_id, cli_id, gru_id, ncm_id, emb_id, mar_id, for_id, his_descricao, his_registro, "
        "his_dta_movimento, his_tipo_estoque, his_situacao, his_saldo_anterior, his_saldo_atual, his_vlr_movimento, "
        "his_qtd_movimento, his_tipo_movimento FROM historico_produto ORDER BY his_id");
  }
  std::vector<std::string> Statuses() {
    // Uses the sale on the screen at the time of the call. Once F2 or iniciar_venda has opened a
    // new sale, the old one has to be queried by its saved CUP_ID instead.
    const db::ResultSet rows =
        connection.Execute("SELECT icu_status FROM item_nfce WHERE cup_id = ? ORDER BY icu_id", {screen.venda.cupId});
    std::vector<std::string> statuses;
    for (std::size_t i = 0; i < rows.RowCount(); ++i) statuses.push_back(rows(i, "ICU_STATUS").AsString());
    return statuses;
  }
};

TEST_F(StockPostingTest, EachItemMovesItsStockWithAHistoryRowAndIsMarkedPosted) {
  connection.Execute("UPDATE produto SET pro_nao_controla_estoque = 'T' WHERE pro_id = 4");
  AddItem(1, "16.2", 2);    // 240 -> 238
  // Subtracting the negative quantity raises the stock: 25 - (-1) = 26. The history keeps the
  // quantity as -1 and the type stays "Saída".
  AddItem(2, "10.94", -1);  // a returned item: 25 -> 26
  // The second row has to start from the balance the first one left. Were both to start from 100,
  // the stock would end at 98 and the history would not chain 100, 99, 97.
  AddItem(3, "19.88", 1);   // the same product in two rows: 100 -> 99 -> 97
  AddItem(3, "19.88", 2);
  AddItem(4, "16.78", 5);  // stock not controlled: neither a change nor a row
  const std::string sale = std::to_string(screen.venda.cupId);
  // The result counts items marked as posted, not stock changes: product 4 is one of the five
  // although it gets no history row, which leaves four rows.
  EXPECT_EQ(app::processar_estoque(connection, screen.venda.cupId, "S"), 5);

  EXPECT_EQ(Stock(1), 238);
  EXPECT_EQ(Stock(2), 26);
  EXPECT_EQ(Stock(3), 97);
  EXPECT_EQ(Stock(4), 48);
  EXPECT_EQ(Statuses(), std::vector<std::string>(5, "Baixado"));
  struct Row {
    int product;
    const char* before;
    const char* after;
    const char* quantity;
    const char* value;
  };
  // The value is the item's unit price, not price times quantity: 16.2 for two units, not 32.4.
  const Row expected[] = {{1, "240", "238", "2", "16.2"},
                          {2, "25", "26", "-1", "10.94"},
                          {3, "100", "99", "1", "19.88"},
                          {3, "99", "97", "2", "19.88"}};
  const db::ResultSet history = History();
  // An ASSERT, because the loop below indexes the history up to the size of the expected table and
  // must not run with fewer rows.
  ASSERT_EQ(history.RowCount(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(history(i, "PRO_ID").AsInteger(), expected[i].product);
    EXPECT_EQ(history(i, "HIS_SALDO_ANTERIOR").AsCurrency(), Money(expected[i].before));
    EXPECT_EQ(history(i, "HIS_SALDO_ATUAL").AsCurrency(), Money(expected[i].after));
    EXPECT_EQ(history(i, "HIS_QTD_MOVIMENTO").AsCurrency(), Money(expected[i].quantity));
    EXPECT_EQ(history(i, "HIS_VLR_MOVIMENTO").AsCurrency(), Money(expected[i].value));
    EXPECT_EQ(history(i, "HIS_DESCRICAO").AsString(), "VORNPDV - " + sale);
    EXPECT_EQ(history(i, "HIS_REGISTRO").AsString(), "ID " + sale);
    EXPECT_EQ(history(i, "HIS_TIPO_MOVIMENTO").AsString(), "Saída");
    EXPECT_EQ(history(i, "HIS_TIPO_ESTOQUE").AsString(), "Físico");
    EXPECT_EQ(history(i, "HIS_SITUACAO").AsString(), "Baixado");
    EXPECT_EQ(history(i, "HIS_DTA_MOVIMENTO").AsDateTime(), util::DateTime::Encode(2026, 1, 31, 10, 30));
    EXPECT_TRUE(history(i, "CLI_ID").IsNull());
  }
  // The product's own groups travel with the movement.
  const db::ResultSet product =
      connection.Execute("SELECT gru_id, ncm_id, emb_id, mar_id, for_id FROM produto WHERE pro_id = 2");
  // Row 1 of the history is product 2's movement. Comparing with the product's own row keeps the
  // demo shop's group ids out of the test.
  for (const char* column : {"GRU_ID", "NCM_ID", "EMB_ID", "MAR_ID", "FOR_ID"}) {
    EXPECT_EQ(history(1, column).AsInteger(), product(0, column).AsInteger()) << column;
  }

  // A run takes only pending items, so repeating it is harmless: it returns 0 and neither the
  // stock nor the number of history rows changes.
  EXPECT_EQ(app::processar_estoque(connection, screen.venda.cupId, "S"), 0);  // nothing is pending any more
  EXPECT_EQ(Stock(1), 238);
  EXPECT_EQ(History().RowCount(), std::size(expected));
}

TEST_F(StockPostingTest, AnEntryPutsTheQuantityBack) {
  AddItem(1, "16.2", 2);
  // "E" reverses the sign used by "S": 240 + 2 = 242, with the movement recorded as "Entrada".
  app::processar_estoque(connection, screen.venda.cupId, "E");
  EXPECT_EQ(Stock(1), 242);
  EXPECT_EQ(History()(0, "HIS_TIPO_MOVIMENTO").AsString(), "Entrada");
}

TEST_F(StockPostingTest, WithHistoryBlockedOnlyTheStockMoves) {
  // The setting drops only the history row. The item is still marked "Baixado", or the next run
  // would take the stock out a second time.
  SetConfig("nfce_bloq_hist_estoque", "T");
  AddItem(1, "16.2", 2);
  app::processar_estoque(connection, screen.venda.cupId, "S");
  EXPECT_EQ(Stock(1), 238);
  EXPECT_EQ(History().RowCount(), 0u);
  EXPECT_EQ(Statuses(), std::vector<std::string>{"Baixado"});
}

// All the items of a sale are posted in one unit. The failure comes at product 2, after product 1
// in key order, so the stock of product 1 staying at 240 shows that work already done is rolled
// back.
TEST_F(StockPostingTest, AFailurePostsNothingAndLeavesEveryItemPendingForTheNextRun) {
  connection.Execute("CREATE EXCEPTION E_TESTE 'falha no historico'");
  // The trigger fires when a history row is updated, not when it is inserted, so the test depends
  // on the posting updating the row it records for product 2.
  connection.Execute(
      "CREATE TRIGGER HISTORICO_TESTE FOR HISTORICO_PRODUTO BEFORE UPDATE AS BEGIN "
      "IF (NEW.PRO_ID = 2) THEN EXCEPTION E_TESTE; END");
  AddItem(1, "16.2", 1);
  AddItem(2, "10.94", 1);
  AddItem(3, "19.88", 1);
  EXPECT_THROW(app::processar_estoque(connection, screen.venda.cupId, "S"), db::DbError);
  EXPECT_EQ(Stock(1), 240);
  EXPECT_EQ(Stock(2), 25);
  EXPECT_EQ(Stock(3), 100);
  EXPECT_EQ(History().RowCount(), 0u);
  EXPECT_EQ(Statuses(), (std::vector<std::string>(3, "Pendente")));

  connection.Execute("DROP TRIGGER HISTORICO_TESTE");
  // With the cause gone, the same call posts all three items from their untouched balances: 240 to
  // 239, 25 to 24 and 100 to 99. Had the failed run kept anything, one unit would be taken twice.
  EXPECT_EQ(app::processar_estoque(connection, screen.venda.cupId, "S"), 3);
  EXPECT_EQ(Stock(1), 239);
  EXPECT_EQ(Stock(2), 24);
  EXPECT_EQ(Stock(3), 99);
  EXPECT_EQ(History().RowCount(), 3u);
}

// Products are taken by key, whatever order they were sold in. Two checkouts posting the same
// products then reach the rows in the same sequence, so neither holds a row the other waits for
// while waiting for one of its own.
TEST_F(StockPostingTest, TheProductsMoveInTheOrderOfTheirKeys) {
  AddItem(3, "19.88", 1);
  AddItem(1, "16.2", 1);
  AddItem(2, "10.94", 1);
  // The two rows of product 1 carry different quantities, 1 and 2, so the expected list also
  // checks that items of one product keep the order they were added in.
  AddItem(1, "16.2", 2);
  EXPECT_EQ(app::processar_estoque(connection, screen.venda.cupId, "S"), 4);
  const db::ResultSet history = History();
  std::vector<std::pair<int, std::int64_t>> moved;
  for (std::size_t i = 0; i < history.RowCount(); ++i)
    moved.emplace_back(static_cast<int>(history(i, "PRO_ID").AsInteger()), history(i, "HIS_QTD_MOVIMENTO").AsInteger());
  EXPECT_EQ(moved, (std::vector<std::pair<int, std::int64_t>>{{1, 1}, {1, 2}, {2, 1}, {3, 1}}));
}

TEST_F(StockPostingTest, AFailedPostingIsReportedAndTheSaleStillEnds) {
  connection.Execute("CREATE EXCEPTION E_TESTE 'estoque bloqueado'");
  connection.Execute("CREATE TRIGGER PRODUTO_TESTE FOR PRODUTO BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; END");
  AddItem(1, "16.2", 1);
  // Saved before F2, because ending the sale puts a new one on the screen and changes cupId.
  const int sale = screen.venda.cupId;
  payments.script = [this](app::PaymentScreen& tela) {
    Tick(tela, "DINHEIRO", "16,20");
    tela.Finalizar1Click();
  };
  prompter.answers = {false};
  finisher.btnF2Click();
  ASSERT_EQ(prompter.errors.size(), 1u);
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // database's own text after it free.
  EXPECT_EQ(prompter.errors[0].rfind("Falha ao Movimentar Estoque\r\n", 0), 0u) << prompter.errors[0];
  // A higher CUP_ID means F2 went on to open the next sale despite the stock error. The old sale's
  // item stays "Pendente", which lets a later posting pick it up.
  EXPECT_GT(screen.venda.cupId, sale);
  EXPECT_EQ(connection.Execute("SELECT icu_status FROM item_nfce WHERE cup_id = ?", {sale})(0, "ICU_STATUS").AsString(),
            "Pendente");
}

TEST_F(StockPostingTest, AnotherCheckoutsChangeOfTheSameProductIsNeverLost) {
  AddItem(1, "16.2", 2);
  // A second connection gives the back office its own transaction, so its uncommitted update holds
  // the product row against the checkout.
  db::Connection other;
  other.Open(database.Params());
  db::Transaction receiving(other);  // the back office receives 100 units and has not committed yet
  receiving.Execute("UPDATE produto SET pro_qtd_estoque = pro_qtd_estoque + 100 WHERE pro_id = 1");

  int posted = -1;
  std::string failure;
  // The posting blocks until the other transaction ends, so it needs its own thread while this one
  // commits. Exceptions are caught inside, because one leaving a std::thread ends the whole
  // process.
  std::thread checkout([&] {
    try {
      posted = app::processar_estoque(connection, screen.venda.cupId, "S");
    } catch (const std::exception& e) {
      failure = e.what();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the posting waits on the row
  receiving.Commit();
  // Joined before posted, failure and the connection are used again here, so the two threads never
  // touch them at the same time.
  checkout.join();

  EXPECT_EQ(failure, "");
  EXPECT_EQ(posted, 1);
  // 240 + 100 - 2 = 338. A posting that wrote back a balance read before the commit would leave
  // 238 and lose the 100 units received.
  EXPECT_EQ(Stock(1), 338);
  const db::ResultSet history = History();
  ASSERT_EQ(history.RowCount(), 1u);
  EXPECT_EQ(history(0, "HIS_SALDO_ANTERIOR").AsCurrency(), Money("340"));
  EXPECT_EQ(history(0, "HIS_SALDO_ATUAL").AsCurrency(), Money("338"));
}

TEST_F(StockPostingTest, AtStartOnlyTheOperatorsFinishedSalesLeftPendingArePosted) {
  // Paid, and the checkout stopped before its stock was posted.
  AddItem(1, "16.2", 2);
  AddItem(3, "19.88", 1);
  // Collects the sales in the order they were opened; PaidSalesWithPendingStock is compared with
  // this list, order included.
  std::vector<int> finished{screen.venda.cupId};
  // Writing the status directly, without F2, gives a finished sale whose items nobody has posted
  // yet.
  screen.venda.status = "Emitido";
  screen.venda.Post(connection);
  // Ended by the answer to their NFC-e, recorded, and the checkout stopped at the DANFCe.
  for (const char* status : {"Autorizado", "Denegado"}) {
    screen.iniciar_venda();
    AddItem(3, "19.88", 1);
    finished.push_back(screen.venda.cupId);
    screen.venda.status = status;
    screen.venda.Post(connection);
  }
  // Cancelled.
  screen.iniciar_venda();
  // The cancelled sale, the other operator's and the open one use products 2, 4 and 5, which no
  // finished sale here contains, so a wrong posting shows up in that product's stock.
  AddItem(2, "10.94", 1);
  screen.venda.status = "Cancelado";
  screen.venda.Post(connection);
  // Another operator's paid sale, perhaps on the screen of another checkout.
  SaleRecord others = AbrirVenda(connection, 2, std::nullopt);
  InserirItem(connection, {others.cupId, others.cupPedido, 4, Money("16.78"), 1});
  others.status = "Emitido";
  others.Post(connection);
  // Still open.
  screen.iniciar_venda();
  AddItem(5, "17.61", 1);

  EXPECT_EQ(app::PaidSalesWithPendingStock(connection, 1), finished);
  finisher.PostPendingStock(1);
  // The message after << is evaluated only when the check fails, that is, when errors has a first
  // element to show.
  EXPECT_TRUE(prompter.errors.empty()) << prompter.errors[0];
  EXPECT_EQ(Stock(1), 238);
  // Three finished sales each take one unit of product 3: 100 - 3 = 97. With the item of product 1
  // that makes the four history rows.
  EXPECT_EQ(Stock(3), 97);
  EXPECT_EQ(Stock(2), 25);
  EXPECT_EQ(Stock(4), 48);
  EXPECT_EQ(Stock(5), 25);
  EXPECT_EQ(History().RowCount(), 4u);

  finisher.PostPendingStock(1);
  EXPECT_TRUE(app::PaidSalesWithPendingStock(connection, 1).empty());
  EXPECT_EQ(Stock(1), 238);
  EXPECT_EQ(History().RowCount(), 4u);
}

}  // namespace
