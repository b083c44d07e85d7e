#pragma once
// The open sale: one NFCE row created by proc_ins_nfce and held in memory until F2
// finishes it or F12 cancels it; Post writes the buffered columns back. The key is the
// one of the row the procedure inserted in the checkout's own transaction, so a checkout
// never opens another checkout's row, and when the procedure fails no row is opened at
// all.
#include <optional>
#include <string>

#include "app/db/db_connection.h"
#include "util/currency.h"
#include "util/datetime.h"

struct SaleRecord {
  int cupId = 0;
  int cupPedido = 0;
  int venId = 0;
  int usuId = 0;
  std::optional<int> cliId;  // empty without a "CONSUMIDOR" client
  int pagId = 0;             // the payment method written last
  util::DateTime dtaRegistro;
  util::DateTime dtaCadastro;  // the day F2 finished it (time part zero); empty while open
  util::DateTime dtaEmissao;   // the moment F2 finished it
  std::string status;          // empty while open; "Emitido" after F2; "Cancelado" after F12
  util::Currency totMercadoria;
  util::Currency totDesconto;
  util::Currency totCupom;
  util::Currency totRecebido;
  util::Currency totTroco;

  bool IsOpen() const { return cupId != 0; }

  // Every buffered column of the row, in the caller's transaction or in one of its own.
  // The NFC-e columns are not among them: only the NFC-e issue writes those, below.
  void Post(db::Transaction& transaction) const;
  void Post(db::Connection& connection) const;
};

// The NFC-e columns of sale `cupId`, in the caller's transaction. The number, key and
// digest (nfe::DocumentDigest) of the signed text about to be sent (the status stays); then
// the status of SEFAZ's answer ("Autorizado", "Denegado") with the change; a number given
// back clears number, key and digest.
void GravarNumeroNFCe(db::Transaction& transaction, int cupId, int nota, const std::string& chave,
                      const std::string& resumo);
void GravarSituacaoNFCe(db::Transaction& transaction, int cupId, const std::string& status, util::Currency troco);
void LimparNumeroNFCe(db::Transaction& transaction, int cupId, const std::string& chave);

// The status alone of a finished sale: "Cancelado" from the sales list. Throws when the
// sale has no row.
void GravarStatusVenda(db::Transaction& transaction, int cupId, const std::string& status);

struct ConsumerClient {
  int colId = 0;
  int cliId = 0;
  std::string nome;
};

// The client whose collaborator is named "CONSUMIDOR", when there is one.
std::optional<ConsumerClient> ClienteConsumidor(db::Connection& connection);

// A new sale row for the operator: CUP_PEDIDO = CUP_ID, VEN_ID = USU_ID = operator,
// CUP_DTA_REGISTRO = util::Now(), CLI_ID = the "CONSUMIDOR" client. Only the procedure's
// own columns are in the database until Post. Throws when the row cannot be created.
SaleRecord AbrirVenda(db::Connection& connection, int operatorVenId, const std::optional<ConsumerClient>& consumidor);
