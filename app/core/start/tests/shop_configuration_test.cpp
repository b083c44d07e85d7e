// Where the checkout finds its shop folder and how ALIAS.INI names the databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "app/core/start/alias_ini.h"
#include "app/core/start/shop_connections.h"
#include "app/core/start/shop_folder.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/errors.h"
#include "util/files.h"

namespace {

// The folder comes back with exactly one slash at its end, even when given as "/./", and --pasta
// may follow other arguments. Without a value, or naming a folder that does not exist, it throws
// instead of falling back to the executable's folder.
TEST(ShopFolder, ComesFromPastaElseTheExecutableFolder) {
  testsupport::TempDir dir;
  EXPECT_EQ(PastaDaLoja({"--pasta", dir.Path()}), dir.Path() + "/");
  EXPECT_EQ(PastaDaLoja({"-x", "--pasta", dir.Path() + "/./"}), dir.Path() + "/");
  EXPECT_EQ(PastaDaLoja({}), util::ExecutableFolder());
  EXPECT_THROW(PastaDaLoja({"--pasta"}), std::runtime_error);
  EXPECT_THROW(PastaDaLoja({"--pasta", dir.File("falta")}), std::runtime_error);
}

TEST(AliasIni, ReadsCompaniesLastFirstWithDefaults) {
  testsupport::TempDir dir;
  // A missing file is no error: the reader returns normally and existe tells the caller.
  EXPECT_FALSE(LerAliasIni(dir.Path()).existe);

  // The section name is in lower case here and in capitals in other tests, so its case must not
  // matter. The byte \xC1 is Á in Windows-1252 and is not valid UTF-8 by itself.
  util::WriteFileAtomic(dir.File("ALIAS.INI"),
                        "[banco de dados]\nQuantidadeBD=2\nUsuario=PDV\nSenha=segredo\n"
                        "[BD1]\nAliasName1=Loja \xC1gua\nServerName1=loja1.fdb\n"
                        "[BD2]\nAliasName2=Filial\nServerName2=servidor:/dados/loja2.fdb\n"
                        "[BDImportacao]\nServerNameImportacao=importa.fdb\n");
  const AliasIni alias = LerAliasIni(dir.Path());
  EXPECT_TRUE(alias.existe);
  ASSERT_EQ(alias.empresas.size(), 2u);
  // Last first: BD2 is at index 0 and BD1 at index 1, so an index in this list is not the
  // company's number.
  EXPECT_EQ(alias.empresas[0].nome, "Filial");
  EXPECT_EQ(alias.empresas[0].banco, "servidor:/dados/loja2.fdb");
  EXPECT_EQ(alias.empresas[1].nome, "Loja Água");  // a Windows-1252 file reads as UTF-8
  EXPECT_EQ(alias.database1, "");
  EXPECT_EQ(alias.host1, "localhost");
  EXPECT_FALSE(alias.consultarEstoque);
  EXPECT_EQ(alias.bancoImportacao, "importa.fdb");
  EXPECT_EQ(alias.usuario, "PDV");
  EXPECT_EQ(alias.senha, "segredo");

  // Without QuantidadeBD one company is still read.
  util::WriteFileAtomic(dir.File("ALIAS.INI"), "[BD1]\nAliasName1=Loja\n");
  const AliasIni defaults = LerAliasIni(dir.Path());
  EXPECT_EQ(defaults.empresas.size(), 1u);
  EXPECT_EQ(defaults.usuario, "SYSDBA");
  EXPECT_EQ(defaults.senha, "");
}

TEST(AliasIni, TheStockServerAddressComesFromBd1) {
  testsupport::TempDir dir;
  util::WriteFileAtomic(dir.File("ALIAS.INI"), "[BD1]\nAliasName1=Loja\nHost1=estoque.loja\nPortaEstoque=2110\n");
  const AliasIni alias = LerAliasIni(dir.Path());
  EXPECT_EQ(alias.hostEstoque, "estoque.loja");
  EXPECT_EQ(alias.portaEstoque, 2110);

  // Without Host1 the two host fields part: host1 falls back to localhost while hostEstoque stays
  // empty. The port falls back to the same 211 as the client's kDefaultPort.
  util::WriteFileAtomic(dir.File("ALIAS.INI"), "[BD1]\nAliasName1=Loja\n");
  const AliasIni defaults = LerAliasIni(dir.Path());
  EXPECT_EQ(defaults.hostEstoque, "");  // no host: the stock query reports its failure
  EXPECT_EQ(defaults.host1, "localhost");
  EXPECT_EQ(defaults.portaEstoque, 211);
}

// The file may hold the server's password: readable by its owner only. A count or port
// beyond its bounds stops the reading, naming the key and the value.
TEST(AliasIni, IsLeftReadableByItsOwnerOnlyAndRefusesCountsAndPortsOutOfBounds) {
  testsupport::TempDir dir;
  util::WriteFileAtomic(dir.File("ALIAS.INI"), "[BANCO DE DADOS]\nSenha=segredo\n[BD1]\nAliasName1=Loja\n");
  // Opened up on purpose, so that the 0600 found after the reading can only be the reader's work.
  std::filesystem::permissions(dir.File("ALIAS.INI"), std::filesystem::perms(0644));
  EXPECT_EQ(LerAliasIni(dir.Path()).senha, "segredo");
  EXPECT_EQ(std::filesystem::status(dir.File("ALIAS.INI")).permissions(), std::filesystem::perms(0600));

  // 2147483647 still fits a 32-bit int, so only a bound refuses it. 4294967297 is 2^32 + 1 and
  // would pass as a count of 1 if cut to 32 bits. 70000 is above 65535, the highest TCP port, and
  // would become 4464 if cut to 16 bits.
  const std::pair<const char*, const char*> cases[] = {
      {"[BANCO DE DADOS]\nQuantidadeBD=2147483647\n", "Valor inválido em ALIAS.INI, chave QuantidadeBD: 2147483647"},
      {"[BANCO DE DADOS]\nQuantidadeBD=4294967297\n", "Valor inválido em ALIAS.INI, chave QuantidadeBD: 4294967297"},
      {"[BD1]\nPortaEstoque=70000\n", "Valor inválido em ALIAS.INI, chave PortaEstoque: 70000"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    util::WriteFileAtomic(dir.File("ALIAS.INI"), text);
    EXPECT_EQ(testsupport::ThrownMessage<util::ConvertError>([&] { LerAliasIni(dir.Path()); }, "no error"), message);
  }
}

TEST(ShopConnections, RelativeDatabaseFilesLieInTheShopFolder) {
  const ShopConnections connections("/lojas/centro/");
  // Only relative paths get the shop folder in front. "servidor/3051:C:..." has a slash inside
  // just as "banco/BD.FDB" does, so a slash alone cannot mark a relative file; the colon after the
  // server part sets them apart. An empty name stays empty, since joining it would give the folder
  // itself as a database.
  const std::pair<const char*, const char*> cases[] = {
      {"BD.FDB", "/lojas/centro/BD.FDB"},
      {"banco/BD.FDB", "/lojas/centro/banco/BD.FDB"},
      {"/dados/BD.FDB", "/dados/BD.FDB"},
      {"servidor:/dados/BD.FDB", "servidor:/dados/BD.FDB"},
      {"servidor/3051:C:\\System\\Banco\\BD.GDB", "servidor/3051:C:\\System\\Banco\\BD.GDB"},
      {"", ""},
  };
  for (const auto& [banco, caminho] : cases) EXPECT_EQ(connections.CaminhoBanco(banco), caminho) << banco;
}

}  // namespace
