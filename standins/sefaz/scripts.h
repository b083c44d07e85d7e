#pragma once
// What a test or a scenario file tells the stand-in to do instead of answering as usual:
// deny documents, fail at the transport, answer out of service, answer a synchronous
// batch through a receipt, or alter the answer it gives (a test only). A script applies to one service or to all, to
// one access key or to any request, for a number of requests or until cleared.
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/sefaz/answer_edits.h"

namespace sefaz_standin {

enum class Scripted {
  Deny,          // documents get the protocol status `cStat` (110, 301 or 302): use denied
  OutOfService,  // the service answers `cStat` (108 or 109) and does nothing
  TimeOut,       // the request is handled, then the answer waits `delay`
  Drop,          // the request is handled, then the connection closes without an answer
  Fault,         // HTTP 500 with a SOAP Fault; nothing is handled
  Empty,         // an empty nfeResultMsg; nothing is handled
  Malformed,     // an answer that is not XML; nothing is handled
  ByReceipt,     // a synchronous batch is answered 103 with a receipt
  Forge,         // the request is handled, then its answer is altered by `edits`
};

struct Script {
  Scripted what = Scripted::Fault;
  int cStat = 0;
  std::chrono::milliseconds delay{0};
  std::string service;            // e.g. "NfeAutorizacao"; empty: every service
  std::string key;                // an access key; empty: every request
  int times = 0;                  // how many requests it serves; 0: until cleared
  std::vector<AnswerEdit> edits;  // Forge: the changes, in order
};

// The scripts in the order given; the first that matches serves. Safe across threads.
class ScriptBook {
 public:
  void Add(Script script);
  void Clear();

  // The transport or service script for a request of `service` about `keys` (the
  // access keys the message names); counts one use.
  std::optional<Script> TakeForRequest(std::string_view service, const std::vector<std::string>& keys);
  // The denial status for a document of `key` sent to `service`; counts one use.
  std::optional<int> TakeDenial(std::string_view service, std::string_view key);

 private:
  template <typename Matches>
  std::optional<Script> Take(Matches matches);

  std::mutex mutex_;
  std::vector<Script> scripts_;
};

}  // namespace sefaz_standin
