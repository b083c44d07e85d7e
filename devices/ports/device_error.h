#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace devices {

// A port that cannot be opened, written or read, or a setting out of range.
class DeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The type name of an exception as the trace writes it before the message
// ("devices::DeviceError").
std::string ExceptionClassName(const std::exception& error);

}  // namespace devices
