#pragma once
// Reader of the answer to a voiding of unused numbers (retInutNFe), also of a stored
// voiding: the signed request (inutNFe) followed by its answer.
#include <string>

#include "nfe/answer_reading.h"
#include "util/datetime.h"

namespace nfe {

// The state whose issuers may void numbers under their CPF.
inline constexpr int kUFInutilizacaoComCPF = 51;

// The issuer's document of the current group of a voiding: its CNPJ, or in state 51 its
// CPF when the CNPJ is blank.
std::string ReadIssuerDocument(pcn::TLeitor& leitor, int cUF);

class TRetInutNFe : public SefazAnswer {
 public:
  // Reads retInutNFe, or the request's infInut when the text has no answer. Id comes from
  // the request (inutNFe) and xJust from the first infInut of the text, so both are read
  // only from a stored voiding. In state 51 CNPJ holds the CPF when the CNPJ is blank.
  // Never raises: false when the text holds neither group (every field untouched) or a
  // field could not be read (the fields read before it keep their values).
  bool LerXml();

  std::string Id;
  std::string xJust;
  int ano = 0;  // two digits, as written
  std::string CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  util::DateTime dhRecbto;
  std::string nProt;
};

}  // namespace nfe
