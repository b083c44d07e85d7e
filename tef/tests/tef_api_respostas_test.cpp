/*
 * Checks the store that keeps TEF responses in a list and mirrors some of them as numbered files
 * in a working folder. The tests feed it responses built from text lines, then look at both sides:
 * the list through Count and Items, and the disk through file names and files read back with a
 * separate response object. List index and file number are independent, and much of the checking
 * turns on that. The fixture supplies a temporary folder, so file numbering starts from an empty
 * directory in each test.
 */
#include "tef/tef_api_respostas.h"

#include <gtest/gtest.h>

#include "tef/tef_errors.h"
#include "tef/tests/test_response.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using Names = std::vector<std::string>;
using tef::testing::ResponseOf;

class TEFStoreTest : public ::testing::Test {
 protected:
  // Stores built in the same test share the fixture's folder, so files left by one are in the way
  // of the next.
  TZOViTEFAPIRespostas NewStore(bool clearPerSale = true) {
    return TZOViTEFAPIRespostas(&tef::NewResponse<TTestResponse>, folder.Path(), true, clearPerSale);
  }
  Names FilesInFolder() const { return tef::testing::FileNamesIn(folder.Path()); }
  // Parses the file with a new response object, so the NSU returned comes from the disk and cannot
  // be a value the store merely remembers.
  std::string Stored(const std::string& name) const {
    TTestResponse response;
    response.LeArquivo(folder.File(name));
    return response.NSU;
  }

  // As a fixture member it outlives the stores, which are locals of the test bodies.
  testsupport::TempDir folder;
};

TEST_F(TEFStoreTest, ANewResponseNeverTakesTheFileOfAnotherTransaction) {
  TZOViTEFAPIRespostas store = NewStore();
  for (const char* nsu : {"A", "B", "C"}) store.AdicionarRespostaTEF(ResponseOf(tef::testing::ApprovedLines(nsu)));
  EXPECT_EQ(FilesInFolder(), (Names{"ZOVi_000.tef", "ZOVi_001.tef", "ZOVi_002.tef"}));

  // After a deletion, the list index of the next response (2) names the file of C.
  store.ApagarRespostaTEF(0);
  // The list is now B, C and ZOVi_000 is free, so D goes there: the lowest free number wins over
  // the next one up, ZOVi_003.
  store.AdicionarRespostaTEF(ResponseOf(tef::testing::ApprovedLines("D")));
  // A file no stored response knows (left by another program run) is not taken either.
  util::WriteFileAtomic(folder.File("ZOVi_003.tef"), "069-000 = X\r\n");
  // This removes B and frees ZOVi_001. The list is then C, D, so E gets list index 2 while 002
  // still belongs to C and 003 exists only on disk.
  store.ApagarRespostaTEF(0);
  store.AdicionarRespostaTEF(ResponseOf(tef::testing::ApprovedLines("E")));

  EXPECT_EQ(FilesInFolder(), (Names{"ZOVi_000.tef", "ZOVi_001.tef", "ZOVi_002.tef", "ZOVi_003.tef"}));
  EXPECT_EQ(Stored("ZOVi_000.tef"), "D");
  EXPECT_EQ(Stored("ZOVi_001.tef"), "E");
  EXPECT_EQ(Stored("ZOVi_002.tef"), "C");
  EXPECT_EQ(Stored("ZOVi_003.tef"), "X");
  // X was never loaded, so it has a file but no list entry. The list is C, D, E, and index 2 is E
  // with file number 001.
  ASSERT_EQ(store.Count(), 3);
  EXPECT_EQ(store.Items(2).ArqBackup(), folder.File("ZOVi_001.tef"));
}

TEST_F(TEFStoreTest, AResponseIsStoredOnceAndGetsAFileOnlyWhenItMustBeKept) {
  TZOViTEFAPIRespostas store = NewStore();
  const TTestResponse payment = ResponseOf(tef::testing::ApprovedLines("A"));
  EXPECT_EQ(store.AdicionarRespostaTEF(payment), 0);
  // Adding a stored response again returns the index it already has and makes no second entry or
  // file.
  EXPECT_EQ(store.AdicionarRespostaTEF(payment), 0);
  EXPECT_EQ(store.AcharTransacao("REDE", "A"), 0);
  EXPECT_EQ(store.AcharTransacao("REDE", "A", "FIN-A"), 0);
  // The third argument narrows the search: network and NSU match here, but a different
  // finalization code means not found, reported as -1.
  EXPECT_EQ(store.AcharTransacao("REDE", "A", "OTHER"), -1);

  TTestResponse report = ResponseOf({"000-000 = 0", "053-000 = REDE", "069-000 = R"});
  EXPECT_EQ(store.AdicionarRespostaTEF(report), 1);  // no confirmation, no receipt: memory only
  // The file text holds the four characters \x0A, not a real line break. Parsing turns them into
  // one, which gives the two receipt lines checked below.
  report = ResponseOf({"000-000 = 0", "053-000 = REDE", "069-000 = P", "084-000 = VIA\\x0ACLIENTE"});
  EXPECT_EQ(store.AdicionarRespostaTEF(report), 2);  // a receipt is kept
  // Three responses but two files: the receipt has list index 2 and takes file 001, because the
  // report in between used no number.
  EXPECT_EQ(FilesInFolder(), (Names{"ZOVi_000.tef", "ZOVi_001.tef"}));
  EXPECT_EQ(store.Items(1).ArqBackup(), "");
  EXPECT_EQ(store.Items(2).ImagemComprovante1aVia, (Names{"VIA", "CLIENTE"}));
}

TEST_F(TEFStoreTest, MarkingAConfirmationRewritesTheFile) {
  TZOViTEFAPIRespostas store = NewStore();
  store.AdicionarRespostaTEF(ResponseOf(tef::testing::ApprovedLines("A")));
  // Confirming a transaction the store does not hold must pass quietly, as an exception here would
  // fail the test.
  store.AtualizarTransacaoComTerceiraPerna("REDE", "NOT-STORED", "");
  store.AtualizarTransacaoComTerceiraPerna("REDE", "A", "FIN-A");
  TTestResponse read;
  read.LeArquivo(folder.File("ZOVi_000.tef"));
  EXPECT_TRUE(read.CNFEnviado());
  // Confirmar stays true after the confirmation is sent, so only CNFEnviado tells a settled
  // response from a pending one.
  EXPECT_TRUE(read.Confirmar);
}

TEST_F(TEFStoreTest, LoadingReadsTheResponseFilesInNameOrder) {
  // Written out of order, so the order of the list can only come from sorting the names. The
  // extension and prefix match in any letter case, while a leftover temporary file and another
  // extension are passed over.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ZOVi_001.tef", "069-000 = B\r\n899-102 = VENDA-2\r\n"},
      {"ZOVi_000.tef", "069-000 = A\r\n899-102 = VENDA-1\r\n"},
      {"zovi_002.TEF", "069-000 = C\r\n899-102 = VENDA-3\r\n"},
      {"ZOVi_003.tef.tmpAB12CD", "069-000 = torn"},
      {"ZOVi_004.txt", "069-000 = other"},
  };
  for (const auto& [name, text] : files) util::WriteFileAtomic(folder.File(name), text);
  // A directory with a matching name must be skipped too, since it cannot be read as a response.
  util::ForceDirectories(folder.File("ZOVi_005.tef"));

  TZOViTEFAPIRespostas store = NewStore();
  store.CarregarRespostasDoDiretorioTrabalho();
  ASSERT_EQ(store.Count(), 3);
  EXPECT_EQ(store.Items(0).NSU, "A");
  EXPECT_EQ(store.Items(1).NSU, "B");
  EXPECT_EQ(store.Items(2).NSU, "C");
  EXPECT_EQ(store.Items(0).ArqBackup(), folder.File("ZOVi_000.tef"));
  // The sale identifier comes from the last response loaded. Although this store clears per sale,
  // loading three different sales drops none of them.
  EXPECT_EQ(store.IdentificadorTransacao(), "VENDA-3");
}

TEST_F(TEFStoreTest, ANewSaleDropsOnlyTheSettledResponses) {
  struct Case {
    const char* name;
    bool clearPerSale;
    // Applied in order; it must not be empty, because the check below uses back().
    std::vector<std::string> identifiers;  // after "VENDA-1"
    Names filesLeft;
  };
  // File 000 is the confirmed response and 001 the unconfirmed one. A blank identifier does not
  // count as a new sale, and going from VENDA-1 through a blank back to VENDA-1 is still the same
  // sale, so nothing is dropped.
  const Case cases[] = {
      {"a new sale keeps the unconfirmed payment", true, {"VENDA-2"}, {"ZOVi_001.tef"}},
      {"the same sale keeps both", true, {"VENDA-1"}, {"ZOVi_000.tef", "ZOVi_001.tef"}},
      {"a blank identifier keeps both", true, {"", " "}, {"ZOVi_000.tef", "ZOVi_001.tef"}},
      {"back to the sale after a blank one keeps both", true, {"", "VENDA-1"}, {"ZOVi_000.tef", "ZOVi_001.tef"}},
      {"without clearing per sale both stay", false, {"VENDA-2"}, {"ZOVi_000.tef", "ZOVi_001.tef"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViTEFAPIRespostas store = NewStore(c.clearPerSale);
    store.SetIdentificadorTransacao("VENDA-1");
    store.AdicionarRespostaTEF(ResponseOf(tef::testing::ApprovedLines("CONFIRMED")));
    store.AtualizarTransacaoComTerceiraPerna(store.Items(0));
    store.AdicionarRespostaTEF(ResponseOf(tef::testing::ApprovedLines("UNCONFIRMED")));
    for (const std::string& identifier : c.identifiers) store.SetIdentificadorTransacao(identifier);
    // The getter returns the last value set even when it is blank, although a blank does not start
    // a new sale.
    EXPECT_EQ(store.IdentificadorTransacao(), c.identifiers.back());
    EXPECT_EQ(FilesInFolder(), c.filesLeft);
    EXPECT_EQ(store.Count(), static_cast<int>(c.filesLeft.size()));
    // Clearing removes unconfirmed responses as well. The next case relies on the empty folder, or
    // its first file would not be 000.
    store.LimparRespostasTEF();
    EXPECT_EQ(FilesInFolder(), Names{});
  }
}

TEST_F(TEFStoreTest, AWorkingFolderThatCannotBeMadeIsReported) {
  // A plain file stands where a parent directory is needed, so the working folder below it cannot
  // be created.
  util::WriteFileAtomic(folder.File("blocked"), "a file");
  // Construction succeeds with an unusable folder; the error comes at the first load or add. The
  // path is given without a final slash, but the message shows one.
  TZOViTEFAPIRespostas store(&tef::NewResponse<TTestResponse>, folder.File("blocked/tef"), true, true);
  const std::string expected = "Diretorio " + folder.File("blocked/tef/") + " não existe";
  EXPECT_EQ(testsupport::ThrownMessage<EZOViTEFAPIErro>([&] { store.CarregarRespostasDoDiretorioTrabalho(); }, "-"),
            expected);
  EXPECT_EQ(testsupport::ThrownMessage<EZOViTEFAPIErro>(
                [&] { store.AdicionarRespostaTEF(ResponseOf(tef::testing::ApprovedLines("A"))); }, "-"),
            expected);
}

TEST_F(TEFStoreTest, AnEmptyFolderSettingMeansTheExecutablesFolder) {
  // A setting of blanks counts as empty, and the folder returned ends with a slash.
  const TZOViTEFAPIRespostas store(&tef::NewResponse<TTestResponse>, "  ", true, true);
  EXPECT_EQ(store.DiretorioTrabalho(), util::ExecutableFolder() + "tef/");
}

}  // namespace
