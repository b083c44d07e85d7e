// The stand-in's three variants and the refusals of the library's calling order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "standins/pgweb/tests/standin_fixture.h"
#include "tef/pgweb_codes.h"
#include "util/files.h"

namespace pgwebsim_test {
namespace {

// Entry points expected in every variant, apart from the one that a variant names as left out.
const char* const kRequired[] = {
    "PW_iInit",          "PW_iGetResult",          "PW_iNewTransac",    "PW_iAddParam",      "PW_iExecTransac",
    "PW_iConfirmation",  "PW_iIdleProc",           "PW_iGetOperations", "PW_iPPEventLoop",   "PW_iPPAbort",
    "PW_iPPGetCard",     "PW_iPPGetPIN",           "PW_iPPGetData",     "PW_iPPGoOnChip",    "PW_iPPFinishChip",
    "PW_iPPConfirmData", "PW_iPPGenericCMD",       "PW_iPPDisplay",     "PW_iPPGetUserData", "PW_iPPWaitEvent",
    "PW_iPPRemoveCard",  "PW_iTransactionInquiry",
};
// Entry points that a library may lack as a group: a variant exports all of them or none.
const char* const kOptional[] = {
    "PW_iPPGetPINBlock", "PW_iPPDataConfirmation", "PW_iPPTestKey", "PW_iWaitConfirmation", "PW_iGetOperationsEx",
};

// Loading and symbol lookup are enough here: no entry point is called, so the variants need
// neither a scenario nor PW_iInit.
TEST_F(StandinTest, EachVariantExportsItsEntryPoints) {
  struct Variant {
    const char* name;
    const char* file;
    bool optional;
    // The one required entry point this variant lacks, if it lacks one.
    const char* missingRequired;
  };
  const Variant variants[] = {
      {"full", PGWEBSIM_LIBRARY_FULL, true, ""},
      {"without optional", PGWEBSIM_LIBRARY_WITHOUT_OPTIONAL, false, ""},
      {"without one required", PGWEBSIM_LIBRARY_WITHOUT_REQUIRED, true, "PW_iTransactionInquiry"},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    const LoadedStandin library(variant.file, CopyFolder(variant.name));
    for (const char* name : kRequired) {
      SCOPED_TRACE(name);
      // Expects the symbol exactly when its name differs from the one left out. For the third
      // variant PW_iTransactionInquiry must be absent and all other required names present, which
      // also shows that nothing else was lost with it.
      EXPECT_EQ(library.Exports(name), std::string(name) != variant.missingRequired);
    }
    for (const char* name : kOptional) EXPECT_EQ(library.Exports(name), variant.optional) << name;
  }
}

// How far a library is brought before the refused call. Each state includes the steps of those
// before it, except that the menu state opens its sale with the mandatory parameters and the bare
// one does not.
enum class State {
  kNotInitialised,
  kInitialised,
  kBareTransaction,  // opened, nothing added
  kMenuOffered,      // a sale whose first answer is a menu for PWINFO_FINTYPE
};

// One row of the table: the state to reach, the single call to make there and the code it must
// answer.
struct Refusal {
  const char* name;
  State state;
  std::function<PWRET(const LoadedStandin&)> call;
  PWRET expected;
};

// Four bytes cannot hold the scenario's "AGUARDE A TRANSACAO", which needs 19 and its NUL, so the
// call must refuse instead of cutting the text.
PWRET SmallBufferResult(const LoadedStandin& library, PWINFO info) {
  char buffer[4] = {};
  return PGWEB_ENTRY(library, PW_iGetResult)(info, buffer, sizeof buffer);
}

// Builds the table of refusals, grouped by state. The rows run after this function has returned,
// so the helpers that take arguments capture them by value; a capture by reference would dangle.
std::vector<Refusal> Refusals() {
  const auto result = [](PWINFO info) {
    // Calls the entry point directly, because LoadedStandin::Result turns the code into text and
    // the table compares codes.
    return [info](const LoadedStandin& library) {
      char buffer[PGWEB_RESULT_BUFFER_SIZE];
      return PGWEB_ENTRY(library, PW_iGetResult)(info, buffer, sizeof buffer);
    };
  };
  // Drops the records, as a refusal is judged by its code alone.
  const auto exec = [](const LoadedStandin& library) {
    std::vector<PW_GetData> records;
    return library.Exec(records);
  };
  const auto eventLoop = [](const LoadedStandin& library) {
    std::string display;
    return library.EventLoop(display);
  };
  const auto userData = [](const LoadedStandin& library) {
    char answer[64] = {};
    return PGWEB_ENTRY(library, PW_iPPGetUserData)(PWDPIN_DIGITE_O_CPF, 11, 11, 30, answer);
  };
  // `reqNum` is kept as a bare pointer, which holds because the rows pass string literals. The
  // other references are fixed: a row varies the status or the number and is refused for that.
  const auto confirm = [](PWCNF status, const char* reqNum) {
    return [status, reqNum](const LoadedStandin& library) {
      return library.Confirm(status, reqNum, "L000001", "000001", "1234567890", "DEMO");
    };
  };
  return {
      {"result before init", State::kNotInitialised, result(PWINFO_RESULTMSG), PWRET_DLLNOTINIT},
      {"transaction before init", State::kNotInitialised,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iNewTransac)(PWOPER_SALE); }, PWRET_DLLNOTINIT},
      {"parameter before init", State::kNotInitialised,
       [](const LoadedStandin& l) { return l.Add(PWINFO_TOTAMNT, "100"); }, PWRET_DLLNOTINIT},
      {"execution before init", State::kNotInitialised, exec, PWRET_DLLNOTINIT},
      {"confirmation before init", State::kNotInitialised, confirm(PWCNF_CNF_AUTO, "1"), PWRET_DLLNOTINIT},
      {"idle call before init", State::kNotInitialised,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iIdleProc)(); }, PWRET_DLLNOTINIT},
      {"PIN-pad loop before init", State::kNotInitialised, eventLoop, PWRET_DLLNOTINIT},
      {"PIN-pad abort before init", State::kNotInitialised,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iPPAbort)(); }, PWRET_DLLNOTINIT},
      {"PIN-pad card before init", State::kNotInitialised,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iPPGetCard)(0); }, PWRET_DLLNOTINIT},
      {"PIN-pad display before init", State::kNotInitialised,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iPPDisplay)("OLA"); }, PWRET_DLLNOTINIT},
      {"PIN-pad capture before init", State::kNotInitialised, userData, PWRET_DLLNOTINIT},

      {"PIN-pad display without a text", State::kInitialised,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iPPDisplay)(nullptr); }, PWRET_INVPARAM},
      {"result before any transaction", State::kInitialised, result(PWINFO_RESULTMSG), PWRET_TRNNOTINIT},
      {"parameter without a transaction", State::kInitialised,
       [](const LoadedStandin& l) { return l.Add(PWINFO_TOTAMNT, "100"); }, PWRET_TRNNOTINIT},
      {"execution without a transaction", State::kInitialised, exec, PWRET_TRNNOTINIT},
      {"PIN-pad loop with no operation", State::kInitialised, eventLoop, PWRET_INVCALL},
      {"unknown operation", State::kInitialised,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iNewTransac)(3); }, PWRET_INVPARAM},
      {"confirmation of an unknown transaction", State::kInitialised, confirm(PWCNF_CNF_AUTO, "77"), PWRET_INVALIDTRN},
      {"confirmation with an unknown status", State::kInitialised, confirm(1, "1"), PWRET_INVPARAM},

      {"mandatory parameters missing", State::kBareTransaction, exec, PWRET_NOMANDATORY},

      {"no data for the item", State::kMenuOffered, result(PWINFO_CARDFULLPAN), PWRET_NODATA},
      {"result buffer too small", State::kMenuOffered,
       [](const LoadedStandin& l) { return SmallBufferResult(l, PWINFO_PROCESSMSG); }, PWRET_BUFOVFLW},
      {"card reading on a menu request", State::kMenuOffered,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iPPGetCard)(0); }, PWRET_INVPARAM},
      {"PIN-pad index past the requests", State::kMenuOffered,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iPPGetPIN)(5); }, PWRET_INVPARAM},
      {"card removal with no such request", State::kMenuOffered,
       [](const LoadedStandin& l) { return PGWEB_ENTRY(l, PW_iPPRemoveCard)(); }, PWRET_INVPARAM},
      {"menu answer outside the menu", State::kMenuOffered,
       [](const LoadedStandin& l) { return l.Add(PWINFO_FINTYPE, "9"); }, PWRET_INVPARAM},
      {"item without a name", State::kMenuOffered, [](const LoadedStandin& l) { return l.Add(1, "x"); },
       PWRET_INVPARAM},
      {"amount with a separator", State::kMenuOffered,
       [](const LoadedStandin& l) { return l.Add(PWINFO_TOTAMNT, "10,50"); }, PWRET_INVPARAM},
  };
}

// Runs every row against a library of its own, so that the order of the rows does not matter.
TEST_F(StandinTest, CallsOutOfOrderAreRefused) {
  // The menu gives the last group something to be wrong about: index 0 holds a menu and not a
  // card, its values are 1 and 2 so 9 is outside, and the process message is longer than the small
  // buffer.
  WriteScenario(
      "[operation 33]\n"
      "requests=menu\n"
      "processMessage=AGUARDE A TRANSACAO\n"
      "[request menu]\n"
      "type=menu\n"
      "identifier=PWINFO_FINTYPE\n"
      "options=A VISTA|PARCELADO\n"
      "values=1|2\n");
  int copy = 0;
  for (const Refusal& refusal : Refusals()) {
    SCOPED_TRACE(refusal.name);
    // A new folder for each row gives a library with no memory of the earlier ones; reusing a
    // loaded one would leave it initialised for the rows that need it not to be. The working
    // folder is shared, which does no harm as no row carries a sale to its approval.
    const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("copy" + std::to_string(++copy)));
    if (refusal.state != State::kNotInitialised) {
      ASSERT_EQ(library.Init(Work()), PWRET_OK);
    }
    if (refusal.state == State::kBareTransaction) {
      // Opened directly and not through Begin, which would add the mandatory parameters whose
      // absence this state is for.
      ASSERT_EQ(PGWEB_ENTRY(library, PW_iNewTransac)(PWOPER_SALE), PWRET_OK);
    }
    if (refusal.state == State::kMenuOffered) {
      ASSERT_EQ(library.Begin(PWOPER_SALE, {{PWINFO_TOTAMNT, "100"}}), PWRET_OK);
      std::vector<PW_GetData> records;
      // The menu has to be offered first: PIN-pad indexes refer to the records of the last answer.
      ASSERT_EQ(library.Exec(records), PWRET_MOREDATA);
    }
    // Both sides are turned into names, so a failure shows which code came instead.
    EXPECT_EQ(tef::PwRetName(refusal.call(library)), tef::PwRetName(refusal.expected));
  }
}

// A second initialisation is harmless but refused, and the attempt is still logged in the working
// folder that the first one set.
TEST_F(StandinTest, InitialisingAgainInTheSameFolderIsRefused) {
  const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder("lib"));
  ASSERT_EQ(library.Init(Work()), PWRET_OK);
  EXPECT_EQ(library.Init(Work()), PWRET_INVCALL);
  EXPECT_EQ(library.Init(""), PWRET_INVPARAM);
  EXPECT_NE(CallLog().find("PW_iInit(" + Work() + ") -> PWRET_INVCALL"), std::string::npos) << CallLog();
}

// Three causes lead to the same code: a path that does not exist, a path that is a file, and a
// usable folder whose scenario asks for the error.
TEST_F(StandinTest, AFolderItCannotWriteIsRefused) {
  struct Case {
    const char* name;
    std::string folder;
    const char* scenario;
  };
  // An ordinary file stands where a folder is expected, so nothing can be created beneath it.
  const std::string notAFolder = folder_.File("file");
  util::WriteFileAtomic(notAFolder, "x");
  const Case cases[] = {
      {"missing folder", folder_.File("missing"), ""},
      {"a file where the folder should be", notAFolder, ""},
      {"write error asked by the scenario", Work(), "[library]\nwriteError=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scenario goes into the fixture's own folder, so it bears on the last row alone; the
    // first two initialise elsewhere and fail because of the path.
    WriteScenario(c.scenario);
    const LoadedStandin library(PGWEBSIM_LIBRARY_FULL, CopyFolder(c.name));
    EXPECT_EQ(tef::PwRetName(library.Init(c.folder)), "PWRET_WRITERR");
  }
}

}  // namespace
}  // namespace pgwebsim_test
