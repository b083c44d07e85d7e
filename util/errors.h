#pragma once
#include <stdexcept>

namespace util {

// A text that should hold a number, date or other typed value does not.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace util
