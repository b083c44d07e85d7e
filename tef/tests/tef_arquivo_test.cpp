/*
 * Checks the container that holds a TEF response as text lines of the form "037-000 = value", and
 * its reading from and writing to files. Lines are kept sorted, and writing by key replaces the
 * line that has the same key. The tests write items, then compare the whole list of lines or the
 * exact bytes on disk. The file tests also cover foreign encodings and line ends, and what remains
 * in memory and on disk after a failure.
 */
#include "tef/tef_arquivo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tef/tef_errors.h"
#include "tef/tests/test_response.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TEFContentTest, WritingAnItemReplacesItAndAnEmptyValueDeletesIt) {
  TZOViTEFArquivo content;
  content.GravaInformacao(899, 100, "CRT");
  // Numbers are padded to three digits, so text order equals numeric order and 037 comes before
  // 899 although it was written later.
  content.GravaInformacao(37, 0, "1050");
  content.GravaInformacao("037-000", "2000");
  EXPECT_EQ(content.Conteudo(), (Lines{"037-000 = 2000", "899-100 = CRT"}));

  content.GravaInformacao(899, 100, TZOViInformacao(""));
  EXPECT_EQ(content.Conteudo(), (Lines{"037-000 = 2000"}));
  content.GravaInformacao("037-000", TZOViInformacao("3000"));
  // Both numbers form the key, so 037-001 is added beside 037-000 and does not replace it.
  content.GravaInformacao(37, 1, TZOViInformacao("x"));
  EXPECT_EQ(content.Conteudo(), (Lines{"037-000 = 3000", "037-001 = x"}));
}

TEST(TEFContentTest, AnAbsentItemReadsAsOneBlankAndZero) {
  TZOViTEFArquivo content;
  content.GravaInformacao(37, 0, "1050");
  // A missing item is no error: the line returned carries the number asked for and a single blank
  // as its value, so callers must not test for an empty string.
  const TZOViTEFLinha absent = content.LeLinha(38, 0);
  EXPECT_EQ(absent.Identificacao(), 38);
  EXPECT_EQ(absent.Informacao().AsString(), " ");
  EXPECT_EQ(absent.Informacao().AsInteger(), 0);
  EXPECT_TRUE(absent.Informacao().AsCurrency().IsZero());
  // Looking up a missing item does not add it.
  EXPECT_EQ(content.Count(), 1);
  // The last two digits are cents: 1050 reads as 10.50.
  EXPECT_EQ(content.LeInformacao(37, 0).AsCurrency(), util::Currency::Parse("10.50"));
  // A key that only starts like another item's key is a different item.
  content.GravaInformacao("037-0001", "9");
  EXPECT_EQ(content.LeInformacao(37, 0).AsString(), "1050");
}

TEST(TEFContentTest, LinesAreReachedByIndexInSortOrder) {
  TZOViTEFArquivo content;
  content.GravaInformacao(899, 1, "S");
  content.GravaInformacao(5, 0, "a");
  EXPECT_EQ(content.Linha(0).Chave(), "005-000");
  EXPECT_EQ(content.Linha(1).Informacao().AsString(), "S");
  // Two lines give the valid indexes 0 and 1; either side of that range throws.
  EXPECT_THROW(content.Linha(2), EZOViTEFErro);
  EXPECT_THROW(content.Linha(-1), EZOViTEFErro);
}

TEST(TEFResponseFileTest, WritesSortedLinesWithCrLfAndReadsThemBack) {
  testsupport::TempDir folder;
  TZOViTEFArquivo content;
  content.GravaInformacao(899, 100, "CRT");
  // These are literal backslash sequences, which keep a value with line breaks on one line of the
  // file.
  content.GravaInformacao(84, 0, "A\\x0D\\x0AB");
  content.GravaInformacao(37, 0, "1050");
  const std::string file = folder.File("ZOVi_000.tef");
  content.GravarArquivo(file);
  EXPECT_EQ(util::ReadFileBytes(file), "037-000 = 1050\r\n084-000 = A\\x0D\\x0AB\r\n899-100 = CRT\r\n");

  TZOViTEFArquivo read;
  // Reading replaces the old content; if it merged, this item would show up in the comparison.
  read.GravaInformacao(1, 0, "left over");
  read.LeArquivo(file);
  EXPECT_EQ(read.Conteudo(), content.Conteudo());
}

TEST(TEFResponseFileTest, ReadsFilesMadeElsewhere) {
  testsupport::TempDir folder;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  // A byte-order mark left in place would become part of the first key. The byte E3 becomes the
  // UTF-8 pair C3 A3. The mark is a separate literal because a hex escape would otherwise swallow
  // the digits after it.
  const Case cases[] = {
      {"byte-order mark and LF",
       "\xEF\xBB\xBF"
       "899-100 = ADM\n037-000 = 5\n",
       {"037-000 = 5", "899-100 = ADM"}},
      {"Windows-1252 text", "075-000 = Cart\xE3o\r\n", {"075-000 = Cart\xC3\xA3o"}},
      {"blank lines and no final break", "\r\n\r\n040-000 = V1", {"040-000 = V1"}},
      {"the same line twice", "040-000 = V1\r\n040-000 = V1\r\n", {"040-000 = V1"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.File("made-elsewhere.tef");
    util::WriteFileAtomic(file, c.bytes);
    TZOViTEFArquivo content;
    content.LeArquivo(file);
    EXPECT_EQ(content.Conteudo(), c.lines);
  }
}

TEST(TEFResponseFileTest, WithTheSameKeyTwiceTheValueThatSortsFirstWins) {
  testsupport::TempDir folder;
  const std::string file = folder.File("twice.tef");
  // The lines are compared as text, so 1000 comes before 2000 and is found first, although the
  // file has it second.
  util::WriteFileAtomic(file, "037-000 = 2000\r\n037-000 = 1000\r\n");
  TZOViTEFArquivo content;
  content.LeArquivo(file);
  EXPECT_EQ(content.LeInformacao(37, 0).AsString(), "1000");
}

TEST(TEFResponseFileTest, AMissingFileIsReportedAndLeavesTheContentEmpty) {
  testsupport::TempDir folder;
  TZOViTEFArquivo content;
  // Filled beforehand so that the count of zero proves a failed read discards the old content.
  content.GravaInformacao(37, 0, "1050");
  const std::string file = folder.File("ZOVi_404.tef");
  EXPECT_EQ(testsupport::ThrownMessage<EZOViTEFArquivo>([&] { content.LeArquivo(file); }, "nothing thrown"),
            "Arquivo: " + file + " não encontrado");
  EXPECT_EQ(content.Count(), 0);
}

// A response is a few kilobytes: a file past a megabyte is refused by its name and size,
// never read whole.
TEST(TEFResponseFileTest, AFileTooLargeForAResponseIsRefusedWithItsName) {
  testsupport::TempDir folder;
  const std::string file = folder.File("ZOVi_001.tef");
  util::WriteFileAtomic(file, "000-000 = CRT\r\n");
  // 600 times 1024 times 1024 gives the 629145600 bytes quoted in the message.
  std::filesystem::resize_file(file, 600LL * 1024 * 1024);  // sparse: no disk is used
  TZOViTEFArquivo content;
  content.GravaInformacao(37, 0, "1050");
  EXPECT_EQ(testsupport::ThrownMessage<EZOViTEFArquivo>([&] { content.LeArquivo(file); }, "nothing thrown"),
            "Arquivo: " + file + " com 629145600 bytes, maior que o tamanho de uma resposta de TEF");
  EXPECT_EQ(content.Count(), 0);
  // Exactly 1048576 bytes is still accepted, so the limit itself is allowed and only larger files
  // are refused.
  std::filesystem::resize_file(file, 1024 * 1024);
  EXPECT_NO_THROW(content.LeArquivo(file));
}

TEST(TEFResponseFileTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind) {
  testsupport::TempDir folder;
  TZOViTEFArquivo content;
  content.GravaInformacao(37, 0, "1050");
  const std::string blocked = folder.File("ZOVi_000.tef");
  // A directory with the target's name makes it impossible to put the file in place.
  util::ForceDirectories(blocked);
  EXPECT_THROW(content.GravarArquivo(blocked), EZOViTEFArquivo);
  // The directory is the sole entry, so no temporary file is left from the failed write.
  EXPECT_EQ(tef::testing::FileNamesIn(folder.Path()), (Lines{"ZOVi_000.tef"}));
  EXPECT_TRUE(util::DirectoryExists(blocked));
}

}  // namespace
