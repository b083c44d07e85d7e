#pragma once
// The shop's database brought up to this checkout's own updates of its tables before any
// sale: the login connects, finds every update recorded (one query) or applies those that
// are not; a database that still lacks one after that takes no sale, since the checkout's
// statements would fail on it sale after sale.
#include <stdexcept>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "app/db/db_error.h"

// The database lacks updates of this checkout that could not be applied.
class BancoDesatualizado : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Names of updates as the messages list them: "04_x, 05_y".
std::string NomesDasAtualizacoes(const std::vector<std::string>& nomes);

// The command that applies the updates to the databases of the shop folder `pastaDaLoja`,
// with the account `usuario` (its password in ISC_PASSWORD) or, when empty, ALIAS.INI's.
std::string ComandoAtualizarBanco(const std::string& pastaDaLoja, const std::string& usuario = {});

// What to run when the account in use may not alter the tables: the command with the account
// that owns the database on `conexao` (SYSDBA when it cannot be read), which may.
std::string OwnersAccountAdvice(db::Connection& conexao, const std::string& pastaDaLoja);

// What an update that waited in vain (DbCause::Held or AnotherUpdater) waited for: "a tabela
// PRODUTO está em uso por outro programa" (any table when the engine named none), or "outro
// PDV ou o pdv-atualizar-banco está atualizando este banco".
std::string WaitedFor(const db::DbError& failure);

// Applies, on a connection of its own, the checkout's updates that `conexao` (open on the
// database of `params`) does not find recorded, waiting no more than a few seconds for what
// other programs hold. Throws BancoDesatualizado when they cannot be applied, telling the
// operator which updates are missing and why: the table another program is using (for a
// definition, or a row a data step rewrites), to be closed before entering again; another
// checkout or pdv-atualizar-banco updating the database, to be waited for; the leftovers of a
// change of the tables cut short in the engine's own tables, with the backup and restore that
// clears them; a missing right (an account that may not alter the tables, or may not record
// an update), with the command that applies them with the account that owns the database; any other
// failure, with the command that applies them once it is mended. An update counts as missing
// until it is recorded (another updater may record it meanwhile), but for an account that
// may not alter the tables, for which one whose objects are all there (applied by hand) is not.
void AtualizarBancoDoPdv(db::Connection& conexao, const db::ConnectionParams& params, const std::string& pastaDaLoja);
