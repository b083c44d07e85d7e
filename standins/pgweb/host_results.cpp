/*
 * Builds the items that a simulated approval returns, as texts keyed by item number. ApprovalItems
 * starts from the ledger references, adds the echoed parameters, the host's own fields and the
 * card, and ends with the receipts, which quote the authorisation code already in the map.
 * ApplyScenarioItems overwrites what it finds, so it has to run after the host's items are
 * complete. Nothing is kept between calls: the ledger entry, the card and the time come in as
 * arguments.
 */
#include "standins/pgweb/host_results.h"

#include <cstdlib>
#include <vector>

#include "util/currency.h"
#include "util/number_format.h"
#include "util/strings.h"

namespace pgwebsim {
namespace {

// Parameters returned just as the checkout sent them. One that was not sent is left out of the
// answer rather than given a default.
constexpr PWINFO kEchoedParams[] = {
    PWINFO_POSID,         PWINFO_TOTAMNT,     PWINFO_FISCALREF,     PWINFO_FINTYPE,         PWINFO_INSTALLMENTS,
    PWINFO_INSTALLMDATE,  PWINFO_TRNORIGDATE, PWINFO_TRNORIGNSU,    PWINFO_TRNORIGAMNT,     PWINFO_TRNORIGAUTH,
    PWINFO_TRNORIGREQNUM, PWINFO_TRNORIGTIME, PWINFO_TRNORIGLOCREF, PWINFO_TRNORIGAUTHCODE,
};

// An item that is present but empty counts as absent, so the fallback replaces it too.
std::string ValueOr(const Items& items, PWINFO info, const std::string& fallback) {
  const auto found = items.find(info);
  return found == items.end() || found->second.empty() ? fallback : found->second;
}

// One card function out of the accepted ones: the lowest bit, credit when none is given.
std::string CardType(const Items& params) {
  // A number ANDed with its negative keeps only its lowest set bit: 6 gives 2, and 3 gives 1. Text
  // that is not a number is read as 0 and so falls to 1.
  const long accepted = std::strtol(ValueOr(params, PWINFO_CARDTYPE, "1").c_str(), nullptr, 10);
  return std::to_string(accepted > 0 ? accepted & -accepted : 1);
}

std::string MaskedNumber(const std::string& number) {
  // With ten digits or fewer, the six leading and four trailing ones would show the whole number,
  // so it is all masked. Sixteen digits keep those ten and get six asterisks between them.
  if (number.size() <= 10) return std::string(number.size(), '*');
  return number.substr(0, 6) + std::string(number.size() - 10, '*') + number.substr(number.size() - 4);
}

// Line breaks go before each line and not after, so the receipt does not end in an empty line.
std::string Receipt(const std::string& title, const std::vector<std::string>& lines) {
  std::string text = title;
  for (const std::string& line : lines) text += "\r\n" + line;
  return text;
}

void AddReceipts(Items& items, const std::optional<CardData>& card, const LedgerEntry& entry, util::DateTime now) {
  // The ledger holds cents, while the raw Currency value is the cents times 100: "1050" becomes
  // 105000. An empty amount is read as zero.
  const long long cents = std::strtoll(entry.amount.c_str(), nullptr, 10);
  const std::string amount = "VALOR: R$ " + util::FormatMoneyBR(util::Currency::FromRaw(cents * 100));
  // The authorisation code is read from `items`, so the caller must have stored it first;
  // otherwise the subscript would add an empty item and the receipt would show none.
  std::vector<std::string> body = {
      "REDE: " + entry.authSyst,
      amount,
      "NSU: " + entry.extRef + "  AUT: " + items[PWINFO_AUTHCODE],
      "DATA: " + now.Format("dd/mm/yyyy hh:nn:ss"),
  };
  if (card) body.push_back("CARTAO: " + MaskedNumber(card->number));
  items[PWINFO_RCPTFULL] = Receipt("COMPROVANTE DE TRANSACAO", body);
  items[PWINFO_RCPTMERCH] = Receipt("VIA ESTABELECIMENTO", body);
  items[PWINFO_RCPTCHOLDER] = Receipt("VIA CLIENTE", body);
  items[PWINFO_RCPTCHSHORT] = Receipt("VIA CLIENTE REDUZIDA", {amount, "NSU: " + entry.extRef});
}

}  // namespace

Items ReferenceItems(const LedgerEntry& entry) {
  return {
      {PWINFO_REQNUM, std::to_string(entry.reqNum)},
      {PWINFO_AUTHSYST, entry.authSyst},
      {PWINFO_VIRTMERCH, entry.virtMerch},
      {PWINFO_AUTLOCREF, entry.locRef},
      {PWINFO_AUTEXTREF, entry.extRef},
  };
}

// The same five references as ReferenceItems under a second set of item numbers, so that a pending
// transaction can be reported beside the current one's own.
Items PendingItems(const LedgerEntry& entry) {
  return {
      {PWINFO_PNDAUTHSYST, entry.authSyst},
      {PWINFO_PNDVIRTMERCH, entry.virtMerch},
      {PWINFO_PNDREQNUM, std::to_string(entry.reqNum)},
      {PWINFO_PNDAUTLOCREF, entry.locRef},
      {PWINFO_PNDAUTEXTREF, entry.extRef},
  };
}

Items ApprovalItems(const OperationScript& script, const Items& params, const std::optional<CardData>& card,
                    const LedgerEntry& entry, util::DateTime now) {
  Items items = ReferenceItems(entry);
  for (PWINFO echoed : kEchoedParams) {
    if (params.contains(echoed)) items[echoed] = params.at(echoed);
  }
  // One stamp serves the three date items, so they cannot differ within an approval.
  const std::string stamp = now.Format("yyyymmddhhnnss");
  items[PWINFO_CURRENCY] = ValueOr(params, PWINFO_CURRENCY, "986");
  items[PWINFO_CURREXP] = ValueOr(params, PWINFO_CURREXP, "2");
  items[PWINFO_CARDTYPE] = CardType(params);
  items[PWINFO_DATETIME] = stamp;
  items[PWINFO_AUTDATETIME] = stamp;
  items[PWINFO_DATETIMERCPT] = stamp;
  // The cast keeps the subtraction signed: with a reference shorter than four characters, an
  // unsigned size would wrap round to a huge position.
  items[PWINFO_AUTHCODE] = "A" + util::CopyFrom(entry.extRef, static_cast<long long>(entry.extRef.size()) - 4);
  items[PWINFO_RESULTMSG] = script.resultMessage.empty() ? "TRANSACAO APROVADA" : script.resultMessage;
  items[PWINFO_CNFREQ] = script.confirm ? "1" : "0";
  items[PWINFO_RCPTPRN] = script.receiptMode;
  // Without a card these items are absent, not empty, and AddReceipts leaves out the card line.
  if (card) {
    items[PWINFO_CARDENTMODE] = card->typed ? "1" : "2";
    items[PWINFO_CARDFULLPAN] = MaskedNumber(card->number);
    items[PWINFO_CARDPARCPAN] = util::CopyFrom(card->number, static_cast<long long>(card->number.size()) - 3);
    items[PWINFO_CARDEXPDATE] = card->expiry;
    items[PWINFO_CHOLDERNAME] = card->holder;
    items[PWINFO_CARDNAME] = "VISA";
    items[PWINFO_CARDNAMESTD] = "VISA";
  }
  AddReceipts(items, card, entry, now);
  return items;
}

void ApplyScenarioItems(const OperationScript& script, Items& items) {
  for (const auto& [info, value] : script.items) {
    // The test relies on the receipt items having consecutive numbers. Within that range "A|B"
    // becomes two lines; in other items the bar is ordinary text and stays.
    const bool receipt = info >= PWINFO_RCPTFULL && info <= PWINFO_RCPTCHSHORT;
    items[info] = receipt ? util::ReplaceAll(value, "|", "\r\n") : value;
  }
}

}  // namespace pgwebsim
