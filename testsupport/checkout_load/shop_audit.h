#pragma once
// The shop database after a load run, checked sale by sale. A finished sale ("Emitido") is
// whole: items, each posted; receivables of its operator adding up to its total; one stock
// history row per item. An open sale (no status) has nothing beyond its items: none posted,
// no receivables, no history. Nothing points at a sale that is not there. Every product's
// stock is its start less what the finished sales took, and its history rows chain from
// that start to the stock now (a lost update shows as two rows starting from one balance).
// Each fault found is one line of text naming the row.
#include <map>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "testsupport/checkout_load/load_run.h"
#include "util/currency.h"

namespace testsupport {

using StockLevels = std::map<int, util::Currency>;  // PRO_ID -> PRO_QTD_ESTOQUE

StockLevels ReadStock(db::Connection& connection);

struct AuditedSale {
  int venId = 0;
  std::string status;  // empty while open
  int items = 0;
  util::Currency total;  // CUP_TOT_CUPOM
};

struct ShopAudit {
  std::map<int, AuditedSale> sales;  // by CUP_ID
  std::vector<std::string> faults;
  int Finished() const;
  int Open() const;
};

ShopAudit AuditShop(db::Connection& connection, const StockLevels& stockBefore);

// The faults of the sales a checkout of operator `venId` reported finished: each must be in
// the database, finished, under that operator, with the items and the total it reported.
std::vector<std::string> CheckReportedSales(const ShopAudit& audit, int venId, const std::vector<ReportedSale>& sales);

}  // namespace testsupport
