#pragma once
// The shop's database brought up to this checkout's own updates of its tables before any
// sale: the login connects, finds every update recorded (one query) or applies those that
// are not; a database that still lacks one after that takes no sale, since the checkout's
// statements would fail on it sale after sale.
#include <stdexcept>
#include <string>
#include <vector>

#include "app/db/db_connection.h"

// The database lacks updates of this checkout that could not be applied.
class BancoDesatualizado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names of updates as the messages list them: "04_x, 05_y".
std::string NomesDasAtualizacoes(const std::vector<std::string>& nomes);

// The command that applies the updates to the databases of the shop folder `pastaDaLoja`.
std::string ComandoAtualizarBanco(const std::string& pastaDaLoja);

// Applies, on a connection of its own, the checkout's updates that `conexao` (open on the
// database of `params`) does not find recorded. Throws BancoDesatualizado when they cannot be
// applied and the database lacks an object of one of them, telling the operator which
// updates are missing, why they could not be applied, and the command that applies them.
void AtualizarBancoDoPdv(db::Connection& conexao, const db::ConnectionParams& params, const std::string& pastaDaLoja);
