/*
 * Opens the shop's connections from the ALIAS.INI settings, with the two main ones treated as a
 * unit: both end up open on the same updated database, or both closed.
 */
#include "app/core/start/shop_connections.h"

#include "app/core/start/shop_schema.h"
#include "util/files.h"

std::string ShopConnections::CaminhoBanco(const std::string& banco) const {
  // "LOJA.FDB" is placed in the shop folder, while "/dados/LOJA.FDB" and "servidor:LOJA.FDB" pass
  // unchanged, as does an empty text.
  if (banco.empty() || banco.front() == '/' || banco.find(':') != std::string::npos) return banco;
  return util::JoinPath(shopFolder_, banco);
}

db::ConnectionParams ShopConnections::Params(const AliasIni& alias, const std::string& banco) const {
  db::ConnectionParams params;
  params.database = CaminhoBanco(banco);
  params.user = alias.usuario;
  params.password = alias.senha;
  return params;
}

void ShopConnections::Conectar(const AliasIni& alias, const std::string& banco) {
  const db::ConnectionParams params = Params(alias, banco);
  try {
    uniConexao.Open(params);
    fdcConexao.Open(params);
    AtualizarBancoDoPdv(fdcConexao, params, shopFolder_);
  } catch (...) {
    uniConexao.Close();
    fdcConexao.Close();
    // Rethrowing keeps the exception's type, which LoginScreen needs to recognise
    // BancoDesatualizado.
    throw;
  }
}

void ShopConnections::ConectarImportacao(const AliasIni& alias, const std::string& banco) {
  fdcMovimentacao.Open(Params(alias, banco));
}
