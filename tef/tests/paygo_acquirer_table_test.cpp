/*
 * Exercises the PayGo acquirer table, which answers lookups by numeric code or by PayGo Web name
 * from either a text file or a copy built into the program. The file name decides the source, and
 * rows are read when a lookup or Load needs them, so changing the name switches sources between
 * two lookups. The tests cover both sources, the parsing of file lines, the switch between them
 * and the errors for a missing file or built-in table.
 */
#include "tef/paygo_acquirer_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tef/tef_errors.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

// A table that never finds a file, so it reads the built-in copy.
TZOViTEFPayGoTabelaRedes BuiltInTable() {
  TZOViTEFPayGoTabelaRedes tabela;
  tabela.SetFileName("");
  return tabela;
}

TEST(PayGoAcquirerTable, BuiltInRowsAreFoundByTheirPayGoWebName) {
  struct Case {
    const char* asked;
    std::optional<int> codigo;
    int codSATCFe;
    const char* cnpj;
  };
  // Names match without regard to case or surrounding spaces, so "  Rede " finds code 52. The CNPJ
  // is compared exactly as stored, including the trailing space in the IZPAY row. 999 is the
  // fiscal code of a row that has none.
  const Case cases[] = {
      {"cielo", 44, 12, "01.027.058/0001-91"},
      {"  Rede ", 52, 25, "01.425.787/0001-04"},
      {"SAFRA", 66, 5, "58.160.789/0001-28"},
      {"STONE", 60, 999, "16.501.555/0001-57"},
      {"IZPAY", 90, 999, "24.734.420/0001-60 "},
      {"ALELO", 95, 999, "04.740.876/0001-25"},
      {"DEMO", 100, 999, ""},
      {"VISANET", std::nullopt, 0, ""},
      {"REDECARD", std::nullopt, 0, ""},
  };
  TZOViTEFPayGoTabelaRedes tabela = BuiltInTable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::optional<TZOViTEFPayGoRede> rede = tabela.FindPGWeb(c.asked);
    // This must be an ASSERT: once both sides agree on presence, dereferencing c.codigo below is
    // valid.
    ASSERT_EQ(rede.has_value(), c.codigo.has_value());
    if (!rede) continue;
    EXPECT_EQ(rede->Codigo, *c.codigo);
    EXPECT_EQ(rede->CodSATCFe, c.codSATCFe);
    EXPECT_EQ(rede->CNPJ, c.cnpj);
  }
  // Pins the size of the built-in table, so adding or removing a row there means changing this
  // number.
  EXPECT_EQ(tabela.Count(), 86u);
}

TEST(PayGoAcquirerTable, BuiltInRowsAreFoundByTheirPayGoCode) {
  TZOViTEFPayGoTabelaRedes tabela = BuiltInTable();
  // REPOM has no PayGo Web name, so its code is the way to reach it.
  const std::optional<TZOViTEFPayGoRede> repom = tabela.Find(18);
  ASSERT_TRUE(repom);
  EXPECT_EQ(repom->NomeTrad, "REPOM");
  EXPECT_EQ(repom->NomePGWeb, "");
  EXPECT_EQ(repom->CNPJ, "12.815.827 /0001-32");
  const std::optional<TZOViTEFPayGoRede> orgcard = tabela.Find(16);
  ASSERT_TRUE(orgcard);
  EXPECT_EQ(orgcard->CNPJ, "");
  EXPECT_EQ(orgcard->CodSATCFe, 999);
  EXPECT_FALSE(tabela.Find(2));
}

// A file replaces the whole built-in table, whatever it holds; malformed lines are skipped
// and a fiscal code that is no number counts as none.
TEST(PayGoAcquirerTable, AFileReplacesTheBuiltInTable) {
  testsupport::TempDir folder;
  const std::string file = folder.File("RedesPayGo.txt");
  // The header, the two-field line, the line whose code is ABC and the blank line are skipped,
  // which leaves codes 200 to 203. Four fields are enough, as row 201 shows. The literals are
  // split after \xC9 because the D that follows is a hex digit and would be taken into the escape.
  util::WriteFileAtomic(file,
                        "#Cod_PayGo|NomePayGo_IP|NomePayGo_Web|Cod_SATCFe|CNPJ\r\n"
                        "7|DUAS\r\n"
                        "ABC|PALAVRA|PALAVRA|1|00.000.000/0001-00\r\n"
                        "\r\n"
                        "200|NOVA|NOVAWEB|abc|11.111.111/0001-11\r\n"
                        "201|QUATRO| QUATROWEB |007\r\n"
                        "202|CR\xC9"
                        "DITO|CR\xC9"
                        "DITO||\r\n"
                        "203|NOVA2|NOVAWEB|1|22.222.222/0001-22\r\n");
  TZOViTEFPayGoTabelaRedes tabela(file);
  EXPECT_FALSE(tabela.FindPGWeb("CIELO"));
  EXPECT_FALSE(tabela.Find(7));
  EXPECT_EQ(tabela.Count(), 4u);

  // Rows 200 and 203 share this name, and the first one in the file wins.
  const std::optional<TZOViTEFPayGoRede> nova = tabela.FindPGWeb("novaweb");
  ASSERT_TRUE(nova);
  EXPECT_EQ(nova->Codigo, 200);
  EXPECT_EQ(nova->CodSATCFe, 999);
  const std::optional<TZOViTEFPayGoRede> quatro = tabela.FindPGWeb("QUATROWEB");
  ASSERT_TRUE(quatro);
  EXPECT_EQ(quatro->CodSATCFe, 7);
  EXPECT_EQ(quatro->CNPJ, "");
  // The single byte C9 is É in Windows-1252; it comes back as UTF-8, and the lookup below also
  // ignores the case of the accented letter.
  const std::optional<TZOViTEFPayGoRede> windows = tabela.Find(202);
  ASSERT_TRUE(windows);
  EXPECT_EQ(windows->NomePGWeb, "CRÉDITO");
  EXPECT_TRUE(tabela.FindPGWeb("crédito"));
}

TEST(PayGoAcquirerTable, ANewFileNameIsReadAtTheNextLookup) {
  testsupport::TempDir folder;
  const std::string file = folder.File("redes.txt");
  util::WriteFileAtomic(file, "001|UM|UMWEB||\n");
  TZOViTEFPayGoTabelaRedes tabela = BuiltInTable();
  // This lookup loads the built-in rows first, so the next step proves that setting a name
  // discards rows already in memory.
  ASSERT_TRUE(tabela.FindPGWeb("CIELO"));

  tabela.SetFileName(file);
  EXPECT_FALSE(tabela.FindPGWeb("CIELO"));
  EXPECT_TRUE(tabela.FindPGWeb("UMWEB"));

  tabela.SetFileName("");
  EXPECT_TRUE(tabela.FindPGWeb("CIELO"));
}

TEST(PayGoAcquirerTable, AMissingFileIsRefusedAndTheNameKept) {
  testsupport::TempDir folder;
  const std::string missing = folder.File("nenhum.txt");
  TZOViTEFPayGoTabelaRedes tabela = BuiltInTable();
  // The check happens inside SetFileName, before the new name is stored, so the table goes on
  // working with its previous source.
  EXPECT_EQ(testsupport::ThrownMessage<EZOViTEFArquivo>([&] { tabela.SetFileName(missing); }, ""),
            "Arquivo: " + missing + " não encontrado");
  EXPECT_EQ(tabela.FileName(), "");
  EXPECT_TRUE(tabela.FindPGWeb("CIELO"));
}

TEST(PayGoAcquirerTable, AnUnknownBuiltInTableIsAnError) {
  TZOViTEFPayGoTabelaRedes tabela("", "OutraTabela");
  tabela.SetFileName("");
  // Neither the constructor nor SetFileName looks for the built-in table; a wrong name shows up at
  // Load.
  EXPECT_EQ(testsupport::ThrownMessage<EZOViTEFErro>([&] { tabela.Load(); }, ""),
            "Recurso \"OutraTabela\" não encontrado no programa");
}

TEST(PayGoAcquirerTable, TheProcessTableLooksBesideTheExecutableFirst) {
  // Held by reference because the table is shared by the process: a name set here would stay in
  // force for later tests, so this one only reads.
  TZOViTEFPayGoTabelaRedes& tabela = tef::TabelaRedesPayGo();
  EXPECT_EQ(tabela.FileName(), util::ExecutableFolder() + "RedesPayGo.txt");
  EXPECT_EQ(tabela.ResourceName(), "RedesPayGo");
  const std::optional<TZOViTEFPayGoRede> demo = tabela.FindPGWeb("demo");
  ASSERT_TRUE(demo);
  EXPECT_EQ(demo->Codigo, 100);
}

}  // namespace
