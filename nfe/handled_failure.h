#pragma once
// A failure that was already offered to the host's log handler and marked handled there.
// The operation still cannot go on (a batch that is too large, an event that could not be
// signed): it stops, and the component's operation that started it reports false.
#include "nfe/nfe_exception.h"

namespace nfe {

class HandledFailure : public EZOViNFeException {
 public:
  using EZOViNFeException::EZOViNFeException;
};

}  // namespace nfe
