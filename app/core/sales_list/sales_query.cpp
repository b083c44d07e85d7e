/*
 * Turns the typed filter fields into a SalesFilter, turns that into one query on nfce with the
 * newest key first, and sums the authorised rows of a result. LerFiltro rejects unreadable input
 * before any SQL is built, and the values reach the query as bound parameters. Those are appended
 * in the order of their placeholders, so a clause and its parameters have to move together.
 */
#include "app/core/sales_list/sales_query.h"

#include <string_view>
#include <vector>

#include "dfe/layout/layout_text.h"
#include "util/strings.h"

namespace app {

namespace {

// Nine digits reach at most 999999999, below the 2147483647 limit of a 32-bit integer, so
// std::stoi in LerFiltro cannot overflow.
constexpr std::size_t kMaxDigitosPedido = 9;  // CUP_PEDIDO is an INTEGER

// Nothing typed: blank, or only the separators and placeholders of a date mask.
bool EmBranco(std::string_view texto) { return texto.find_first_not_of(" /_") == std::string_view::npos; }

// An untouched mask such as "__/__/____" counts as no date. "31/02/2024" passes the digit checks
// but is no calendar day, and "1/2/24" lacks a four-digit year, so both end in the throw.
std::optional<util::DateTime> LerDia(const std::string& texto) {
  if (EmBranco(texto)) return std::nullopt;
  const std::vector<std::string> partes = util::Split(util::Trim(texto), '/');
  if (partes.size() == 3 && pcn::TextoNumerico(partes[0]) && pcn::TextoNumerico(partes[1]) &&
      pcn::TextoNumerico(partes[2]) && partes[0].size() <= 2 && partes[1].size() <= 2 && partes[2].size() == 4) {
    const int dia = std::stoi(partes[0]);
    const int mes = std::stoi(partes[1]);
    const int ano = std::stoi(partes[2]);
    if (util::IsValidDate(ano, mes, dia)) return util::DateTime::Encode(ano, mes, dia);
  }
  throw SalesFilterError("Data inválida: " + util::Trim(texto));
}

}  // namespace

SalesFilter LerFiltro(const std::string& edtPedido, const std::string& edtIni, const std::string& edtFim) {
  SalesFilter filtro;
  const std::string pedido = util::Trim(edtPedido);
  if (!pedido.empty()) {
    if (!pcn::TextoNumerico(pedido) || pedido.size() > kMaxDigitosPedido)
      throw SalesFilterError("Número do pedido inválido: " + pedido);
    filtro.pedido = std::stoi(pedido);
  }
  filtro.inicio = LerDia(edtIni);
  filtro.fim = LerDia(edtFim);
  return filtro;
}

db::ResultSet PesquisarVendas(db::Connection& connection, const SalesFilter& filtro) {
  // A search by number has no row limit and also finds a sale without a status; the others stop at
  // the ten newest matches, even with dates given.
  std::string sql = filtro.pedido ? "SELECT " : "SELECT FIRST 10 ";
  sql +=
      "cup_id, cup_pedido, cup_dta_emissao, cup_nota, cup_tot_cupom, cli_id, "
      "cup_status, cup_tot_troco, cup_tot_recebido, cup_nfce_chave FROM nfce ";
  db::Params params;
  if (filtro.pedido) {
    sql += "WHERE cup_pedido = ? ";
    params.emplace_back(*filtro.pedido);
  } else {
    sql += "WHERE cup_status IS NOT NULL ";
  }
  if (filtro.inicio) {
    // From the first moment of the start day up to, not including, the day after the end
    // day, so the end day's last minute counts too.
    sql += "AND cup_dta_emissao >= ? AND cup_dta_emissao < ? ";
    params.emplace_back(filtro.inicio->DatePart());
    params.emplace_back(filtro.fim.value_or(util::DateTime()).DatePart().AddDays(1));
  }
  sql += "ORDER BY cup_id DESC";
  return connection.Execute(sql, params);
}

util::Currency TotalAutorizados(const db::ResultSet& vendas) {
  util::Currency total;
  for (std::size_t row = 0; row < vendas.RowCount(); ++row) {
    // Only fetched rows are summed, so without a number the total covers ten sales at most.
    if (vendas(row, "CUP_STATUS").AsString() == "Autorizado") total += vendas(row, "CUP_TOT_CUPOM").AsCurrency();
  }
  return total;
}

}  // namespace app
