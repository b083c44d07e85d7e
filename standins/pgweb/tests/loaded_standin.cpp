/*
 * Loads a private copy of a shared library and drives it through entry points looked up by name at
 * every call, so a missing one surfaces as an exception when it is first used. Init, Add, Result
 * and EventLoop convert between the tests' UTF-8 and the library's Windows-1252. Begin opens a
 * transaction, Exec advances it, Result reads what it left, and ConfirmLast feeds those results
 * back to settle it.
 */
#include "standins/pgweb/tests/loaded_standin.h"

#include <dlfcn.h>

#include <filesystem>

#include "tef/pgweb_codes.h"
#include "util/cp1252.h"

namespace pgwebsim_test {

LoadedStandin::LoadedStandin(const std::string& libraryFile, const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::string copy = folder + "/libPGWebLib.so";
  std::filesystem::copy_file(libraryFile, copy, std::filesystem::copy_options::overwrite_existing);
  // RTLD_NOW makes unresolved symbols fail here and not in a later call; RTLD_LOCAL keeps one
  // copy's names from serving another library. Objects alive together need different folders,
  // since dlopen of a file already loaded returns the existing instance with its state.
  handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  // A throw from the constructor skips the destructor, so dlclose is not reached with a null
  // handle.
  if (handle_ == nullptr) throw std::runtime_error(dlerror());
}

LoadedStandin::~LoadedStandin() { dlclose(handle_); }

bool LoadedStandin::Exports(const char* name) const { return dlsym(handle_, name) != nullptr; }

void* LoadedStandin::Symbol(const char* name) const {
  void* symbol = dlsym(handle_, name);
  if (symbol == nullptr) throw std::runtime_error(std::string("entry point missing: ") + name);
  return symbol;
}

PWRET LoadedStandin::Init(const std::string& workDir) const {
  return PGWEB_ENTRY(*this, PW_iInit)(util::Utf8ToCp1252(workDir).c_str());
}

// Stops at the first refusal and returns its code; a refused item leaves the transaction open.
PWRET LoadedStandin::Begin(PWOPER operation, const std::vector<std::pair<PWINFO, std::string>>& items) const {
  if (const PWRET opened = PGWEB_ENTRY(*this, PW_iNewTransac)(operation); opened != PWRET_OK) return opened;
  std::vector<std::pair<PWINFO, std::string>> all = {
      {PWINFO_AUTNAME, "PDV"}, {PWINFO_AUTVER, "1.0"}, {PWINFO_AUTDEV, "LOJA"}, {PWINFO_AUTCAP, "396"}};
  all.insert(all.end(), items.begin(), items.end());
  for (const auto& [info, value] : all) {
    if (const PWRET added = Add(info, value); added != PWRET_OK) return added;
  }
  return PWRET_OK;
}

PWRET LoadedStandin::Add(PWINFO info, const std::string& value) const {
  return PGWEB_ENTRY(*this, PW_iAddParam)(info, util::Utf8ToCp1252(value).c_str());
}

PWRET LoadedStandin::Exec(std::vector<PW_GetData>& records) const {
  records.assign(PGWEB_GETDATA_COUNT, PW_GetData{});
  // Goes in as the room available and comes back as the number of records, to which the vector is
  // then cut.
  int16_t count = PGWEB_GETDATA_COUNT;
  const PWRET result = PGWEB_ENTRY(*this, PW_iExecTransac)(records.data(), &count);
  records.resize(static_cast<std::size_t>(count));
  return result;
}

std::string LoadedStandin::Result(PWINFO info) const {
  std::vector<char> buffer(PGWEB_RESULT_BUFFER_SIZE);
  const PWRET result = PGWEB_ENTRY(*this, PW_iGetResult)(info, buffer.data(), static_cast<uint32_t>(buffer.size()));
  return result == PWRET_OK ? util::Cp1252ToUtf8(buffer.data()) : tef::PwRetName(result);
}

PWRET LoadedStandin::EventLoop(std::string& display) const {
  // Zeroed, so a step that writes no text yields an empty display.
  char buffer[PGWEB_DISPLAY_BUFFER_SIZE] = {};
  const PWRET result = PGWEB_ENTRY(*this, PW_iPPEventLoop)(buffer, sizeof buffer);
  display = util::Cp1252ToUtf8(buffer);
  return result;
}

PWRET LoadedStandin::Confirm(PWCNF status, const std::string& reqNum, const std::string& locRef,
                             const std::string& extRef, const std::string& virtMerch,
                             const std::string& authSyst) const {
  return PGWEB_ENTRY(*this, PW_iConfirmation)(status, reqNum.c_str(), locRef.c_str(), extRef.c_str(), virtMerch.c_str(),
                                              authSyst.c_str());
}

PWRET LoadedStandin::ConfirmLast(PWCNF status) const {
  return Confirm(status, Result(PWINFO_REQNUM), Result(PWINFO_AUTLOCREF), Result(PWINFO_AUTEXTREF),
                 Result(PWINFO_VIRTMERCH), Result(PWINFO_AUTHSYST));
}

std::string LoadedStandin::Inquiry(const std::string& reqNum) const {
  char buffer[64] = {};
  const PWRET result = PGWEB_ENTRY(*this, PW_iTransactionInquiry)(reqNum.c_str(), buffer, sizeof buffer);
  return result == PWRET_OK ? std::string(buffer) : tef::PwRetName(result);
}

}  // namespace pgwebsim_test
