#pragma once
// Error type of the fiscal-document chain (document model, security, SEFAZ services).
#include <stdexcept>
#include <string>

class EZOViDFeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
