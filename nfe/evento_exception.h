#pragma once
// The error of the event messages: a type without a request file name.
#include <stdexcept>

namespace nfe {

class EventoException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace nfe
