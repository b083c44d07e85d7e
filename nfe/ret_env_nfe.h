#pragma once
// Reader of the answer to a batch submission (retEnviNFe): status and receipt number.
#include <string>

#include "nfe/answer_reading.h"
#include "util/datetime.h"

namespace nfe {

struct TInfREC {
  std::string nRec;  // receipt number
  util::DateTime dhRecbto;
  int tMed = 0;  // mean processing time in seconds
};

class TretEnvNFe : public SefazAnswer {
 public:
  // Reads retEnviNFe from Leitor. Never raises: false when the root is absent (every field
  // untouched) or a field could not be read (the fields read before it keep their values).
  // A protNFe of a synchronous answer is not read here.
  bool LerXml();

  TInfREC infRec;
};

}  // namespace nfe
