#pragma once
// A write to rows that other checkouts change too (stock, the NFC-e number) runs in one
// transaction of its own; when it meets another checkout's change of the same row,
// Firebird refuses it with an update conflict, and the whole transaction runs again.
#include <exception>
#include <type_traits>
#include <utility>

#include "app/db/db_connection.h"

namespace app {

// Whether `e` is Firebird's update conflict.
bool ConflitoDeAtualizacao(const std::exception& e);

// Firebird 3 answers an update that waited for another checkout's change of the same row
// with a conflict as soon as that change commits, so every conflict means another
// checkout's write went through. Checkouts selling at once meet conflict after conflict on
// the rows they all write (the NFC-e number, a best-seller's stock); the transaction runs
// again until it gets its turn, up to this many times.
inline constexpr int kTentativasConflito = 50;

// Runs `operacao(transaction)` in a new transaction and commits it, up to `tentativas`
// times while it fails with an update conflict; any other failure, or the last conflict,
// is thrown. `operacao` commits nothing itself; what it answers is answered.
template <class Operacao>
auto EmTransacaoRepetida(db::Connection& connection, Operacao&& operacao, int tentativas = kTentativasConflito)
    -> decltype(operacao(std::declval<db::Transaction&>())) {
  for (int tentativa = 1;; ++tentativa) {
    try {
      db::Transaction transaction(connection);
      if constexpr (std::is_void_v<decltype(operacao(transaction))>) {
        operacao(transaction);
        transaction.Commit();
        return;
      } else {
        auto resultado = operacao(transaction);
        transaction.Commit();
        return resultado;
      }
    } catch (const std::exception& e) {
      if (!ConflitoDeAtualizacao(e) || tentativa >= tentativas) throw;
    }
  }
}

}  // namespace app
