/*
 * Checks reading and writing of INI data, from texts through FromText and from files in a
 * temporary directory. Section and key names match without regard to case, and a number that
 * cannot be read gives the caller's default. ReadInRange is stricter: a value outside its bounds
 * throws. Changes are checked by reading the file again, as text or through a second IniFile.
 */
#include "util/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/errors.h"
#include "util/files.h"

using testsupport::TempDir;

TEST(IniFile, ReadsWithWindowsSemantics) {
  const auto ini = util::IniFile::FromText(
      "; comment\r\n[Geral]\r\nAmbiente = 2 \r\nPath=C:\\NFCe\\\r\nAmbiente=9\r\n"
      "Senha=\"a=b\"\r\n[geral]\r\nOutro=1\r\n[Vazia]\r\nSim=True\r\nNum=abc\r\n");
  EXPECT_EQ(ini.ReadString("GERAL", "ambiente"), "2");  // case-insensitive, first key wins
  EXPECT_EQ(ini.ReadString("Geral", "Path"), "C:\\NFCe\\");
  EXPECT_EQ(ini.ReadString("Geral", "Senha"), "\"a=b\"");  // verbatim
  EXPECT_EQ(ini.ReadString("Geral", "Falta", "padrao"), "padrao");
  EXPECT_EQ(ini.ReadInteger("Geral", "Ambiente", 0), 2);
  EXPECT_EQ(ini.ReadInteger("Vazia", "Num", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Vazia", "Sim", false));
  // A section repeated in another case is listed again with its own spelling, not merged into the
  // first.
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Geral", "geral", "Vazia"}));
  EXPECT_EQ(ini.SectionKeys("vazia"), (std::vector<std::string>{"Sim", "Num"}));
}

// Integers are read in 64 bits: one beyond an int is not taken for its low bits, and a
// count outside its bounds is refused naming the file, the key and the value.
TEST(IniFile, IntegersNeverWrapAndCountsStayInTheirBounds) {
  const util::IniFile ini = util::IniFile::FromText(
      "[N]\nGrande=4294967297\nEnorme=99999999999999999999\nNegativo=-2147483649\nCerto=12\nTexto=12a\n");
  // The value is 2^32 + 1, so keeping only its low 32 bits would give 1 instead of the default 7.
  EXPECT_EQ(ini.ReadInteger("N", "Grande", 7), 7);
  EXPECT_EQ(ini.ReadInt64("N", "Grande", 7), 4294967297LL);
  EXPECT_EQ(ini.ReadInt64("N", "Enorme", 7), 7);
  // One below the smallest 32-bit integer.
  EXPECT_EQ(ini.ReadInteger("N", "Negativo", 7), 7);
  EXPECT_EQ(ini.ReadInteger("N", "Texto", 7), 7);
  EXPECT_EQ(ini.ReadInRange("N", "Certo", 1, 1, 99), 12);
  // A missing key is no error even here: the default is returned.
  EXPECT_EQ(ini.ReadInRange("N", "Falta", 1, 1, 99), 1);
  TempDir dir;
  util::WriteFileAtomic(dir.File("ALIAS.INI"), "[N]\nGrande=4294967297\n");
  // The message names the file without its directory, so this case needs a real file and not
  // FromText.
  EXPECT_EQ(testsupport::ThrownMessage<util::ConvertError>(
                [&] { util::IniFile(dir.File("ALIAS.INI")).ReadInRange("N", "Grande", 1, 1, 99); }, "no error"),
            "Valor inválido em ALIAS.INI, chave Grande: 4294967297");
}

TEST(IniFile, WritesAtOnceKeepingCommentsAndOrder) {
  TempDir dir;
  const std::string path = dir.Path() + "/a.ini";
  util::WriteFileAtomic(path, "; topo\n[A]\nx=1\n\n[B]\ny=2\n");
  {
    util::IniFile ini(path);
    ini.WriteString("a", "X", "10");
    ini.WriteString("A", "z", "3");
    ini.WriteInteger("C", "n", 5);
    ini.DeleteKey("B", "y");
  }
  // Writing X changes the value in place and keeps the file's spelling x; z goes after the last
  // key of its section, before the blank line. [B] keeps its header after losing its only key, and
  // the new section goes to the end.
  EXPECT_EQ(util::ReadTextFile(path), "; topo\n[A]\nx=10\nz=3\n\n[B]\n[C]\nn=5\n");
  util::IniFile again(path);
  again.EraseSection("b");
  EXPECT_FALSE(again.SectionExists("B"));
  EXPECT_EQ(util::IniFile(path).ReadInteger("c", "N", 0), 5);
}

TEST(IniFile, MissingFileIsEmptyAndSecretsAreOwnerOnly) {
  TempDir dir;
  const std::string path = dir.Path() + "/sub/NFCe.ini";
  util::IniFile ini(path);
  EXPECT_TRUE(ini.Sections().empty());
  EXPECT_FALSE(util::FileExists(path));
  // Set before the first write, because that write creates the file.
  ini.SetOwnerOnly(true);
  ini.WriteString("Certificado", "Senha", "segredo");
  struct stat st {};
  // The object is still alive here, so WriteString itself wrote the file, directory included; no
  // destructor did.
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(IniFile, ReadsWindows1252Files) {
  TempDir dir;
  const std::string path = dir.Path() + "/w.ini";
  // E3 followed by an ASCII letter is no valid UTF-8, which makes the reader take the file as
  // Windows-1252.
  util::WriteFileAtomic(path, "[Empresa]\nNome=Padaria S\xE3o Jo\xE3o\n");
  EXPECT_EQ(util::IniFile(path).ReadString("Empresa", "Nome"), "Padaria São João");
}
