#pragma once
// The fields most answers of the tax service open with, as a client keeps them after the
// call (the answer reader itself is made afresh for each call).
#include <string>

#include "dfe/layout/codes_identification.h"
#include "nfe/answer_reading.h"

namespace nfe {

struct AnswerHeader {
  std::string versao;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;

  void Take(const SefazAnswer& resposta) {
    versao = resposta.versao;
    tpAmb = resposta.tpAmb;
    verAplic = resposta.verAplic;
    cStat = resposta.cStat;
    xMotivo = resposta.xMotivo;
    cUF = resposta.cUF;
  }
};

}  // namespace nfe
