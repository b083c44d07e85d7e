#include "util/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testsupport/temp_dir.h"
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
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Geral", "geral", "Vazia"}));
  EXPECT_EQ(ini.SectionKeys("vazia"), (std::vector<std::string>{"Sim", "Num"}));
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
  ini.SetOwnerOnly(true);
  ini.WriteString("Certificado", "Senha", "segredo");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(IniFile, ReadsWindows1252Files) {
  TempDir dir;
  const std::string path = dir.Path() + "/w.ini";
  util::WriteFileAtomic(path, "[Empresa]\nNome=Padaria S\xE3o Jo\xE3o\n");
  EXPECT_EQ(util::IniFile(path).ReadString("Empresa", "Nome"), "Padaria São João");
}
