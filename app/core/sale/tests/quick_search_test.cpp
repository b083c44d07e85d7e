// The quick search without a window, on the demo shop: the full search, the live search
// while typing and the choice of a row.
#include "app/core/sale/quick_search.h"

#include <gtest/gtest.h>

#include "app/core/tests/recording_prompter.h"
#include "testsupport/firebird_db.h"

namespace {

// Drives the quick search as its window would: a test sets indice and campo, calls the handler of
// the button or of the edit field, and reads the list from Linhas(). The full search falls back to
// every product when nothing matches and records that in registroEncontrado, while the live search
// leaves the list empty. State carries over from one call to the next, so the order of the steps
// inside a test matters.
class QuickSearchTest : public ::testing::Test {
 protected:
  QuickSearchTest() { connection.Open(database.Params()); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  RecordingPrompter prompter;
  app::QuickSearch search{connection, prompter};
};

TEST_F(QuickSearchTest, ARowOfTheListIsTheChosenProduct) {
  const db::ResultSet rows = ProductSearch(connection, true).Search("DESCRICAO", "ARROZ BRANCO");
  ASSERT_GT(rows.RowCount(), 2u);
  // Hands over rows that were fetched elsewhere; the index and the text go along so that the
  // search shows what produced them.
  search.MostrarResultado(rows, "DESCRICAO", "ARROZ BRANCO");
  EXPECT_TRUE(search.registroEncontrado);
  EXPECT_EQ(search.indice, "DESCRICAO");
  EXPECT_EQ(search.campo, "ARROZ BRANCO");
  EXPECT_EQ(search.Linhas().RowCount(), rows.RowCount());
  ASSERT_TRUE(search.Escolhido(1).has_value());
  EXPECT_EQ(search.Escolhido(1)->codInterno, rows(1, "PRO_COD_INTERNO").AsString());
  EXPECT_FALSE(search.Escolhido(-1).has_value());  // no current row
  // The row count is one past the last index, so it chooses nothing.
  EXPECT_FALSE(search.Escolhido(static_cast<int>(rows.RowCount())).has_value());

  // A result with the same columns but no rows, the form in which a search reports that it found
  // nothing.
  search.MostrarResultado(db::ResultSet(rows.Columns()), "REFERENCIA", "X");  // nothing found: every product
  EXPECT_FALSE(search.registroEncontrado);
  EXPECT_EQ(search.Linhas().RowCount(), 512u);
}

TEST_F(QuickSearchTest, TheFullSearchListsEveryProductWhenNothingIsFoundAndKeepsTheListOnAFailure) {
  search.indice = "BARRAS";
  search.campo = "7891007000017";
  search.btnPesquisarClick();
  EXPECT_TRUE(search.registroEncontrado);
  EXPECT_EQ(search.Linhas().RowCount(), 1u);

  // No index has this name, so the search fails. The list and registroEncontrado must still be
  // those of the bar code search above.
  search.indice = "PRECO";
  search.btnPesquisarClick();
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha na Consulta - Indice Indicado Está Incorreto!"});
  EXPECT_TRUE(search.registroEncontrado);
  EXPECT_EQ(search.Linhas().RowCount(), 1u);

  search.indice = "DESCRICAO";
  search.campo = "TV 32\" %";
  search.btnPesquisarClick();
  EXPECT_FALSE(search.registroEncontrado);
  EXPECT_EQ(search.Linhas().RowCount(), 512u);
}

TEST_F(QuickSearchTest, TheLiveSearchListsJustTheMatchesOfDescriptionsAndSuppliers) {
  struct Case {
    const char* index;
    const char* typed;
    bool someRows;
  };
  const Case cases[] = {
      {"descricao", "ARROZ B", true},
      {"DESCRICAO", "ARROZ BZZ", false},  // no product: an empty list, not every product
      {"FORNECEDOR", "ZZZ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + c.typed);
    search.indice = c.index;
    search.campo = c.typed;
    search.edtCampoChange();
    EXPECT_EQ(search.Linhas().Empty(), !c.someRows);
    EXPECT_LT(search.Linhas().RowCount(), 512u);
    // For the cases without rows this loop does nothing; the check on Empty() above covers them.
    for (std::size_t row = 0; row < search.Linhas().RowCount(); ++row) {
      EXPECT_EQ(search.Linhas()(row, "PRO_DESCRICAO").AsString().rfind("ARROZ B", 0), 0u);
    }
  }
  search.indice = "DESCRICAO";
  search.campo = "ARROZ B";
  search.edtCampoChange();
  // Kept so that the call with INTERNO can be shown to leave the list as it was.
  const std::size_t matches = search.Linhas().RowCount();
  search.indice = "INTERNO";  // other indices wait for the full search: the list stays
  search.campo = "1";
  search.edtCampoChange();
  EXPECT_EQ(search.Linhas().RowCount(), matches);
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(QuickSearchTest, TypingPastTheColumnListsNothingAndAFailureIsShownOnceWhileTyping) {
  search.indice = "DESCRICAO";
  std::string typed = "ARROZ";
  // The text grows from 6 to 85 characters and passes the 80 of the description column on the way,
  // with one search for each key.
  for (int key = 0; key < 80; ++key) {
    typed += 'B';
    search.campo = typed;
    search.edtCampoChange();
  }
  EXPECT_TRUE(search.Linhas().Empty());
  EXPECT_TRUE(prompter.errors.empty());

  // Three failing searches in a row must give a single message, or the user would get a dialog at
  // each key.
  for (const char* key : {"\xC9", "\xC9X", "\xC9XY"}) {  // bytes that are no UTF-8, typed on and on
    search.campo = std::string("CAF") + key;
    search.edtCampoChange();
  }
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha na Consulta - " + std::string(kInvalidSearchText)});
  search.campo = "ARROZ B";
  search.edtCampoChange();
  EXPECT_FALSE(search.Linhas().Empty());
  search.campo = "CAF\xC9";  // after a search that worked, the next failure is shown again
  search.edtCampoChange();
  EXPECT_EQ(prompter.errors.size(), 2u);
}

}  // namespace
