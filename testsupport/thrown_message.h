#pragma once
// The message an action fails with, for tests that compare error texts.
#include <functional>
#include <string>

namespace testsupport {

// What the `Error` thrown by `action` says, or `whenNothing` when the action ends normally.
// Exceptions of other types pass through.
template <class Error>
std::string ThrownMessage(const std::function<void()>& action, const std::string& whenNothing) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return whenNothing;
}

}  // namespace testsupport
