/*
 * Hands out, takes back and sets NFC-e numbers through two tables: the counter in configuracao_2
 * and the list nfce_numero_livre. A reservation locks the counter row first, then prefers a listed
 * number, and advances the counter only when the list has none for the series. The functions that
 * write take the caller's transaction, so rolling it back undoes them; the two that only read take
 * a connection.
 */
#include "app/core/nfce/nfce_numbering.h"

#include <stdexcept>

namespace app {

namespace {

// Shared by the statements on configuracao_2 so that they all reach the same row, the one with the
// lowest id.
constexpr const char* kLinhaConfiguracao = " WHERE cfg2_id = (SELECT MIN(cfg2_id) FROM configuracao_2)";

}  // namespace

int ReservarNumeroNFCe(db::Transaction& transaction, int serie) {
  // Taking the configuration row first makes the reservations of every checkout run one
  // at a time: a concurrent one meets the update conflict before it reads anything.
  const db::ResultSet atual = transaction.Execute(std::string("UPDATE configuracao_2 SET nfce_nota = nfce_nota") +
                                                  kLinhaConfiguracao + " RETURNING nfce_nota");
  // Checked before the list is read, so a missing counter stops the reservation even if a returned
  // number is waiting.
  if (atual.Empty() || atual(0, "NFCE_NOTA").IsNull())
    throw std::runtime_error("Número da NFC-e não configurado (CONFIGURACAO_2)");
  const db::ResultSet livre =
      transaction.Execute("SELECT FIRST 1 numero FROM nfce_numero_livre WHERE serie = ? ORDER BY numero", {serie});
  if (!livre.Empty()) {
    transaction.Execute("DELETE FROM nfce_numero_livre WHERE serie = ? AND numero = ?", {serie, livre(0, "NUMERO")});
    return static_cast<int>(livre(0, "NUMERO").AsInteger());
  }
  // This value was returned before the increment below: with NFCE_NOTA at 120, the caller gets 120
  // and the row is left at 121.
  const int numero = static_cast<int>(atual(0, "NFCE_NOTA").AsInteger());
  if (numero < 1) throw std::runtime_error("Número da NFC-e inválido em CONFIGURACAO_2: " + std::to_string(numero));
  transaction.Execute(std::string("UPDATE configuracao_2 SET nfce_nota = nfce_nota + 1") + kLinhaConfiguracao);
  return numero;
}

void DevolverNumeroNFCe(db::Transaction& transaction, int serie, int numero) {
  // Matching on both columns means that giving the same number back twice leaves one row.
  transaction.Execute("UPDATE OR INSERT INTO nfce_numero_livre (serie, numero) VALUES (?, ?) MATCHING (serie, numero)",
                      {serie, numero});
}

std::optional<int> ProximoNumeroNFCe(db::Connection& connection) {
  const db::ResultSet atual =
      connection.Execute(std::string("SELECT nfce_nota FROM configuracao_2") + kLinhaConfiguracao);
  if (atual.Empty()) return std::nullopt;
  return static_cast<int>(atual(0, "NFCE_NOTA").AsInteger());
}

void GravarProximoNumeroNFCe(db::Transaction& transaction, int numero) {
  const db::ResultSet gravado = transaction.Execute(
      std::string("UPDATE configuracao_2 SET nfce_nota = ?") + kLinhaConfiguracao + " RETURNING cfg2_id", {numero});
  if (gravado.Empty() || gravado(0, "CFG2_ID").IsNull())
    transaction.Execute("INSERT INTO configuracao_2 (cfg2_id, nfce_nota) VALUES (1, ?)", {numero});
}

int UltimoNumeroNFCeEmitido(db::Connection& connection) {
  // MAX without GROUP BY yields one row even when no sale matches, so row 0 can be read without a
  // check.
  const db::ResultSet ultimo =
      connection.Execute("SELECT MAX(cup_nota) AS ultimo FROM nfce WHERE cup_nfce_chave IS NOT NULL");
  return static_cast<int>(ultimo(0, "ULTIMO").AsInteger());
}

}  // namespace app
