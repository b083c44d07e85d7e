#pragma once
// One answer of a scale model and the reading it gives, with the weight positions the model
// is given (the generic model and Libratek read at them).
#include <string>

#include "devices/scale/scale_types.h"

namespace devices::testing {

struct Frame {
  const char* name;
  TZOViBALModelo modelo;
  std::string resposta;
  double peso;
  int posIni = 0;
  int posFim = 0;
};

}  // namespace devices::testing
