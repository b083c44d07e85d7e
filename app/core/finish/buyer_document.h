#pragma once
// The buyer's CPF or CNPJ for the NFC-e: the question after the first item, the capture
// on the PIN-pad or in an input box, and its validation. The document lives in the sale
// screen's lblDocumento (digits, or empty) and the NFC-e decision in its issuesNfce.
#include <string>

#include "app/core/common/prompter.h"
#include "app/core/finish/tef_terminal.h"
#include "app/db/db_connection.h"

class SaleScreen;

namespace app {

class BuyerDocument {
 public:
  BuyerDocument(SaleScreen& screen, db::Connection& connection, Prompter& prompter, TefTerminal& tef,
                std::string shopFolder);

  // After each inserted item: "CPF/CNPJ na NOTA?" when only the NFC-e is not forced, the
  // NFC-e settings file exists, the sale has fewer than two items, no document and no
  // NFC-e decision yet. Throws what the capture throws.
  void perguntar_CPFCNPJ();
  // The PIN-pad with TEF on, else the "CPF/CNPJ" box without punctuation; a cancelled
  // box answers an empty text.
  std::string Solicitar_CPFCNPJ();
  // Validates `vDoc`, asking again in the "CPF" or "CNPJ" box while it is wrong ("0" or
  // an empty answer gives up); sets lblDocumento and issuesNfce. False for a document that
  // is neither 11 nor 14 characters long, which is left as it is.
  bool validar_cpfcnpj(const std::string& vDoc);
  // What every caller does with the document written into lblDocumento: validate it
  // until it is accepted. A length that is neither a CPF's nor a CNPJ's is asked again
  // in the "CPF/CNPJ" box, and a cancelled, empty or "0" answer leaves the sale without
  // a document, so the loop always ends.
  void ValidateUntilAccepted();

 private:
  SaleScreen& screen_;
  db::Connection& connection_;
  Prompter& prompter_;
  TefTerminal& tef_;
  std::string shopFolder_;
};

}  // namespace app
