#pragma once
// Paid sales whose end was cut short. F2 posts a sale paid before it asks "Imprimir Cupom?"
// and issues the NFC-e or prints the ticket; a checkout stopped in between (or whose NFC-e
// failed) leaves the sale paid with neither. What that end still needs and the database
// does not keep (the buyer's document, what the buyer gave with each method) is noted in
// <shop>/NFCe/Pagas/<CUP_ID>.ini when the payments are written, and the note goes once the
// sale's document was issued, or its ticket printed or declined. At the next start each
// noted sale of the operator is named, with the choice of issuing its NFC-e now, the way
// F2 issues it.
#include <optional>
#include <string>
#include <vector>

#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/file_journal.h"
#include "app/core/common/prompter.h"
#include "app/core/nfce/nfce_issuer.h"
#include "app/core/nfce/nfce_sale.h"
#include "app/db/db_connection.h"

namespace app {

struct PaidSaleNote {
  int cupId = 0;
  std::string documento;                // the buyer's CPF or CNPJ digits; empty without buyer
  std::vector<NfcePayment> pagamentos;  // what the buyer gave with each method, in order
};

class PaidSaleJournal {
 public:
  explicit PaidSaleJournal(const std::string& shopFolder);

  // Written atomically (the folder is made when missing), replacing an earlier note.
  void Gravar(const PaidSaleNote& nota) const;
  void Remover(int cupId) const;
  // Every note, by CUP_ID; a file that cannot be read is left out.
  std::vector<PaidSaleNote> Notas() const;

 private:
  FileJournal notas_;
};

class UnfinishedSales {
 public:
  UnfinishedSales(db::Connection& connection, ErrorLog& errorLog, Prompter& prompter, NfceIssuer& nfce,
                  std::string shopFolder);

  // At start, after the NFC-e sent without a recorded answer were settled and before the
  // stock of the paid sales is posted. Each noted sale of `operador` still paid ("Emitido")
  // without an NFC-e is named, asking whether to issue its NFC-e now; Sim asks "Imprimir
  // Cupom?" and issues it as F2 does, "NFCe Gerada - N" going to `historico`. Esc, and an
  // NFC-e that fails, keep the note for the next start. Não, once confirmed, drops it: the
  // LOGS table and `historico` keep that the sale stays without an NFC-e. An issued NFC-e
  // and a sale that has ended otherwise drop it too. A shop without NFC-e settings is asked
  // nothing.
  void Oferecer(const CurrentOperator& operador, std::vector<std::string>& historico);

 private:
  void Oferecer(const PaidSaleNote& nota, const db::ResultSet& venda, const CurrentOperator& operador,
                std::vector<std::string>& historico);
  void Dispensar(int cupId, const CurrentOperator& operador, std::vector<std::string>& historico);

  db::Connection& connection_;
  ErrorLog& errorLog_;
  Prompter& prompter_;
  NfceIssuer& nfce_;
  std::string shopFolder_;
  PaidSaleJournal journal_;
};

}  // namespace app
