#pragma once
// The stand-in client library as the checkout meets it: loaded with dlopen and reached
// through the interface header. Each object loads a private copy of the library file, so
// its memory starts afresh even where an unloaded library's memory would survive.
#include <stdexcept>
#include <string>
#include <vector>

#include "tef/pgweb_api.h"

namespace pgwebsim_test {

class LoadedStandin {
 public:
  // Copies `libraryFile` into `folder` and loads the copy.
  LoadedStandin(const std::string& libraryFile, const std::string& folder);
  ~LoadedStandin();
  LoadedStandin(const LoadedStandin&) = delete;
  LoadedStandin& operator=(const LoadedStandin&) = delete;

  bool Exports(const char* name) const;
  void* Symbol(const char* name) const;  // throws when missing

  // Common calls, through the exported entry points.
  PWRET Init(const std::string& workDir) const;
  // Opens a transaction with the items every transaction needs, plus `items`.
  PWRET Begin(PWOPER operation, const std::vector<std::pair<PWINFO, std::string>>& items = {}) const;
  PWRET Add(PWINFO info, const std::string& value) const;
  PWRET Exec(std::vector<PW_GetData>& records) const;
  // The item's text, or its PWRET name when the library gives none.
  std::string Result(PWINFO info) const;
  PWRET EventLoop(std::string& display) const;
  PWRET Confirm(PWCNF status, const std::string& reqNum, const std::string& locRef, const std::string& extRef,
                const std::string& virtMerch, const std::string& authSyst) const;
  // Confirms (or undoes) the transaction the last results name.
  PWRET ConfirmLast(PWCNF status) const;
  std::string Inquiry(const std::string& reqNum) const;

 private:
  void* handle_ = nullptr;
};

// The entry point `name` of the loaded library, with its declared type.
#define PGWEB_ENTRY(standin, name) reinterpret_cast<decltype(&::name)>((standin).Symbol(#name))

}  // namespace pgwebsim_test
