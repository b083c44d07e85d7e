#pragma once
// What the operator declares the drawer holds at the closing, per payment method: rows of
// PAGAMENTOS_CAIXA. Cash counted note by note is one row per denomination ("[2,00]" ...
// "[100,00]") plus one for the coins ("[MOEDAS]"); any other method is one row with its
// name. Rows are stamped with the checkout's clock, and a day's rows are those of a business
// day (from 04:00). A new row's key is the one this checkout's
// transaction wrote, whatever other checkouts insert at the same time.
#include <optional>
#include <string>
#include <vector>

#include "app/core/cash/business_day.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

namespace app {

// A payment method that can be declared: an active method that makes receivables.
struct CountMethod {
  int pagId = 0;
  std::string descricao;
};

// The methods in the order of their keys.
std::vector<CountMethod> MetodosContagem(db::Connection& connection);

struct Declaration {
  int pgcxId = 0;
  int pagId = 0;
  std::string descricao;
  util::Currency valor;
};

// The declarations of operator `venId` in `dia` (qPgto_Caixa), in the order they were
// written.
std::vector<Declaration> LerDeclaracoes(db::Connection& connection, int venId, const BusinessDay& dia);
// One declaration by its key; nothing when it no longer exists.
std::optional<Declaration> LerDeclaracao(db::Connection& connection, int pgcxId);

// Writes one declaration inside the caller's transaction (PROC_INS_PAGAMENTOS_CAIXA, then
// its description, amount, the checkout's time and the day it was declared) and answers
// its key.
int gravar_pagamento_caixa(db::Transaction& transaction, int venId, int pagId, util::Currency valor,
                           const std::string& descricao);

void AlterarValorDeclarado(db::Connection& connection, int pgcxId, util::Currency valor);
void ExcluirDeclaracao(db::Connection& connection, int pgcxId);
// Deletes the operator's declarations of method `pagId` in `dia`.
void ExcluirDeclaracoesDoMetodo(db::Connection& connection, int venId, int pagId, const BusinessDay& dia);

}  // namespace app
