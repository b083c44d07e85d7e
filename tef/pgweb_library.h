#pragma once
// The PayGo Web client library loaded at run time: the file opened with dlopen and its 27
// entry points looked up by name. Every required entry point must be there; an optional one
// may be missing and stays null. The library is closed with the object.
#include <functional>
#include <stdexcept>
#include <string>

#include "tef/pgweb_api.h"

namespace tef {

// Each entry point as X(name, required), in the order they are bound.
#define TEF_PGWEB_ENTRY_POINTS(X)  \
  X(PW_iInit, true)                \
  X(PW_iGetResult, true)           \
  X(PW_iNewTransac, true)          \
  X(PW_iAddParam, true)            \
  X(PW_iExecTransac, true)         \
  X(PW_iConfirmation, true)        \
  X(PW_iIdleProc, true)            \
  X(PW_iGetOperations, true)       \
  X(PW_iPPEventLoop, true)         \
  X(PW_iPPAbort, true)             \
  X(PW_iPPGetCard, true)           \
  X(PW_iPPGetPIN, true)            \
  X(PW_iPPGetData, true)           \
  X(PW_iPPGoOnChip, true)          \
  X(PW_iPPFinishChip, true)        \
  X(PW_iPPConfirmData, true)       \
  X(PW_iPPGenericCMD, true)        \
  X(PW_iPPDisplay, true)           \
  X(PW_iPPGetUserData, true)       \
  X(PW_iPPWaitEvent, true)         \
  X(PW_iPPRemoveCard, true)        \
  X(PW_iTransactionInquiry, true)  \
  X(PW_iPPGetPINBlock, false)      \
  X(PW_iPPDataConfirmation, false) \
  X(PW_iPPTestKey, false)          \
  X(PW_iWaitConfirmation, false)   \
  X(PW_iGetOperationsEx, false)

struct PGWebEntryPoints {
#define TEF_PGWEB_ENTRY_POINTER(name, required) decltype(&::name) name = nullptr;
  TEF_PGWEB_ENTRY_POINTS(TEF_PGWEB_ENTRY_POINTER)
#undef TEF_PGWEB_ENTRY_POINTER
};

// The library's file: "libPGWebLib.so" in `folder`, or the bare name (the system's search
// path) when the folder is empty.
std::string PGWebLibraryFile(const std::string& folder);

class PGWebLibrary {
 public:
  using Log = std::function<void(const std::string&)>;

  // Opens `file` and binds the entry points, logging each name. A required entry point that
  // cannot be found (the first one when the file itself cannot be opened) throws
  // std::runtime_error "Erro ao carregar a função: %s de: %s".
  PGWebLibrary(const std::string& file, const Log& log);
  ~PGWebLibrary();
  PGWebLibrary(const PGWebLibrary&) = delete;
  PGWebLibrary& operator=(const PGWebLibrary&) = delete;

  const PGWebEntryPoints& Entries() const { return entries_; }

 private:
  void* handle_ = nullptr;
  PGWebEntryPoints entries_;
};

}  // namespace tef
