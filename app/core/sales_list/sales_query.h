#pragma once
// The search of the sales list (F5): the form's filters read into values, and the query
// of the sales they select. Every value is bound; the dates cover whole days.
#include <optional>
#include <stdexcept>
#include <string>

#include "app/db/db_connection.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace app {

// A filter the operator typed that is no number or no date; its message says which.
class SalesFilterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SalesFilter {
  std::optional<int> pedido;  // one sale, whatever its status and without the limit of ten
  // The days of the emission: from the start of `inicio` to the end of `fim`. Only a start
  // day filters; without an end day the range ends before it starts and lists nothing.
  std::optional<util::DateTime> inicio;
  std::optional<util::DateTime> fim;
};

// The filters from the form's texts: the sale number (`edtPedido`, blank for none) and the
// days "DD/MM/AAAA" (`edtIni`, `edtFim`; blank, or the empty mask, for none). Throws
// SalesFilterError for a number or a date that cannot be read.
SalesFilter LerFiltro(const std::string& edtPedido, const std::string& edtIni, const std::string& edtFim);

// The sales the filter selects, newest first: the ten newest that have a status, or the
// sale of the number given; with a start day, only those emitted from that day to the end
// of the end day. Columns CUP_ID, CUP_PEDIDO, CUP_DTA_EMISSAO, CUP_NOTA, CUP_TOT_CUPOM,
// CLI_ID, CUP_STATUS, CUP_TOT_TROCO, CUP_TOT_RECEBIDO, CUP_NFCE_CHAVE.
db::ResultSet PesquisarVendas(db::Connection& connection, const SalesFilter& filtro);

// The sum of CUP_TOT_CUPOM over the listed sales whose status is "Autorizado".
util::Currency TotalAutorizados(const db::ResultSet& vendas);

}  // namespace app
