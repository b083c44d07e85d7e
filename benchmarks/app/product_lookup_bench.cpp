// The sale screen's product lookups on a shop database with 200,000 generated
// products: bar code and internal code (answered from the indexes of the schema) and the
// description search of the description field ("%" + text, which no index can serve).
// The description searches run twice in the same run: on the schema as the scripts make
// it (the accent-free copy of each description, "accent_free") and on a shop database
// without that copy, which searches the description as stored ("as_stored").
#include <benchmark/benchmark.h>

#include <string>

#include "app/core/sale/product_lookup.h"
#include "app/core/sale/product_search.h"
#include "testsupport/firebird_db.h"

namespace {

constexpr int kProducts = 200000;

// Product i: internal code "i", bar code 7890000000000 + i, description naming a line
// and an item, a tenth of them flagged not for sale.
const char* const kGenerate = R"(
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
BEGIN
  WHILE (i <= 200000) DO
  BEGIN
    INSERT INTO PRODUTO (PRO_ID, NCM_ID, EMB_ID, FOR_ID, PRO_COD_INTERNO, PRO_COD_BARRAS, PRO_REFERENCIA,
      PRO_DESCRICAO, PRO_NOME_CURTO, PRO_QTD_ESTOQUE, PRO_VLR_VENDA, PRO_VLR_BALCAO, PRO_VLR_CUSTO,
      PRO_INATIVO_VENDA)
    VALUES (:i, 1, 1, 1, :i, 7890000000000 + :i, 'REF' || :i,
      'PRODUTO LINHA ' || MOD(:i, 97) || ' ITEM ' || :i || ' EMBALAGEM ' || MOD(:i, 13), 'ITEM ' || :i,
      MOD(:i, 50), 1 + MOD(:i, 300) / 10.0, 1 + MOD(:i, 300) / 11.0, 1 + MOD(:i, 300) / 20.0,
      IIF(MOD(:i, 10) = 0, 'T', 'F'));
    i = i + 1;
  END
END
)";

struct BigShop {
  testsupport::FirebirdDb database;
  db::Connection connection;
  explicit BigShop(bool accentFreeCopy) {
    connection.Open(database.Params());
    if (!accentFreeCopy) {
      connection.Execute("DROP TRIGGER PRODUTO_DESCRICAO_BUSCA");
      connection.Execute("DROP INDEX IX_PRODUTO_DESCRICAO_BUSCA");
      connection.Execute("ALTER TABLE PRODUTO DROP PRO_DESCRICAO_BUSCA");
    }
    connection.Execute("INSERT INTO COLABORADOR (COL_ID, COL_NOME) VALUES (1, 'FORNECEDOR GERAL')");
    connection.Execute("INSERT INTO FORNECEDOR (FOR_ID, COL_ID) VALUES (1, 1)");
    connection.Execute(kGenerate);
    connection.Execute("SET STATISTICS INDEX IX_PRODUTO_COD_INTERNO");
    connection.Execute("SET STATISTICS INDEX IX_PRODUTO_COD_BARRAS");
    connection.Execute("SET STATISTICS INDEX IX_PRODUTO_DESCRICAO");
    if (accentFreeCopy) connection.Execute("SET STATISTICS INDEX IX_PRODUTO_DESCRICAO_BUSCA");
  }
};

BigShop& Shop() {
  static BigShop shop(true);
  return shop;
}

BigShop& ShopWithoutAccentFreeCopy() {
  static BigShop shop(false);
  return shop;
}

BigShop& ShopFor(bool accentFree) { return accentFree ? Shop() : ShopWithoutAccentFreeCopy(); }

// A spread of products, none of them a multiple of 10 (those are not for sale).
int Pick(int n) { return 1 + (n * 7919) % kProducts / 10 * 10 + 3; }

void BM_LookupByBarCode(benchmark::State& state) {
  const ProductSearch search(Shop().connection, true);
  int n = 0;
  for (auto _ : state) {
    const db::ResultSet rows = search.Search("BARRAS", std::to_string(7890000000000LL + Pick(n++)));
    if (rows.RowCount() != 1) state.SkipWithError("bar code not found");
  }
}
BENCHMARK(BM_LookupByBarCode)->Unit(benchmark::kMillisecond);

void BM_LookupByInternalCode(benchmark::State& state) {
  const ProductSearch search(Shop().connection, true);
  int n = 0;
  for (auto _ : state) {
    const db::ResultSet rows = search.Search("INTERNO", std::to_string(Pick(n++)));
    if (rows.RowCount() != 1) state.SkipWithError("internal code not found");
  }
}
BENCHMARK(BM_LookupByInternalCode)->Unit(benchmark::kMillisecond);

// The code field's whole road for a bar code: internal code first (not found), then bar code.
void BM_CodeFieldWithABarCode(benchmark::State& state) {
  const ProductLookup lookup(Shop().connection, SaleSettings{5, 6, false, false});
  int n = 0;
  for (auto _ : state) {
    const CodeLookup found = lookup.PorCodigo(std::to_string(7890000000000LL + Pick(n++)));
    if (found.rows.RowCount() != 1) state.SkipWithError("bar code not found");
  }
}
BENCHMARK(BM_CodeFieldWithABarCode)->Unit(benchmark::kMillisecond);

// The description field's search: "%" + text, a scan of every product.
void BM_DescriptionContaining(benchmark::State& state, bool accentFree) {
  const ProductSearch search(ShopFor(accentFree).connection, true);
  int n = 0;
  for (auto _ : state) {
    const db::ResultSet rows = search.Search("DESCRICAO", "%ITEM " + std::to_string(Pick(n++)) + " EMBALAGEM");
    if (rows.RowCount() != 1) state.SkipWithError("description not found");
  }
}
BENCHMARK_CAPTURE(BM_DescriptionContaining, accent_free, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DescriptionContaining, as_stored, false)->Unit(benchmark::kMillisecond);

// The quick-search form's description index: text + "%", answered from the index.
void BM_DescriptionStartingWith(benchmark::State& state, bool accentFree) {
  const ProductSearch search(ShopFor(accentFree).connection, true);
  for (auto _ : state) {
    const db::ResultSet rows = search.Search("DESCRICAO", "PRODUTO LINHA 42 ITEM 1234");
    benchmark::DoNotOptimize(rows.RowCount());
  }
}
BENCHMARK_CAPTURE(BM_DescriptionStartingWith, accent_free, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DescriptionStartingWith, as_stored, false)->Unit(benchmark::kMillisecond);

}  // namespace
