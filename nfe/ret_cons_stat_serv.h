#pragma once
// Reader of the answer to a service-status query (retConsStatServ + group suffix).
#include <string>

#include "nfe/answer_reading.h"
#include "util/datetime.h"

namespace nfe {

class TRetConsStatServ : public SefazAnswer {
 public:
  explicit TRetConsStatServ(std::string AtagGrupoMsg) : tagGrupoMsg_(std::move(AtagGrupoMsg)) {}

  // Reads the answer from Leitor. Never raises: false when the root is absent (every field
  // untouched) or a field could not be read (the fields read before it keep their values).
  // A missing date reads as the empty date.
  bool LerXml();

  util::DateTime dhRecbto;
  int tMed = 0;              // mean answer time in seconds
  util::DateTime dhRetorno;  // when the service is expected back
  std::string xObs;

 private:
  std::string tagGrupoMsg_;
};

}  // namespace nfe
