#pragma once
// Reader of the answer to a batch submission (retEnviNFe): status and receipt number.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/leitor.h"
#include "util/datetime.h"

namespace nfe {

struct TInfREC {
  std::string nRec;  // receipt number
  util::DateTime dhRecbto;
  int tMed = 0;  // mean processing time in seconds
};

class TretEnvNFe {
 public:
  // Reads retEnviNFe from Leitor. Never raises: false when the root is absent (every field
  // untouched) or a field could not be read (the fields read before it keep their values).
  // A protNFe of a synchronous answer is not read here.
  bool LerXml();

  pcn::TLeitor Leitor;
  std::string versao;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TInfREC infRec;
};

}  // namespace nfe
