/*
 * Reads the shop's tables with plain SELECTs, ties their rows together in memory by sale id, and
 * turns each broken rule into a line of text instead of stopping at the first. AuditShop loads the
 * sales first, hangs items, receivables and stock history on them, judges each sale by its status,
 * then checks stock, balance chains and NFC-e numbers over the whole shop. The ShopAudit it
 * returns feeds the later checks, which compare it with what the checkouts reported, what SEFAZ
 * answered and what the pending journals hold. ItemRefusals stands apart and reads just a log
 * file.
 */
#include "testsupport/checkout_load/shop_audit.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <utility>

#include "app/core/nfce/nfce_pending.h"
#include "app/core/sale/sale_items.h"
#include "dfe/layout/access_key_parts.h"
#include "standins/sefaz/service_table.h"
#include "util/files.h"

namespace testsupport {

namespace {

// The first two are values of CUP_STATUS on a sale, the third of ICU_STATUS on an item. They are
// compared as exact text, and a sale with an empty status counts as open.
constexpr const char* kAuthorised = "Autorizado";
constexpr const char* kPaid = "Emitido";
constexpr const char* kPosted = "Baixado";

// Digits 26 to 34 of an access key: the document's number.
constexpr std::size_t kNumberInKey = 25;
// Nine digits give at most 999999999, which fits a 32-bit int, so the std::stoi in CheckWhole
// cannot overflow.
constexpr std::size_t kNumberDigits = 9;

// One product and the quantity moved. Both a sold item and a stock history row are reduced to this
// form, so that CheckWhole can compare the two lists directly.
struct Movement {
  int proId = 0;
  util::Currency quantity;
  // The quantity takes part in the order because one sale may hold the same product twice. Items
  // (7, 2), (7, 1) and history (7, 1), (7, 2) then sort to the same sequence.
  bool operator<(const Movement& other) const {
    return std::pair(proId, quantity.Raw()) < std::pair(other.proId, other.quantity.Raw());
  }
  bool operator==(const Movement& other) const = default;
};

// What AuditShop gathers for one sale while it walks the tables. The receivables are kept as row
// positions, so they mean something only with the very result set they were collected from.
struct SaleRows {
  std::vector<Movement> items;
  int postedItems = 0;
  util::Currency itemsTotal;
  std::vector<std::size_t> receivables;  // rows of the receivables result
  std::vector<Movement> history;
};

std::string Sale(int cupId) { return "sale " + std::to_string(cupId); }

int Int(const db::ResultSet& rows, std::size_t row, const char* column) {
  return static_cast<int>(rows(row, column).AsInteger());
}

// The history rows of each product in the order their balances were taken (`history`: every
// row in key order): the stock row is locked before the history key is drawn, so key order is
// the order of the movements.
void CheckHistoryChains(const db::ResultSet& history, const StockLevels& before, const StockLevels& now,
                        std::vector<std::string>& faults) {
  // Works on a copy that holds each product's last known balance. With a start of 10, a row going
  // 10 to 9 leaves 9 here; a second row that also starts from 10 is then a fault, because one of
  // the two movements was overwritten.
  StockLevels balance = before;
  for (std::size_t row = 0; row < history.RowCount(); ++row) {
    const int proId = Int(history, row, "PRO_ID");
    const auto found = balance.find(proId);
    // A product absent from the starting stock has no balance to chain from, so its rows are
    // passed over.
    if (found == balance.end()) continue;
    const util::Currency previous = history(row, "HIS_SALDO_ANTERIOR").AsCurrency();
    if (previous != found->second) {
      faults.push_back("history " + std::to_string(Int(history, row, "HIS_ID")) + " of product " +
                       std::to_string(proId) + " starts from " + previous.ToString() + ", the stock was " +
                       found->second.ToString());
    }
    // The chain goes on from the row's own closing balance even after a fault, so one break is
    // reported once and not again on each later row.
    found->second = history(row, "HIS_SALDO_ATUAL").AsCurrency();
  }
  // A product without history rows still has its starting balance here, so this also demands that
  // its stock did not change.
  for (const auto& [proId, last] : balance) {
    if (now.count(proId) && now.at(proId) != last) {
      faults.push_back("product " + std::to_string(proId) + ": history ends at " + last.ToString() + ", the stock is " +
                       now.at(proId).ToString());
    }
  }
}

// A sale ended by F2: its items, receivables and stock; then its NFC-e, which an authorised
// sale has and a sale paid without one has not.
void CheckWhole(int cupId, const AuditedSale& sale, SaleRows& rows, const db::ResultSet& receivables,
                std::vector<std::string>& faults) {
  const std::string name = Sale(cupId);
  // AuditShop calls this only for the two finished statuses, so the else branch below is a sale
  // paid without an NFC-e.
  if (sale.status == kAuthorised) {
    // Validity is tested before the number is cut out, since substr and std::stoi throw on a key
    // that is too short or has no digits there. For sale number 57 the cut gives "000000057",
    // which reads back as 57.
    if (!pcn::ChaveAcessoValida(sale.chave)) {
      faults.push_back(name + " authorised with key \"" + sale.chave + "\"");
    } else if (std::stoi(sale.chave.substr(kNumberInKey, kNumberDigits)) != sale.numero) {
      faults.push_back(name + " numbered " + std::to_string(sale.numero) + ", its key " + sale.chave);
    }
  } else if (!sale.chave.empty() || sale.numero != 0) {
    faults.push_back(name + " paid with NFC-e " + sale.chave + " (number " + std::to_string(sale.numero) +
                     ") still without SEFAZ's answer");
  }
  if (rows.items.empty()) faults.push_back(name + " finished without items");
  // Both counts come from the same item rows, so they are equal only when each item is posted.
  // With 3 items and 2 posted, the fault says 1 is not posted.
  if (rows.postedItems != sale.items) {
    faults.push_back(name + " finished with " + std::to_string(sale.items - rows.postedItems) + " item(s) not posted");
  }
  // Compared exactly, with no tolerance for rounding.
  if (rows.itemsTotal != sale.total) {
    faults.push_back(name + " totals " + sale.total.ToString(2) + ", its items " + rows.itemsTotal.ToString(2));
  }
  if (rows.receivables.empty()) faults.push_back(name + " finished without receivables");
  util::Currency received;
  for (const std::size_t row : rows.receivables) {
    received += receivables(row, "CRE_VLR_RECEBER").AsCurrency();
    // The title of a receivable must be the sale's id written in decimal, and its operator the one
    // on the sale.
    if (Int(receivables, row, "VEN_ID") != sale.venId ||
        receivables(row, "CRE_TITULO").AsString() != std::to_string(cupId)) {
      faults.push_back("receivable " + std::to_string(Int(receivables, row, "CRE_ID")) + " of " + name +
                       " names another operator or title");
    }
  }
  // A sale without receivables was already reported above; the guard keeps it from getting a
  // second fault for a sum of zero.
  if (!rows.receivables.empty() && received != sale.total) {
    faults.push_back(name + ": receivables add up to " + received.ToString(2) + ", the sale to " +
                     sale.total.ToString(2));
  }
  // Vectors compare position by position, so both are sorted first. This reorders the caller's
  // rows, which is why they are not const, and makes repeated movements count: two equal items
  // need two equal history rows.
  std::sort(rows.items.begin(), rows.items.end());
  std::sort(rows.history.begin(), rows.history.end());
  if (rows.history != rows.items) faults.push_back(name + ": its stock history does not match its items");
}

// An open sale may have items, so they are neither a fault nor compared with its total; what is
// checked is that finishing the sale has left no trace yet.
void CheckOpen(int cupId, const AuditedSale& sale, const SaleRows& rows, std::vector<std::string>& faults) {
  const std::string name = Sale(cupId);
  if (!sale.chave.empty() || sale.numero != 0) faults.push_back("open " + name + " has an NFC-e number");
  if (rows.postedItems > 0) faults.push_back("open " + name + " has posted items");
  if (!rows.receivables.empty()) faults.push_back("open " + name + " has receivables");
  if (!rows.history.empty()) faults.push_back("open " + name + " has stock history");
}

// Every number below the shop's next one held once: by a sale (with its series) or among
// the numbers given back; none at or above the next one.
void CheckNumbers(db::Connection& connection, const ShopAudit& audit, std::vector<std::string>& faults) {
  // Holders are grouped by number alone, and the series appears only in the text. A number found
  // in two series therefore counts as held twice.
  std::map<int, std::vector<std::string>> holders;
  for (const auto& [cupId, sale] : audit.sales) {
    // A sale holds a number through its key. One with a number but no key is left to CheckWhole
    // and CheckOpen to report.
    if (sale.chave.empty()) continue;
    holders[sale.numero].push_back(Sale(cupId) + " (series " + std::to_string(pcn::SerieDaChave(sale.chave)) + ")");
  }
  const db::ResultSet givenBack = connection.Execute("SELECT serie, numero FROM nfce_numero_livre");
  for (std::size_t row = 0; row < givenBack.RowCount(); ++row) {
    holders[Int(givenBack, row, "NUMERO")].push_back("the numbers given back (series " +
                                                     std::to_string(Int(givenBack, row, "SERIE")) + ")");
  }
  // Taking the lowest cfg2_id settles on one configuration row, and the table must have at least
  // one, because row 0 is read without a test.
  const int next = Int(connection.Execute("SELECT nfce_nota FROM configuracao_2 "
                                          "WHERE cfg2_id = (SELECT MIN(cfg2_id) FROM configuracao_2)"),
                       0, "NFCE_NOTA");
  // Looks for gaps: with a next number of 4, numbers 1, 2 and 3 must each have a holder.
  for (int numero = 1; numero < next; ++numero) {
    if (!holders.count(numero)) {
      faults.push_back("NFC-e number " + std::to_string(numero) + " lost: neither used nor given back");
    }
  }
  for (const auto& [numero, who] : holders) {
    std::string names;
    for (const std::string& name : who) names += (names.empty() ? "" : ", ") + name;
    // The range is tested first, so a number out of range with two holders gives one fault that
    // lists both.
    if (numero < 1 || numero >= next) {
      faults.push_back("NFC-e number " + std::to_string(numero) + " held by " + names + ", the next number is " +
                       std::to_string(next));
    } else if (who.size() > 1) {
      faults.push_back("NFC-e number " + std::to_string(numero) + " held twice: " + names);
    }
  }
}

}  // namespace

// Serves as both the starting and the final reading. The starting one must be taken before any
// checkout sells, or the sales made by then would be missing from it.
StockLevels ReadStock(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute("SELECT pro_id, pro_qtd_estoque FROM produto");
  StockLevels stock;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    stock[Int(rows, row, "PRO_ID")] = rows(row, "PRO_QTD_ESTOQUE").AsCurrency();
  }
  return stock;
}

int ShopAudit::Authorised() const {
  return static_cast<int>(
      std::count_if(sales.begin(), sales.end(), [](const auto& s) { return s.second.status == kAuthorised; }));
}

int ShopAudit::PaidWithoutNfce() const {
  return static_cast<int>(
      std::count_if(sales.begin(), sales.end(), [](const auto& s) { return s.second.status == kPaid; }));
}

// A sale with an unknown status is in none of the three counts, so they add up to the number of
// sales only when AuditShop reported no such status.
int ShopAudit::Open() const {
  return static_cast<int>(
      std::count_if(sales.begin(), sales.end(), [](const auto& s) { return s.second.status.empty(); }));
}

// The sales must be loaded before the other tables, because each later row is matched against them
// and one without a match becomes a fault.
ShopAudit AuditShop(db::Connection& connection, const StockLevels& stockBefore) {
  ShopAudit audit;
  std::map<int, SaleRows> rowsOf;
  const db::ResultSet sales =
      connection.Execute("SELECT cup_id, ven_id, cup_status, cup_tot_cupom, cup_nota, cup_nfce_chave FROM nfce");
  for (std::size_t row = 0; row < sales.RowCount(); ++row) {
    const int cupId = Int(sales, row, "CUP_ID");
    AuditedSale& sale = audit.sales[cupId];
    sale.venId = Int(sales, row, "VEN_ID");
    sale.status = sales(row, "CUP_STATUS").AsString();
    sale.total = sales(row, "CUP_TOT_CUPOM").AsCurrency();
    sale.numero = Int(sales, row, "CUP_NOTA");
    sale.chave = sales(row, "CUP_NFCE_CHAVE").AsString();
    // Creates an empty entry on purpose. Without it, a sale with no items would be missing from
    // the map, and its receivables and history would be reported as belonging to no sale.
    rowsOf[cupId];
  }

  // Quantity per product taken by finished sales only; items of open sales have not left the stock
  // yet.
  StockLevels sold;
  const db::ResultSet items =
      connection.Execute("SELECT icu_id, cup_id, pro_id, icu_qtd_produto, icu_vlr_produto, icu_status FROM item_nfce");
  for (std::size_t row = 0; row < items.RowCount(); ++row) {
    const int cupId = Int(items, row, "CUP_ID");
    const auto sale = audit.sales.find(cupId);
    if (sale == audit.sales.end()) {
      audit.faults.push_back("item " + std::to_string(Int(items, row, "ICU_ID")) + " belongs to no sale");
      continue;
    }
    // The product id is read as a double and cut to an int here, so that it compares with the
    // integer ids of the history and stock rows.
    const Movement item{static_cast<int>(items(row, "PRO_ID").AsDouble()), items(row, "ICU_QTD_PRODUTO").AsCurrency()};
    SaleRows& rows = rowsOf[cupId];
    rows.items.push_back(item);
    // Line amounts come from the application's own LineTotal, so the audit does not carry a second
    // version of that calculation.
    rows.itemsTotal += app::LineTotal(item.quantity, items(row, "ICU_VLR_PRODUTO").AsCurrency());
    if (items(row, "ICU_STATUS").AsString() == kPosted) ++rows.postedItems;
    ++sale->second.items;
    if (sale->second.status == kAuthorised || sale->second.status == kPaid) sold[item.proId] += item.quantity;
  }

  const db::ResultSet receivables =
      connection.Execute("SELECT cre_id, cup_pedido, ven_id, cre_titulo, cre_vlr_receber FROM receber");
  for (std::size_t row = 0; row < receivables.RowCount(); ++row) {
    const auto found = rowsOf.find(Int(receivables, row, "CUP_PEDIDO"));
    if (found == rowsOf.end()) {
      audit.faults.push_back("receivable " + std::to_string(Int(receivables, row, "CRE_ID")) + " belongs to no sale");
    } else {
      found->second.receivables.push_back(row);
    }
  }

  // CheckHistoryChains depends on this order; with rows in another order, sound balances would
  // look broken.
  const db::ResultSet history = connection.Execute(
      "SELECT his_id, his_registro, pro_id, his_qtd_movimento, his_saldo_anterior, his_saldo_atual "
      "FROM historico_produto ORDER BY his_id");
  for (std::size_t row = 0; row < history.RowCount(); ++row) {
    const std::string registro = history(row, "HIS_REGISTRO").AsString();
    // The owning sale is named in the text: "ID 42" passes the prefix test, and reading from
    // position 3 gives 42. Any other prefix goes straight to the fault below.
    const auto found = registro.rfind("ID ", 0) == 0 ? rowsOf.find(std::atoi(registro.c_str() + 3)) : rowsOf.end();
    if (found == rowsOf.end()) {
      audit.faults.push_back("history " + std::to_string(Int(history, row, "HIS_ID")) + " belongs to no sale");
    } else {
      found->second.history.push_back({Int(history, row, "PRO_ID"), history(row, "HIS_QTD_MOVIMENTO").AsCurrency()});
    }
  }

  for (auto& [cupId, sale] : audit.sales) {
    // The status decides which rules apply: finished sales must be complete, open ones untouched,
    // and any other status is itself a fault.
    if (sale.status == kAuthorised || sale.status == kPaid) {
      CheckWhole(cupId, sale, rowsOf[cupId], receivables, audit.faults);
    } else if (sale.status.empty()) {
      CheckOpen(cupId, sale, rowsOf[cupId], audit.faults);
    } else {
      audit.faults.push_back(Sale(cupId) + " has status " + sale.status);
    }
  }

  const StockLevels now = ReadStock(connection);
  for (const auto& [proId, start] : stockBefore) {
    // A product nobody bought has no entry in `sold` and must keep its start. With a start of 100
    // and 6 sold, 94 is expected.
    const util::Currency expected = start - (sold.count(proId) ? sold.at(proId) : util::Currency());
    if (now.count(proId) && now.at(proId) != expected) {
      audit.faults.push_back("product " + std::to_string(proId) + ": stock " + now.at(proId).ToString() +
                             ", expected " + expected.ToString() + " (" + start.ToString() + " less what was sold)");
    }
  }
  // The check above compares stock with items; this one follows the history rows, so it can show
  // at which movement a balance went astray.
  CheckHistoryChains(history, stockBefore, now, audit.faults);
  CheckNumbers(connection, audit, audit.faults);
  return audit;
}

// Goes from the reports to the database only: a sale that no checkout reported is not named here.
// One sale can add several faults, as each comparison stands alone.
std::vector<std::string> CheckReportedSales(const ShopAudit& audit, int venId, const std::vector<ReportedSale>& sales) {
  std::vector<std::string> faults;
  for (const ReportedSale& reported : sales) {
    const std::string name = Sale(reported.cupId);
    const auto found = audit.sales.find(reported.cupId);
    if (found == audit.sales.end()) {
      faults.push_back(name + " reported finished is not in the database");
      continue;
    }
    const AuditedSale& sale = found->second;
    // A sale paid without an NFC-e is a fault here, though AuditShop accepts it, because reporting
    // it finished implies an authorised document.
    if (sale.status != kAuthorised) faults.push_back(name + " reported finished has status \"" + sale.status + "\"");
    if (sale.venId != venId) {
      faults.push_back(name + " reported by operator " + std::to_string(venId) + " names operator " +
                       std::to_string(sale.venId));
    }
    if (sale.items != reported.items || sale.total != reported.total) {
      faults.push_back(name + " reported with " + std::to_string(reported.items) + " items and " +
                       reported.total.ToString(2) + ", the database has " + std::to_string(sale.items) + " and " +
                       sale.total.ToString(2));
    }
    if (sale.numero != reported.numero || sale.chave != reported.chave) {
      faults.push_back(name + " reported with NFC-e " + std::to_string(reported.numero) + " " + reported.chave +
                       ", the database has " + std::to_string(sale.numero) + " " + sale.chave);
    }
  }
  return faults;
}

std::vector<std::string> CheckAgainstSefaz(const ShopAudit& audit, const sefaz_standin::Sefaz& sefaz,
                                           const std::vector<sefaz_standin::Request>& requests) {
  std::vector<std::string> faults;
  // An outcome is read as the service name, the batch status, then one status per document. The
  // trailing space keeps a service whose name merely begins the same way from matching.
  const std::string authorisation = std::string(sefaz_standin::service::kAuthorisation) + " ";
  int authorised = 0;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::string& outcome = requests[i].outcome;
    if (!outcome.starts_with(authorisation)) continue;
    // Numbered by its place among all requests, starting at 1, not among the authorisations alone.
    const std::string request = "authorisation request " + std::to_string(i + 1);
    std::istringstream statuses(outcome.substr(authorisation.size()));
    std::string batch;
    statuses >> batch;
    // Only these two batch statuses let the document statuses be read. An outcome that ends after
    // the service name leaves `batch` empty and is reported as refused too.
    if (batch != "103" && batch != "104") {
      faults.push_back(request + " refused: " + outcome);
      continue;
    }
    for (std::string status; statuses >> status;) {
      if (status == "100") {
        ++authorised;
      } else {
        faults.push_back(request + " answered " + status + (status == "539" ? " (a number sent with two keys)" : ""));
      }
    }
  }
  // Starts from the shop's sales, so it cannot notice a document at SEFAZ that no sale records;
  // the comparison of totals below covers that direction.
  for (const auto& [cupId, sale] : audit.sales) {
    if (sale.status != kAuthorised) continue;
    const std::optional<sefaz_standin::IssuedDocument> document = sefaz.Document(sale.chave);
    if (!document || !document->Authorised()) {
      faults.push_back(Sale(cupId) + ": SEFAZ has not authorised its key " + sale.chave);
    } else if (document->facts.nNF != sale.numero) {
      faults.push_back(Sale(cupId) + " numbered " + std::to_string(sale.numero) + ", SEFAZ authorised it as " +
                       std::to_string(document->facts.nNF));
    }
  }
  // Counts answers with status 100. With 5 of them and 4 authorised sales, one authorisation has
  // no sale of its own, even if each sale passed the loop above.
  if (authorised != audit.Authorised()) {
    faults.push_back("SEFAZ authorised " + std::to_string(authorised) + " documents, the shop has " +
                     std::to_string(audit.Authorised()) + " authorised sales");
  }
  return faults;
}

std::vector<std::string> CheckKeysKept(const ShopAudit& audit, const sefaz_standin::Sefaz& sefaz,
                                       const std::vector<std::string>& shopFolders) {
  // The journals of all the folders are merged, because a sale does not tell which checkout's
  // folder keeps its document.
  std::set<std::string> pending;
  for (const std::string& shop : shopFolders) {
    const std::vector<std::string> keys = app::NfcePendingJournal(shop).Chaves();
    pending.insert(keys.begin(), keys.end());
  }
  std::vector<std::string> faults;
  for (const auto& [cupId, sale] : audit.sales) {
    // The sale's status plays no part: any sale with a key must have it in at least one of the two
    // places. A document SEFAZ holds is enough here, authorised or not.
    if (!sale.chave.empty() && !sefaz.Document(sale.chave) && !pending.count(sale.chave)) {
      faults.push_back(Sale(cupId) + " (" + sale.status + ") holds NFC-e " + sale.chave + " number " +
                       std::to_string(sale.numero) + ", which is neither at SEFAZ nor pending");
    }
  }
  return faults;
}

std::vector<std::string> ItemRefusals(const std::string& shopFolder) {
  const std::string log = util::JoinPath(shopFolder, "VornLogError.log");
  std::vector<std::string> refusals;
  // No log file means no refusals, not a fault.
  if (!util::FileExists(log)) return refusals;
  std::istringstream lines(util::ReadTextFile(log));
  // The text may stand anywhere in the line, and the folder is put in front so that faults of
  // several checkouts can be told apart.
  for (std::string line; std::getline(lines, line);)
    if (line.find("Falha Incluir Item") != std::string::npos) refusals.push_back(shopFolder + ": " + line);
  return refusals;
}

}  // namespace testsupport
