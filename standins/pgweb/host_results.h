#pragma once
// The result items the simulated host gives back, in the formats the checkout reads:
// amounts in cents without separators, dates "YYYYMMDDhhmmss", receipts with CR LF inside,
// the card number masked.
#include <map>
#include <optional>
#include <string>

#include "standins/pgweb/ledger.h"
#include "standins/pgweb/scenario.h"
#include "tef/pgweb_api.h"
#include "util/datetime.h"

namespace pgwebsim {

using Items = std::map<PWINFO, std::string>;

// The card the PIN pad read or the operator typed.
struct CardData {
  std::string number;
  std::string expiry;
  std::string holder;
  bool typed = false;
};

// A host approval: the transaction's own items, its references in the ledger, the card
// and the receipts.
Items ApprovalItems(const OperationScript& script, const Items& params, const std::optional<CardData>& card,
                    const LedgerEntry& entry, util::DateTime now);
// The references that confirm or undo a transaction (items 50, 53, 54, 68, 69).
Items ReferenceItems(const LedgerEntry& entry);
// The references of a transaction the host holds as pending (items 32517 to 32521).
Items PendingItems(const LedgerEntry& entry);
// The scenario's own items over the host's; "|" separates the lines of a receipt.
void ApplyScenarioItems(const OperationScript& script, Items& items);

}  // namespace pgwebsim
