/*
 * Decides whether a typed login and password belong to an operator, and whether closing the login
 * form ends the program. Both lookups share one query by login and then compare the returned text
 * again in C++.
 */
#include "app/core/start/login_check.h"

#include "util/cp1252.h"
#include "util/strings.h"

namespace {

void ConferirTexto(const std::string& texto, int tamanho) {
  // The limit counts characters, not bytes: thirty "é" take 60 bytes in UTF-8 and still pass as a
  // login.
  if (!util::IsValidUtf8(texto) || util::Utf8Length(texto) > static_cast<std::size_t>(tamanho))
    throw CredenciaisInvalidas();
}

db::ResultSet OperatorRows(db::Connection& connection, const std::string& login) {
  ConferirTexto(login, kTamanhoLogin);
  return connection.Execute(
      "SELECT VEN_ID, VEN_LOGIN, VEN_SENHA FROM VENDEDOR WHERE VEN_USUARIO = 'T' AND VEN_LOGIN = ?", {login});
}

}  // namespace

bool LoginExiste(db::Connection& connection, const std::string& login) {
  const db::ResultSet rows = OperatorRows(connection, login);
  for (std::size_t i = 0; i < rows.RowCount(); ++i) {
    // SQL equality can ignore trailing blanks, so the exact comparison has to be made here.
    if (rows(i, "VEN_LOGIN").AsString() == login) return true;
  }
  return false;
}

std::optional<CurrentOperator> ConferirSenha(db::Connection& connection, const std::string& login,
                                             const std::string& senha) {
  ConferirTexto(senha, kTamanhoSenha);
  const db::ResultSet rows = OperatorRows(connection, login);
  std::optional<CurrentOperator> accepted;
  // Goes on past a row whose password differs, so if several rows share a login, any of them can
  // match.
  for (std::size_t i = 0; i < rows.RowCount() && !accepted; ++i) {
    if (rows(i, "VEN_LOGIN").AsString() == login && rows(i, "VEN_SENHA").AsString() == senha) {
      accepted = CurrentOperator{static_cast<int>(rows(i, "VEN_ID").AsInteger()), login};
    }
  }
  return accepted;
}

bool LoginEncerraPrograma(bool loginVazio, bool senhaVazia, bool loginAceito, bool cancelado) {
  if (cancelado) return true;
  if (loginVazio && senhaVazia) return true;
  return !loginAceito;
}
