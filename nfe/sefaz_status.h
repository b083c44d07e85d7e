#pragma once
// The classes of the status codes (cStat) the tax service (SEFAZ) answers with. Whoever
// decides on an answer (the component's services, the document list, the issuer of the
// checkout, the DANFCe) asks these functions; no other file lists the codes. Each function
// is true for exactly the codes its comment names and false for every other integer.
namespace nfe {

// A document's protocol.

// Authorised for use: 100, and 150 (authorised late).
bool Authorised(int cStat);
// Use denied: 110, 301, 302 and 303. The number is used up; no DANFCe is printed for it.
bool Denied(int cStat);
// Processed, so the document has its final answer: Authorised or Denied.
bool Processed(int cStat);
// Two statuses that give the document the same final answer: both Authorised or both Denied
// (100 and 150 alike, 110 and 302 alike).
bool SameVerdict(int cStat, int other);
// Cancelled: 101, 151 (cancelled late) and 155 (cancellation approved late).
bool Cancelled(int cStat);
// An answer that confirms the document cancelled: Cancelled, or 135 (its cancellation
// event registered and linked to it).
bool CancellationConfirmed(int cStat);
// A situation query whose answer carries the document's protocol: Processed, Cancelled,
// and 104 (batch processed).
bool CarriesProtocol(int cStat);

// A batch of documents while and after it is processed.

// Batch received, its receipt given (103): the result comes through the receipt's query.
bool ReceiptGiven(int cStat);
// Batch processed (104): the answer holds the protocol of each document.
bool BatchProcessed(int cStat);
// Batch still in process (105): its receipt is queried again.
bool BatchInProcess(int cStat);

// Refusals.

// The service is stopped: 108 (for a while) and 109 (without forecast).
bool OutOfService(int cStat);
// A rejection: every code from 200 up. The denials (Denied: 301 to 303) are in this range
// too, so a caller that tells them apart asks Denied first.
bool Rejected(int cStat);
// This very key was recorded before (204): the document is there and its query tells how.
bool DuplicateKey(int cStat);
// The series and number are taken at the tax service: 204 (by this key, DuplicateKey) and
// 539 (by another key).
bool Duplicate(int cStat);
// The key is unknown to the tax service (217).
bool NotFound(int cStat);

// Events (cancellation, correction letter and the others).

// Batch of events processed (128): the answer holds one result per event.
bool EventBatchProcessed(int cStat);
// The event registered: 135 (linked to the document), 136 (not linked) and 155
// (cancellation approved late).
bool EventRegistered(int cStat);
// The event registered and linked to the document: 135 and 155.
bool EventLinked(int cStat);

// The other services.

// Service in operation (107), the answer of the status query.
bool ServiceRunning(int cStat);
// The range of numbers voided now (102).
bool Voided(int cStat);
// The same range of numbers was voided before (563).
bool VoidedBefore(int cStat);
// The taxpayer register query found one taxpayer (111) or several (112).
bool RegisterFound(int cStat);
// The distribution query answered: no document (137) or documents found (138).
bool DistributionAnswered(int cStat);
// The security code (CSC) service carried out the operation: 150 to 153.
bool CscAnswered(int cStat);

}  // namespace nfe
