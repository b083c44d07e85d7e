// The classes of the tax service's status codes: every probed code against every class,
// so each code is seen inside the classes that name it and outside all the others, its
// neighbours included.
#include "nfe/sefaz_status.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A row pairs a predicate with the text that stands for it in Code::classes. The two are joined
// only by that text, so both must be spelled alike.
struct StatusClass {
  const char* name;
  bool (*test)(int);
};

// Adding a predicate here checks it against the whole list of codes at once, so each code that
// belongs to the new class must then name it in its set.
const StatusClass kClasses[] = {
    {"Authorised", nfe::Authorised},
    {"Denied", nfe::Denied},
    {"Processed", nfe::Processed},
    {"Cancelled", nfe::Cancelled},
    {"CancellationConfirmed", nfe::CancellationConfirmed},
    {"CarriesProtocol", nfe::CarriesProtocol},
    {"ReceiptGiven", nfe::ReceiptGiven},
    {"BatchProcessed", nfe::BatchProcessed},
    {"BatchInProcess", nfe::BatchInProcess},
    {"OutOfService", nfe::OutOfService},
    {"Rejected", nfe::Rejected},
    {"DuplicateKey", nfe::DuplicateKey},
    {"Duplicate", nfe::Duplicate},
    {"NotFound", nfe::NotFound},
    {"EventBatchProcessed", nfe::EventBatchProcessed},
    {"EventRegistered", nfe::EventRegistered},
    {"EventLinked", nfe::EventLinked},
    {"ServiceRunning", nfe::ServiceRunning},
    {"Voided", nfe::Voided},
    {"VoidedBefore", nfe::VoidedBefore},
    {"RegisterFound", nfe::RegisterFound},
    {"DistributionAnswered", nfe::DistributionAnswered},
    {"CscAnswered", nfe::CscAnswered},
};

// One probed code and what is expected of it. An empty set is an expectation too: the code must be
// outside every class in the table.
struct Code {
  int cStat;
  std::set<std::string> classes;  // every class the code is in; it is outside the others
};

TEST(SefazStatusTest, EachCodeIsInItsClassesAndOutsideTheOthers) {
  // Codes with an empty set mark the edges of a class: 106 lies between BatchInProcess and
  // ServiceRunning, and 199 just below the first rejected code probed, 200. The classes overlap,
  // so a code may name several: 301 to 303 are Denied and Processed and, at the same time,
  // Rejected, while 110 is Denied without being Rejected.
  const std::vector<Code> codes = {
      {0, {}},
      {99, {}},
      {100, {"Authorised", "Processed", "CarriesProtocol"}},
      {101, {"Cancelled", "CancellationConfirmed", "CarriesProtocol"}},
      {102, {"Voided"}},
      {103, {"ReceiptGiven"}},
      {104, {"BatchProcessed", "CarriesProtocol"}},
      {105, {"BatchInProcess"}},
      {106, {}},
      {107, {"ServiceRunning"}},
      {108, {"OutOfService"}},
      {109, {"OutOfService"}},
      {110, {"Denied", "Processed", "CarriesProtocol"}},
      {111, {"RegisterFound"}},
      {112, {"RegisterFound"}},
      {113, {}},
      {127, {}},
      {128, {"EventBatchProcessed"}},
      {129, {}},
      {134, {}},
      {135, {"CancellationConfirmed", "EventRegistered", "EventLinked"}},
      {136, {"EventRegistered"}},
      {137, {"DistributionAnswered"}},
      {138, {"DistributionAnswered"}},
      {139, {}},
      {149, {}},
      {150, {"Authorised", "Processed", "CarriesProtocol", "CscAnswered"}},
      {151, {"Cancelled", "CancellationConfirmed", "CarriesProtocol", "CscAnswered"}},
      {152, {"CscAnswered"}},
      {153, {"CscAnswered"}},
      {154, {}},
      {155, {"Cancelled", "CancellationConfirmed", "CarriesProtocol", "EventRegistered", "EventLinked"}},
      {156, {}},
      {199, {}},
      {200, {"Rejected"}},
      {203, {"Rejected"}},
      {204, {"Rejected", "DuplicateKey", "Duplicate"}},
      {205, {"Rejected"}},
      {216, {"Rejected"}},
      {217, {"Rejected", "NotFound"}},
      {218, {"Rejected"}},
      {300, {"Rejected"}},
      {301, {"Denied", "Processed", "CarriesProtocol", "Rejected"}},
      {302, {"Denied", "Processed", "CarriesProtocol", "Rejected"}},
      {303, {"Denied", "Processed", "CarriesProtocol", "Rejected"}},
      {304, {"Rejected"}},
      {538, {"Rejected"}},
      {539, {"Rejected", "Duplicate"}},
      {540, {"Rejected"}},
      {562, {"Rejected"}},
      {563, {"Rejected", "VoidedBefore"}},
      {564, {"Rejected"}},
      {999, {"Rejected"}},
  };
  // The full cross product is run, and EXPECT_EQ does not stop at a mismatch, so one run reports
  // each wrong pair of code and class.
  for (const Code& code : codes) {
    for (const StatusClass& statusClass : kClasses) {
      // In a set, count is 1 or 0, which makes the right side the expected answer. For 204 the set
      // holds "Duplicate", so that predicate must return true; it lacks "NotFound", so that one
      // must return false.
      EXPECT_EQ(statusClass.test(code.cStat), code.classes.count(statusClass.name) == 1)
          << "cStat " << code.cStat << " in " << statusClass.name;
    }
  }
}

// Two answers give the document the same verdict when both authorise it or both deny it,
// whatever their codes; a code that is neither agrees with nothing, not even itself.
TEST(SefazStatusTest, TwoCodesGiveTheSameVerdictOnlyWhenBothAuthoriseOrBothDeny) {
  // Pairs such as 100 with 150 and 100 with 110 appear in both orders, because the answer must not
  // depend on which code comes first. The pairs 101, 217 and 0 with themselves keep SameVerdict
  // from being reduced to a comparison of equal numbers.
  const struct {
    int cStat;
    int other;
    bool same;
  } pairs[] = {
      {100, 100, true},  {100, 150, true},  {150, 100, true},  {110, 302, true},  {303, 301, true},
      {100, 110, false}, {110, 100, false}, {150, 302, false}, {100, 101, false}, {101, 101, false},
      {217, 217, false}, {0, 0, false},     {100, 0, false},
  };
  // The message names both codes, as the loop itself gives no hint of which pair failed.
  for (const auto& pair : pairs)
    EXPECT_EQ(nfe::SameVerdict(pair.cStat, pair.other), pair.same) << pair.cStat << " and " << pair.other;
}

}  // namespace
