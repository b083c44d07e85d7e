#pragma once
// Two operators who may log in, for the login tests: CAIXA1 with password "1234" and
// CAIXA2 with "senha", stored in lower case (so it never matches a typed password).
#include "app/db/db_connection.h"
#include "testsupport/firebird_db.h"

inline void SeedLoginOperators(const testsupport::FirebirdDb& database) {
  db::Connection connection;
  connection.Open(database.Params());
  const char* insert = "INSERT INTO VENDEDOR (VEN_ID, VEN_LOGIN, VEN_SENHA, VEN_USUARIO) VALUES (?, ?, ?, ?)";
  connection.Execute(insert, {1, "CAIXA1", "1234", "T"});
  connection.Execute(insert, {2, "CAIXA2", "senha", "T"});
}
