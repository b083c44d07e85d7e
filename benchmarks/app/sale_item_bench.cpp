// The sale screen's insert of one item (InserirItem: the item procedure, the new row's key
// read within the same transaction, the row filled and committed) on the embedded engine,
// into a shop database without items ("items:0") and into one holding years of them
// ("items:500000"). The new key is found among the rows inserted since the call began,
// through the key's index, so the figure should not grow with the table.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "app/core/sale/sale_items.h"
#include "app/core/sale/sale_record.h"
#include "testsupport/firebird_db.h"

namespace {

// `count` items of earlier sales, ten to a sale, keyed by the item generator.
const char* const kEarlierItems = R"(
EXECUTE BLOCK (item_count INTEGER = ?) AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < item_count) DO
  BEGIN
    INSERT INTO ITEM_NFCE (ICU_ID, CUP_ID, PRO_ID, ICU_QTD_PRODUTO, ICU_VLR_PRODUTO, ICU_STATUS, ICU_IMPRESSO)
    VALUES (GEN_ID(GEN_ITEM_NFCE, 1), :i / 10, 1 + MOD(:i, 400), 1, 7.49, 'Baixado', 'T');
    i = i + 1;
  END
END
)";

struct Shop {
  testsupport::FirebirdDb database;
  db::Connection connection;
  explicit Shop(int items) {
    connection.Open(database.Params());
    if (items > 0) {
      connection.Execute(kEarlierItems, {items});
      connection.Execute("SET STATISTICS INDEX IX_ITEM_NFCE_CUP");
    }
  }
};

Shop& ShopWith(int items) {
  static std::map<int, std::unique_ptr<Shop>> shops;
  std::unique_ptr<Shop>& shop = shops[items];
  if (!shop) shop = std::make_unique<Shop>(items);
  return *shop;
}

void BM_InsertItem(benchmark::State& state) {
  Shop& shop = ShopWith(static_cast<int>(state.range(0)));
  const SaleRecord sale = AbrirVenda(shop.connection, 1, std::nullopt);
  int n = 0;
  for (auto _ : state) {
    InserirItem(shop.connection, {sale.cupId, sale.cupPedido, 1 + n++ % 400, util::Currency::Parse("7.49"), 1});
  }
}
BENCHMARK(BM_InsertItem)->ArgName("items")->Arg(0)->Arg(500000)->Unit(benchmark::kMicrosecond);

}  // namespace
