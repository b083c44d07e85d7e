/*
 * Sets TZ, keeping the old value for the destructor; tzset makes the C library take up each
 * change.
 */
#include "testsupport/pinned_time_zone.h"

#include <cstdlib>
#include <ctime>

namespace testsupport {

PinnedTimeZone::PinnedTimeZone(const std::string& zone) {
  if (const char* previous = std::getenv("TZ")) previous_ = previous;
  setenv("TZ", zone.c_str(), 1);
  tzset();
}

PinnedTimeZone::~PinnedTimeZone() {
  if (previous_) {
    setenv("TZ", previous_->c_str(), 1);
  } else {
    // An empty TZ is not the same as none, so absence is restored as absence.
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace testsupport
