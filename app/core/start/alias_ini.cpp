/*
 * Turns the shop's ALIAS.INI into one AliasIni value, which the login form and the connections
 * then work from. A missing file is no error: the caller gets the defaults with existe false and
 * has to test that flag.
 */
#include "app/core/start/alias_ini.h"

#include "util/files.h"
#include "util/ini_file.h"

namespace {

constexpr int kMaximoEmpresas = 99;
constexpr int kMaximaPorta = 65535;

}  // namespace

AliasIni LerAliasIni(const std::string& shopFolder) {
  AliasIni alias;
  const std::string path = util::JoinPath(shopFolder, "ALIAS.INI");
  if (!util::FileExists(path)) return alias;
  // A shop on a Firebird server keeps the server's password here.
  util::KeepOwnerOnly(path);
  const util::IniFile ini(path);
  alias.existe = true;
  const int quantidade = static_cast<int>(ini.ReadInRange("BANCO DE DADOS", "QuantidadeBD", 1, 0, kMaximoEmpresas));
  // Counting down fixes the order callers rely on: a count of 3 reads BD3, BD2, BD1, so company 1
  // is the last element, and a count of 0 leaves the list empty.
  for (int n = quantidade; n >= 1; --n) {
    const std::string section = "BD" + std::to_string(n);
    alias.empresas.push_back({ini.ReadString(section, "AliasName" + std::to_string(n)),
                              ini.ReadString(section, "ServerName" + std::to_string(n))});
  }
  alias.database1 = ini.ReadString("BD1", "Database1");
  alias.host1 = ini.ReadString("BD1", "Host1", "localhost");
  alias.consultarEstoque = ini.ReadBool("BD1", "ConsultarEstoque", false);
  alias.hostEstoque = ini.ReadString("BD1", "Host1");
  alias.portaEstoque =
      static_cast<int>(ini.ReadInRange("BD1", "PortaEstoque", TVornBOTMethodsClient::kDefaultPort, 1, kMaximaPorta));
  alias.bancoImportacao = ini.ReadString("BDImportacao", "ServerNameImportacao");
  alias.usuario = ini.ReadString("BANCO DE DADOS", "Usuario", "SYSDBA");
  alias.senha = ini.ReadString("BANCO DE DADOS", "Senha");
  return alias;
}
