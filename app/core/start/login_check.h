#pragma once
// Login checks against the operators table. Only rows with VEN_USUARIO = 'T' can log
// in; login and password are compared exactly (case and trailing blanks count). Only
// the typed login's rows are read, through a bound parameter; the password is only
// compared, never kept.
#include <optional>
#include <string>

#include "app/core/common/current_operator.h"
#include "app/db/db_connection.h"

bool LoginExiste(db::Connection& connection, const std::string& login);
std::optional<CurrentOperator> ConferirSenha(db::Connection& connection, const std::string& login,
                                             const std::string& senha);

// Closing the login form: true when the program ends. CANCELAR always ends it; both
// fields empty end it even after an accepted login; otherwise it goes on only with an
// accepted login.
bool LoginEncerraPrograma(bool loginVazio, bool senhaVazia, bool loginAceito, bool cancelado);
