#pragma once
// Error type of the NF-e component, its settings, document list and reports.
#include "dfe/base/dfe_exception.h"

class EZOViNFeException : public EZOViDFeException {
 public:
  using EZOViDFeException::EZOViDFeException;
};
