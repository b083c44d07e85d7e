#pragma once
// The checkout's connections to the shop database: `fdcConexao` (operators,
// permissions, audit, configuration, cash tables), `uniConexao` (sales, items,
// receivables, products, stock history and every statement of executar_comandoSQL)
// and `fdcMovimentacao` (the import database). Both main connections follow the
// company selected at login, so one company's sales never land in another's database.
#include <string>

#include "app/core/start/alias_ini.h"
#include "app/db/db_connection.h"

class ShopConnections {
 public:
  explicit ShopConnections(std::string shopFolder) : shopFolder_(std::move(shopFolder)) {}

  // Opens both main connections on `banco` (the selected company's database) with the
  // account of ALIAS.INI and brings the database up to the checkout's updates. On failure
  // both are left closed and the error is thrown: BancoDesatualizado when an update could
  // not be applied.
  void Conectar(const AliasIni& alias, const std::string& banco);
  void ConectarImportacao(const AliasIni& alias, const std::string& banco);

  // A database text without a host and without a leading "/" is a file of the shop folder.
  std::string CaminhoBanco(const std::string& banco) const;
  // The connection to `banco` with the account of ALIAS.INI.
  db::ConnectionParams Params(const AliasIni& alias, const std::string& banco) const;

  db::Connection fdcConexao;
  db::Connection uniConexao;
  db::Connection fdcMovimentacao;

 private:
  std::string shopFolder_;
};
