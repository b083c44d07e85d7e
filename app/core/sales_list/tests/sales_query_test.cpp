// The sales list's search on the demo database: the ten newest sales with a status, one
// sale by its number, whole days (the last minute of a day too), the total of the
// authorised sales, and filters that are no number or no date.
#include "app/core/sales_list/sales_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/sales_list/tests/day_of_sales.h"
#include "testsupport/firebird_db.h"

namespace {

using util::DateTime;

// GoogleTest builds a new fixture for each test, so every test starts from its own database with
// the same fifteen sales.
class SalesQueryTest : public ::testing::Test {
 protected:
  SalesQueryTest() {
    connection.Open(database.Params());
    // Sales 1 to 12 on 10/03/2026, one an hour from 08:00, the odd ones authorised; sale
    // 13 on 11/03/2026 at 23:59:30; sale 14 still open (no status); sale 15 on 12/03 at 00:00.
    sales_list_test::InsertDayOfSales(connection);
    // Thirty seconds before midnight, so a day range that stopped at 23:59:00 would lose this
    // sale.
    sales_list_test::InsertSale(connection, 13, DateTime::Encode(2026, 3, 11, 23, 59, 30), "Cancelado", 5);
    // With no status, sale 14 stays out of the unfiltered list and can only be reached by its
    // number.
    sales_list_test::InsertSale(connection, 14, DateTime(), nullptr, 7);
    // Exactly midnight: a search for 11/03 whose upper bound included the next midnight would
    // wrongly list this sale too.
    sales_list_test::InsertSale(connection, 15, DateTime::Encode(2026, 3, 12), "Emitido", 3);
  }

  // Keeps the rows in the order the query returned them, so comparing the vectors checks the
  // sorting as well as the selection.
  std::vector<int> Listed(const app::SalesFilter& filter) {
    const db::ResultSet rows = app::PesquisarVendas(connection, filter);
    std::vector<int> sales;
    for (std::size_t row = 0; row < rows.RowCount(); ++row)
      sales.push_back(static_cast<int>(rows(row, "CUP_PEDIDO").AsInteger()));
    return sales;
  }

  // Declared before the connection because members are destroyed in reverse order: the connection
  // goes first, while its database still exists.
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
};

TEST_F(SalesQueryTest, TheFiltersSelectTheSalesNewestFirst) {
  struct Case {
    const char* name;
    const char* pedido;
    const char* inicio;
    const char* fim;
    std::vector<int> listed;
  };
  // The limit of ten also applies inside a date range: 10/03 to 11/03 covers sales 1 to 13, but
  // only 13 down to 4 are listed. The two half-filled ranges differ: a start day alone lists
  // nothing, while an end day alone is ignored.
  const Case cases[] = {
      {"no filter: the ten newest with a status", "", "", "", {15, 13, 12, 11, 10, 9, 8, 7, 6, 5}},
      {"the empty masks of the day fields", "", "__/__/____", "//", {15, 13, 12, 11, 10, 9, 8, 7, 6, 5}},
      {"a number: that sale, whatever its status", "14", "", "", {14}},
      {"a number beyond the ten newest", " 2 ", "", "", {2}},
      {"a number no sale has", "99", "", "", {}},
      {"one day, up to its last minute", "", "11/03/2026", "11/03/2026", {13}},
      {"from one day to the next", "", "10/03/2026", "11/03/2026", {13, 12, 11, 10, 9, 8, 7, 6, 5, 4}},
      {"the day after starts at midnight", "", "12/03/2026", "12/03/2026", {15}},
      {"a number and its day", "3", "10/03/2026", "10/03/2026", {3}},
      {"a number outside the days", "3", "11/03/2026", "11/03/2026", {}},
      {"a start day without an end day", "", "10/03/2026", "", {}},
      {"an end day alone filters nothing", "", "", "10/03/2026", {15, 13, 12, 11, 10, 9, 8, 7, 6, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Listed(app::LerFiltro(c.pedido, c.inicio, c.fim)), c.listed);
  }
}

TEST_F(SalesQueryTest, TheTotalCountsTheAuthorisedSalesListed) {
  // Listed: 15, 13, 12 ... 5; authorised among them: 11, 9, 7, 5.
  const db::ResultSet ten = app::PesquisarVendas(connection, {});
  // Sales 15 and 13 are in the list as "Emitido" and "Cancelado", so they add nothing to the sum.
  EXPECT_EQ(app::TotalAutorizados(ten), util::Currency::FromInt(320));
  // Sale 13 is cancelled, so a list holding only that sale totals zero.
  EXPECT_EQ(app::TotalAutorizados(app::PesquisarVendas(connection, app::LerFiltro("13", "", ""))), util::Currency());
}

TEST_F(SalesQueryTest, AFilterThatIsNoNumberOrNoDateIsRefusedByName) {
  struct Case {
    const char* pedido;
    const char* inicio;
    const char* fim;
    const char* message;
  };
  // Each message quotes the refused text as typed. 31/02/2026 has the right shape but is no
  // calendar day, and 9999999999 is all digits but does not fit a 32-bit integer.
  const Case cases[] = {
      {"12A", "", "", "Número do pedido inválido: 12A"},
      {"1 OR 1=1", "", "", "Número do pedido inválido: 1 OR 1=1"},
      {"-3", "", "", "Número do pedido inválido: -3"},
      {"9999999999", "", "", "Número do pedido inválido: 9999999999"},
      {"", "31/02/2026", "", "Data inválida: 31/02/2026"},
      {"", "10/03/26", "", "Data inválida: 10/03/26"},
      {"", "", "10/03/", "Data inválida: 10/03/"},
      {"", "10-03-2026", "", "Data inválida: 10-03-2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pedido) + "|" + c.inicio + "|" + c.fim);
    try {
      app::LerFiltro(c.pedido, c.inicio, c.fim);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const app::SalesFilterError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Blanks around the date and one-digit days and months are accepted. Both ends are read as
  // midnight of their day, so it is the search that stretches the end day to its last minute.
  const app::SalesFilter single = app::LerFiltro("", " 5/3/2026 ", "05/03/2026");
  EXPECT_EQ(single.inicio, DateTime::Encode(2026, 3, 5));
  EXPECT_EQ(single.fim, DateTime::Encode(2026, 3, 5));
}

}  // namespace
