// The entry points of the stand-in libPGWebLib.so. Each converts the texts at the boundary
// (Windows-1252 outside, UTF-8 inside), hands the call to the simulator, and appends one
// line to the call log: the call with its arguments, "->", the name of the answer and, for
// data, what was given back. Card data and passwords are logged as "****".
// No exception crosses the boundary: a call that fails inside answers PWRET_INTERNALERR.
//
// One source, three libraries: the full one; PGWEBSIM_WITHOUT_OPTIONAL leaves out the five
// optional entry points; PGWEBSIM_WITHOUT_REQUIRED leaves out PW_iTransactionInquiry.
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "standins/pgweb/simulator.h"
#include "tef/pgweb_api.h"
#include "tef/pgweb_codes.h"
#include "util/cp1252.h"

namespace {

// The one simulator behind the entry points, built at the first call that needs it and kept while
// the library stays loaded. Calls depend on what earlier ones left in it, so they must share this
// instance.
pgwebsim::Simulator& Sim() {
  static pgwebsim::Simulator simulator;
  return simulator;
}

// A null pointer becomes an empty text, which lets the log line be built before the arguments are
// checked. Where null must be told from empty, as in PW_iAddParam, the entry point tests the
// pointer itself.
std::string In(const char* text) { return text == nullptr ? std::string() : util::Cp1252ToUtf8(text); }

// The text into the caller's buffer, which the simulator found large enough.
void Out(const std::string& utf8, char* buffer) {
  // Converted before measuring, because the length that counts is the one in Windows-1252: an "ã"
  // takes two bytes in UTF-8 and one here. The buffer needs room for these bytes and the closing
  // NUL.
  const std::string bytes = util::Utf8ToCp1252(utf8);
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = '\0';
}

// The items masked in the log, both when the checkout sends them and when it reads them. Only the
// log text is changed; the value itself passes on as it is.
bool Secret(PWINFO info) {
  return info == PWINFO_CARDFULLPAN || info == PWINFO_CARDEXPDATE || info == PWINFO_AUTHMNGTUSER ||
         info == PWINFO_AUTHTECHUSER;
}

// Runs the call; `body` may add to the log line what it gives back.
template <typename Body>
PWRET Logged(const std::string& call, Body body) {
  // The answer starts as the internal error, so a body that throws before returning leaves exactly
  // that to be logged and returned.
  std::string given;
  PWRET result = PWRET_INTERNALERR;
  try {
    result = body(given);
  } catch (const std::exception& error) {
    // Replaces whatever the body had already added, so the line shows the reason for the failure
    // and no half-built data.
    given = " (" + std::string(error.what()) + ")";
  }
  // The line is written after the body has run, since it carries the answer. It has a try of its
  // own so that a failure to log cannot alter a result already decided.
  try {
    Sim().Log(call + " -> " + tef::PwRetName(result) + given);
  } catch (const std::exception&) {
    // A working folder removed under the library loses its log line, not the call.
  }
  return result;
}

// Shared by the entry points that act on one data request; `index` tells the simulator which
// request of the current step is meant.
PWRET PinPad(const char* name, pgwebsim::PinPadOperation operation, uint16_t index) {
  return Logged(std::string(name) + "(" + std::to_string(index) + ")",
                [&](std::string&) { return Sim().StartPinPad(operation, index); });
}

// `count` works both ways: on entry the capacity of the caller's array, on return the number of
// records placed in it. The caller passes the call text so that the log tells the two entry points
// apart.
PWRET ListOperations(const std::string& call, PW_OperationsEx* operations, int16_t* count) {
  return Logged(call, [&](std::string& given) {
    // A capacity of zero passes on to the simulator here, whereas PW_iExecTransac refuses it.
    if (operations == nullptr || count == nullptr || *count < 0) return PWRET_INVPARAM;
    std::vector<PW_OperationsEx> offered;
    const PWRET result = Sim().Operations(static_cast<std::size_t>(*count), offered);
    // The copy has no bound of its own: it relies on the simulator offering no more than the
    // capacity it was given. It runs whatever the result, so an answer without records sets the
    // count to 0.
    std::copy(offered.begin(), offered.end(), operations);
    *count = static_cast<int16_t>(offered.size());
    given = " " + std::to_string(offered.size());
    return result;
  });
}

}  // namespace

extern "C" {

PWRET PW_iInit(const char* pszWorkingDir) {
  const std::string folder = In(pszWorkingDir);
  return Logged("PW_iInit(" + folder + ")", [&](std::string&) { return Sim().Init(folder); });
}

PWRET PW_iGetResult(PWINFO iInfo, char* pszData, uint32_t ulDataSize) {
  return Logged("PW_iGetResult(" + tef::PwInfoName(iInfo) + ")", [&](std::string& given) {
    // Checked inside the body rather than before Logged, so that the refused call still leaves its
    // line in the log.
    if (pszData == nullptr) return PWRET_INVPARAM;
    std::string value;
    const PWRET result = Sim().GetResult(iInfo, ulDataSize, value);
    // The caller's buffer is written only on PWRET_OK; with another answer it keeps its old
    // content. The size goes to the simulator, which has to refuse a buffer that is too small
    // before Out copies without checking.
    if (result == PWRET_OK) {
      Out(value, pszData);
      given = " = " + (Secret(iInfo) ? "****" : value);
    }
    return result;
  });
}

PWRET PW_iNewTransac(PWOPER bOper) {
  return Logged("PW_iNewTransac(" + tef::PwOperName(bOper) + ")",
                [&](std::string&) { return Sim().NewTransac(bOper); });
}

PWRET PW_iAddParam(PWINFO iParam, const char* pszValue) {
  const std::string value = In(pszValue);
  // The masked text goes into the log line and the real value into the simulator; swapping them
  // would put card data in the log.
  const std::string shown = Secret(iParam) ? "****" : value;
  return Logged("PW_iAddParam(" + tef::PwInfoName(iParam) + ", " + shown + ")",
                [&](std::string&) { return pszValue == nullptr ? PWRET_INVPARAM : Sim().AddParam(iParam, value); });
}

PWRET PW_iExecTransac(PW_GetData* vstParam, int16_t* piNumParam) {
  return Logged("PW_iExecTransac()", [&](std::string& given) {
    // A capacity of at least one record is required, and the test comes before the cast to size_t,
    // which would turn a negative number into a huge one.
    if (vstParam == nullptr || piNumParam == nullptr || *piNumParam <= 0) return PWRET_INVPARAM;
    std::vector<PW_GetData> records;
    const PWRET result = Sim().ExecTransac(static_cast<std::size_t>(*piNumParam), records);
    // The vector stands between the simulator and the caller's array, as in ListOperations, and
    // `*piNumParam` changes from capacity to number of records, 0 when there are none.
    std::copy(records.begin(), records.end(), vstParam);
    *piNumParam = static_cast<int16_t>(records.size());
    for (const PW_GetData& record : records)
      given += " " + tef::PwDatName(record.bTipoDeDado) + ":" + tef::PwInfoName(record.wIdentificador);
    return result;
  });
}

PWRET PW_iConfirmation(PWCNF ulStatus, const char* pszReqNum, const char* pszLocRef, const char* pszExtRef,
                       const char* pszVirtMerch, const char* pszAuthSyst) {
  // The order of the arguments is that of the API: request number, local, external, merchant,
  // network. All five are strings, so the compiler would not notice two of them exchanged.
  const pgwebsim::References references{In(pszReqNum), In(pszLocRef), In(pszExtRef), In(pszVirtMerch), In(pszAuthSyst)};
  return Logged("PW_iConfirmation(" + tef::PwCnfName(ulStatus) + ", " + references.reqNum + ", " + references.locRef +
                    ", " + references.extRef + ", " + references.virtMerch + ", " + references.authSyst + ")",
                [&](std::string&) { return Sim().Confirmation(ulStatus, references); });
}

PWRET PW_iIdleProc(void) {
  return Logged("PW_iIdleProc()", [](std::string&) { return Sim().IdleProc(); });
}

PWRET PW_iGetOperations(PWOPER bOperType, PW_OperationsEx* vstOperations, int16_t* piNumOperations) {
  return ListOperations("PW_iGetOperations(" + std::to_string(bOperType) + ")", vstOperations, piNumOperations);
}

PWRET PW_iPPEventLoop(char* pszDisplay, uint32_t ulDisplaySize) {
  return Logged("PW_iPPEventLoop()", [&](std::string& given) {
    if (pszDisplay == nullptr) return PWRET_INVPARAM;
    std::string display;
    const PWRET result = Sim().EventLoop(ulDisplaySize, display);
    // Only PWRET_DISPLAY brings a text; other answers leave the caller's buffer untouched.
    if (result == PWRET_DISPLAY) {
      Out(display, pszDisplay);
      given = " = " + display;
    }
    return result;
  });
}

PWRET PW_iPPAbort(void) {
  return Logged("PW_iPPAbort()", [](std::string&) { return Sim().Abort(); });
}

// The PIN-pad operations on a data request, one entry point each.
#define PGWEBSIM_PIN_PAD_ENTRY(name, operation) \
  PWRET name(uint16_t uiIndex) { return PinPad(#name, pgwebsim::PinPadOperation::operation, uiIndex); }

// Each line expands to a whole exported function. The macro turns the name into the log text too,
// so PW_iPPGetCard called with 0 is logged as "PW_iPPGetCard(0)".
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPGetCard, kGetCard)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPGetPIN, kGetPin)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPGetData, kGetData)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPGoOnChip, kGoOnChip)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPFinishChip, kFinishChip)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPConfirmData, kConfirmData)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPGenericCMD, kGenericCommand)

PWRET PW_iPPDisplay(const char* pszMsg) {
  const std::string message = In(pszMsg);
  // The message goes no further than the log; the simulator is told only that something was
  // displayed.
  return Logged("PW_iPPDisplay(" + message + ")",
                [&](std::string&) { return pszMsg == nullptr ? PWRET_INVPARAM : Sim().Display(); });
}

PWRET PW_iPPGetUserData(PWDPIN uiMessageId, uint8_t bMinLen, uint8_t bMaxLen, int16_t iToutSec, char* pszData) {
  // The time limit is logged but not handed to the simulator. The answer typed on the PIN pad is
  // left out of the log, since the body adds nothing to the line.
  return Logged("PW_iPPGetUserData(" + tef::PwDpinName(uiMessageId) + ", " + std::to_string(bMinLen) + ", " +
                    std::to_string(bMaxLen) + ", " + std::to_string(iToutSec) + ")",
                [&](std::string&) {
                  if (pszData == nullptr) return PWRET_INVPARAM;
                  std::string answer;
                  const PWRET result = Sim().GetUserData(uiMessageId, bMinLen, bMaxLen, answer);
                  if (result == PWRET_OK) Out(answer, pszData);
                  return result;
                });
}

PWRET PW_iPPWaitEvent(uint32_t* pulEvent) {
  return Logged("PW_iPPWaitEvent()", [&](std::string&) {
    // The event is cleared before the wait, so the caller never reads an old value; a null pointer
    // is accepted and simply skipped.
    if (pulEvent != nullptr) *pulEvent = 0;
    return Sim().WaitEvent();
  });
}

PWRET PW_iPPRemoveCard(void) {
  // Removing the card belongs to no data request, hence no index.
  return Logged("PW_iPPRemoveCard()",
                [](std::string&) { return Sim().StartPinPad(pgwebsim::PinPadOperation::kRemoveCard, std::nullopt); });
}

#ifndef PGWEBSIM_WITHOUT_REQUIRED
PWRET PW_iTransactionInquiry(const char* pszReqNum, char* pszData, uint32_t ulDataSize) {
  const std::string reqNum = In(pszReqNum);
  return Logged("PW_iTransactionInquiry(" + reqNum + ")", [&](std::string& given) {
    if (pszData == nullptr) return PWRET_INVPARAM;
    std::string status;
    const PWRET result = Sim().TransactionInquiry(reqNum, ulDataSize, status);
    if (result == PWRET_OK) {
      Out(status, pszData);
      given = " = " + status;
    }
    return result;
  });
}
#endif

#ifndef PGWEBSIM_WITHOUT_OPTIONAL
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPGetPINBlock, kGetPinBlock)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPDataConfirmation, kDataConfirmation)
PGWEBSIM_PIN_PAD_ENTRY(PW_iPPTestKey, kTestKey)
PWRET PW_iWaitConfirmation(void) {
  return Logged("PW_iWaitConfirmation()", [](std::string&) { return Sim().WaitConfirmation(); });
}
PWRET PW_iGetOperationsEx(PWOPER bOperType, PW_OperationsEx* vstOperations, int16_t iEntrySize,
                          int16_t* piNumOperations) {
  const std::string call = "PW_iGetOperationsEx(" + std::to_string(bOperType) + ")";
  // The caller states the size of its records. ListOperations copies whole PW_OperationsEx
  // elements, so a caller built with another layout would find them at the wrong places; it is
  // refused, and the refusal logged, before anything is written.
  if (iEntrySize != static_cast<int16_t>(sizeof(PW_OperationsEx)))
    return Logged(call, [](std::string&) { return PWRET_INVPARAM; });
  return ListOperations(call, vstOperations, piNumOperations);
}
#endif

}  // extern "C"
