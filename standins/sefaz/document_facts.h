#pragma once
// What the services read from an NF-e/NFC-e document (the NFe element of a batch or of a
// stored nfeProc), from an event and from a voiding, and the access-key check SEFAZ makes.
#include <string>
#include <string_view>
#include <vector>

#include "standins/sefaz/number_fields.h"
#include "standins/sefaz/xml_tree.h"

namespace sefaz_standin {

struct DocumentFacts {
  std::string id;   // infNFe Id, "NFe" + key
  std::string key;  // the Id without "NFe"
  int cUF = 0;
  int model = 0;
  int serie = 0;
  int nNF = 0;
  int tpAmb = 0;
  std::string issuer;  // CNPJ or CPF of emit
  std::string issuerName;
  std::string issuerIe;
  std::string dhEmi;
  std::string tpNF;
  std::string vNF;
  std::string qrCode;                   // infNFeSupl/qrCode; empty when absent
  std::vector<std::string> interested;  // dest and autXML CNPJ/CPF
  // The key the ide fields compose (cUF, AAMM of dhEmi, issuer, model, series, number,
  // emission type, numeric code, check digit).
  std::string composedKey;
};

// `nfe` is an NFe element.
DocumentFacts ReadDocumentFacts(const xmlNode* nfe);

// 0 when the key is 44 digits whose last is the check digit of the others (modulo 11,
// computed here as SEFAZ computes it); 236 otherwise.
int CheckKeyDigit(std::string_view key);

struct EventFacts {
  std::string id;  // infEvento Id
  int cOrgao = 0;
  int tpAmb = 0;
  std::string author;  // CNPJ or CPF
  std::string key;     // chNFe
  std::string dhEvento;
  std::string tpEvento;
  int nSeqEvento = 0;
  std::string nProt;  // detEvento/nProt (cancellation)
};

// `evento` is an evento element.
EventFacts ReadEventFacts(const xmlNode* evento);

// The numbers a voiding names.
struct NumberRange {
  std::string cnpj;
  int year = 0;  // two digits
  int model = 0;
  int serie = 0;
  int first = 0;
  int last = 0;

  bool SameSeries(const NumberRange& other) const;
};

// `infInut` is the infInut element of a voiding request.
NumberRange ReadNumberRange(const xmlNode* infInut);

}  // namespace sefaz_standin
