/*
 * Sorts status codes into classes by fixed lists and ranges. The classes overlap, so a code has
 * its meaning only together with the service that answered: 150 is both Authorised and
 * CscAnswered, 155 both Cancelled and EventRegistered.
 */
#include "nfe/sefaz_status.h"

#include <algorithm>
#include <initializer_list>

namespace nfe {
namespace {

bool OneOf(int cStat, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), cStat) != codes.end();
}

}  // namespace

bool Authorised(int cStat) { return OneOf(cStat, {100, 150}); }

bool Denied(int cStat) { return OneOf(cStat, {110, 301, 302, 303}); }

bool Processed(int cStat) { return Authorised(cStat) || Denied(cStat); }

// Codes outside both classes never match, not even themselves: 204 with 204 gives false.
bool SameVerdict(int cStat, int other) {
  return (Authorised(cStat) && Authorised(other)) || (Denied(cStat) && Denied(other));
}

bool Cancelled(int cStat) { return OneOf(cStat, {101, 151, 155}); }

// 135 reports any event linked to the document, so the caller must know that the event answered
// was a cancellation.
bool CancellationConfirmed(int cStat) { return Cancelled(cStat) || EventLinked(cStat); }

bool CarriesProtocol(int cStat) { return Processed(cStat) || Cancelled(cStat) || BatchProcessed(cStat); }

bool ReceiptGiven(int cStat) { return cStat == 103; }

bool BatchProcessed(int cStat) { return cStat == 104; }

bool BatchInProcess(int cStat) { return cStat == 105; }

bool OutOfService(int cStat) { return OneOf(cStat, {108, 109}); }

// Of the denials, 110 lies below this range, so Rejected alone does not catch it.
bool Rejected(int cStat) { return cStat >= 200; }

bool DuplicateKey(int cStat) { return cStat == 204; }

bool Duplicate(int cStat) { return DuplicateKey(cStat) || cStat == 539; }

bool NotFound(int cStat) { return cStat == 217; }

bool EventBatchProcessed(int cStat) { return cStat == 128; }

bool EventRegistered(int cStat) { return OneOf(cStat, {135, 136, 155}); }

bool EventLinked(int cStat) { return OneOf(cStat, {135, 155}); }

bool ServiceRunning(int cStat) { return cStat == 107; }

bool Voided(int cStat) { return cStat == 102; }

bool VoidedBefore(int cStat) { return cStat == 563; }

bool RegisterFound(int cStat) { return OneOf(cStat, {111, 112}); }

bool DistributionAnswered(int cStat) { return OneOf(cStat, {137, 138}); }

bool CscAnswered(int cStat) { return cStat >= 150 && cStat <= 153; }

}  // namespace nfe
