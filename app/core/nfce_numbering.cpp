/*
 * Hands out NFC-e numbers inside the caller's transaction: a number returned to the series goes
 * out first, and otherwise the counter in CONFIGURACAO_2 advances. Neither function commits, so
 * the caller's rollback undoes the step.
 */
#include "app/core/nfce_numbering.h"

#include <stdexcept>

namespace app {

int ReservarNumeroNFCe(db::Transaction& transaction, int serie) {
  const db::ResultSet livre = transaction.Execute(
      "SELECT FIRST 1 numero FROM nfce_numero_livre WHERE serie = ? ORDER BY numero", {serie});
  if (!livre.Empty()) {
    // The returned row proves this call removed the number; an empty result falls through to the
    // counter.
    const db::ResultSet tomado =
        transaction.Execute("DELETE FROM nfce_numero_livre WHERE serie = ? AND numero = ? RETURNING numero",
                            {serie, livre(0, "NUMERO")});
    if (!tomado.Empty() && !tomado(0, "NUMERO").IsNull()) return static_cast<int>(tomado(0, "NUMERO").AsInteger());
  }
  // OLD yields the value before the increment: a stored 120 is answered as 120 and leaves 121.
  const db::ResultSet proximo = transaction.Execute(
      "UPDATE configuracao_2 SET nfce_nota = nfce_nota + 1 "
      "WHERE cfg2_id = (SELECT MIN(cfg2_id) FROM configuracao_2) RETURNING OLD.nfce_nota AS numero");
  if (proximo.Empty() || proximo(0, "NUMERO").IsNull())
    throw std::runtime_error("Número da NFC-e não configurado (CONFIGURACAO_2)");
  const int numero = static_cast<int>(proximo(0, "NUMERO").AsInteger());
  if (numero < 1) throw std::runtime_error("Número da NFC-e inválido em CONFIGURACAO_2: " + std::to_string(numero));
  return numero;
}

void DevolverNumeroNFCe(db::Transaction& transaction, int serie, int numero) {
  // Returning the same number twice leaves one row.
  transaction.Execute(
      "UPDATE OR INSERT INTO nfce_numero_livre (serie, numero) VALUES (?, ?) MATCHING (serie, numero)",
      {serie, numero});
}

}  // namespace app
