#pragma once
#include <optional>
#include <string>

namespace testsupport {

// Pins the process time zone (TZ + tzset) for the object's lifetime and puts back the
// previous setting afterwards, so that tests never depend on the machine's zone.
class PinnedTimeZone {
 public:
  explicit PinnedTimeZone(const std::string& zone);
  ~PinnedTimeZone();
  PinnedTimeZone(const PinnedTimeZone&) = delete;
  PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace testsupport
