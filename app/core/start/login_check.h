#pragma once
// Login checks against the operators table. Only rows with VEN_USUARIO = 'T' can log
// in; login and password are compared exactly (case and trailing blanks count). Only
// the typed login's rows are read, through a bound parameter; the password is only
// compared, never kept.
#include <optional>
#include <stdexcept>
#include <string>

#include "app/core/common/current_operator.h"
#include "app/db/db_connection.h"

// What the columns hold: VEN_LOGIN 30 characters, VEN_SENHA 15; the forms' fields take no more.
inline constexpr int kTamanhoLogin = 30;
inline constexpr int kTamanhoSenha = 15;

// A login or password no operator row can hold (not valid UTF-8, or longer than its
// column): refused before any query, with the message "Usuário ou senha inválidos".
class CredenciaisInvalidas : public std::runtime_error {
 public:
  CredenciaisInvalidas() : std::runtime_error("Usuário ou senha inválidos") {}
};

// Both raise CredenciaisInvalidas for the texts above.
bool LoginExiste(db::Connection& connection, const std::string& login);
std::optional<CurrentOperator> ConferirSenha(db::Connection& connection, const std::string& login,
                                             const std::string& senha);

// Closing the login form: true when the program ends. CANCELAR always ends it; both
// fields empty end it even after an accepted login; otherwise it goes on only with an
// accepted login.
bool LoginEncerraPrograma(bool loginVazio, bool senhaVazia, bool loginAceito, bool cancelado);
