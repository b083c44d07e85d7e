#pragma once
// The shop database after a load run, checked sale by sale. An authorised sale
// ("Autorizado") is whole: items, each posted; receivables of its operator adding up to its
// total; one stock history row per item; the access key of its NFC-e and the number written
// in that key. A sale paid without an NFC-e ("Emitido": it never reached SEFAZ) is whole the
// same way, with no key and no number. An open sale (no status) has nothing beyond its
// items: none posted, no receivables, no history, no number. Nothing points at a sale that
// is not there. Every product's stock is its start less what the whole sales took, and its
// history rows chain from that start to the stock now (a lost update shows as two rows
// starting from one balance). Every NFC-e number below the shop's next one is either used
// by one authorised sale of its series or waits, once, among the numbers given back.
// Each fault found is one line of text naming the row.
#include <map>
#include <string>
#include <vector>

#include "app/db/db_connection.h"
#include "standins/sefaz/http_message.h"
#include "standins/sefaz/sefaz.h"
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
  int numero = 0;        // CUP_NOTA
  std::string chave;     // CUP_NFCE_CHAVE
};

struct ShopAudit {
  std::map<int, AuditedSale> sales;  // by CUP_ID
  std::vector<std::string> faults;
  int Authorised() const;
  int PaidWithoutNfce() const;
  int Open() const;
};

ShopAudit AuditShop(db::Connection& connection, const StockLevels& stockBefore);

// The faults of the sales a checkout of operator `venId` reported finished: each must be in
// the database, authorised, under that operator, with the items, total, number and key it
// reported.
std::vector<std::string> CheckReportedSales(const ShopAudit& audit, int venId, const std::vector<ReportedSale>& sales);

// The faults between the shop and the stand-in SEFAZ that served it (`requests`: every
// request it answered): each authorisation request was answered with its document
// authorised (a 539 is a number sent twice with two keys), each authorised sale's key is a
// document SEFAZ authorised with the sale's number, and SEFAZ authorised no document that
// no sale records.
std::vector<std::string> CheckAgainstSefaz(const ShopAudit& audit, const sefaz_standin::Sefaz& sefaz,
                                           const std::vector<sefaz_standin::Request>& requests);

// The sales holding an NFC-e key whose document is neither at SEFAZ nor waiting in the pending
// journal of one of `shopFolders` (every checkout's): a number nothing can ever settle.
std::vector<std::string> CheckKeysKept(const ShopAudit& audit, const sefaz_standin::Sefaz& sefaz,
                                       const std::vector<std::string>& shopFolders);

// The items a checkout refused while selling: every "Falha Incluir Item" line of the error
// log of its shop folder. The checkouts sell products that exist, so each refusal is a
// fault, whether the checkout lived to report it or was killed after it.
std::vector<std::string> ItemRefusals(const std::string& shopFolder);

}  // namespace testsupport
