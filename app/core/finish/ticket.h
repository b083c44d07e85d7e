#pragma once
// The non-fiscal sale ticket's content: the shop's header, the buyer, the items, one line
// per payment, and the paid amount, change and total, every value already in the text the
// ticket prints. Its painting belongs to the report layer (TicketPrinter): 85 x 300 mm,
// 2 mm margins, Arial.
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "util/currency.h"

namespace app {

struct TicketItem {
  std::string produto;     // the product's description, or the item's own for the generic product
  std::string descricao;   // ICU_DESCRICAO: printed under the product when not empty
  std::string quantidade;  // "1,000"
  std::string valor;       // unit value, "0.00" as "16,20"
  std::string total;       // the line's total to the cent
};

struct TicketData {
  std::string razaoSocial;  // the shop's trade name
  std::string telefone;
  std::string cupPedido;
  std::string dtaEmissao;  // "dd/mm/yyyy hh:nn:ss"
  std::string colNome;     // the buyer
  std::string endereco;    // street, number: the first 30 characters
  std::string endereco2;   // characters 31 to 90
  std::string complemento;
  std::string cidade;
  std::string fone;
  std::string numPainel;
  bool defaultClient = false;  // the default client: the title band stops at the buyer's name
  std::vector<TicketItem> itens;
  std::vector<std::string> paymentLines;  // "PGTO: <method> - R$: <0.00>", one per receivable
  std::string pago;                       // "#,##0.00"
  std::string troco;
  std::string total;
  std::string logo;  // the logo picture's path; empty for none
};

// The ticket of sale `cupPedido` from the database: the sale with its client (a client
// without a client or address row prints all the same), its items, its receivables and
// the logo (LOGOTIPO when that file exists, else "logo.bmp" of the shop folder when it
// exists). Paid, change, total and the client kind are the caller's.
TicketData ReadTicket(db::Connection& connection, int cupPedido, const std::string& shopFolder);

// "street, number" cut at 30 characters: the rest, up to character 90, is the second line.
void SplitAddress(const std::string& rua, const std::string& numero, std::string& endereco, std::string& endereco2);
// The panel number as printed: characters 2 and 3 of a three-character text.
std::string PanelNumber(const std::string& texto);

class TicketPrinter {
 public:
  virtual ~TicketPrinter() = default;
  virtual void Imprimir(const TicketData& ticket) = 0;  // throws when it cannot print
};

// Prints `ticket` with its paid amount, change and total ("#,##0.00") after the fixed
// pause a ticket waits before it prints. Throws what the printer throws.
void ImprimirTicket(TicketPrinter& printer, TicketData ticket, util::Currency pago, util::Currency troco,
                    util::Currency total);

}  // namespace app
