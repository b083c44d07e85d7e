#pragma once
// The operator every written row names: the one accepted at login. Other forms may
// point it at another operator later (the company configuration form does).
#include <string>

struct CurrentOperator {
  int ven_id = 0;
  std::string login;
};
