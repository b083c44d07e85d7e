/*
 * Keeps the ordered list of scripts and hands out the first that matches a request or a document.
 * Both public lookups go through Take, which finds, copies and counts down under one lock, so two
 * threads cannot share a last use.
 */
#include "standins/sefaz/scripts.h"

#include <algorithm>

#include "standins/sefaz/service_table.h"

namespace sefaz_standin {

void ScriptBook::Add(Script script) {
  std::lock_guard lock(mutex_);
  scripts_.push_back(std::move(script));
}

void ScriptBook::Clear() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

template <typename Matches>
std::optional<Script> ScriptBook::Take(Matches matches) {
  std::lock_guard lock(mutex_);
  const auto found = std::find_if(scripts_.begin(), scripts_.end(), matches);
  if (found == scripts_.end()) return std::nullopt;
  // Copied before the erase. With times 2 the first use leaves 1 and the second removes the
  // script; times 0 skips the countdown.
  Script script = *found;
  if (found->times > 0 && --found->times == 0) scripts_.erase(found);
  return script;
}

std::optional<Script> ScriptBook::TakeForRequest(std::string_view service, const std::vector<std::string>& keys) {
  return Take([&](const Script& script) {
    // Denials are left for TakeDenial, so a request does not use one up.
    if (script.what == Scripted::Deny) return false;
    if (script.what == Scripted::ByReceipt && service != service::kAuthorisation) return false;
    if (!script.service.empty() && script.service != service) return false;
    return script.key.empty() || std::find(keys.begin(), keys.end(), script.key) != keys.end();
  });
}

std::optional<int> ScriptBook::TakeDenial(std::string_view service, std::string_view key) {
  const auto script = Take([&](const Script& candidate) {
    return candidate.what == Scripted::Deny && (candidate.service.empty() || candidate.service == service) &&
           (candidate.key.empty() || candidate.key == key);
  });
  return script ? std::optional<int>(script->cStat) : std::nullopt;
}

}  // namespace sefaz_standin
