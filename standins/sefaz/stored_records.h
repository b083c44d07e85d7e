#pragma once
// What the stand-in keeps: the documents it authorised or denied (as nfeProc), the
// events it registered (as procEventoNFe) and the number ranges it voided (as
// procInutNFe). Each record is rebuilt from its XML, so what is kept in memory and what
// is read back from the data folder are the same thing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/sefaz_time.h"

namespace sefaz_standin {

struct RegisteredEvent {
  EventFacts facts;  // the event as sent
  int cStat = 0;     // 135, 136 or 155
  std::string xEvento;
  std::string nProt;
  std::string dhRegEvento;
  std::string xml;  // procEventoNFe
  std::int64_t nsu = 0;
};

struct IssuedDocument {
  DocumentFacts facts;  // the document as sent
  int cStat = 0;        // protocol status: 100, 150 authorised; 110, 301, 302 denied
  std::string nProt;
  std::string digVal;
  std::string dhRecbto;
  EpochSeconds receivedAt = 0;
  std::string nRec;     // receipt of the batch that brought it
  std::string protNFe;  // the protocol element
  std::string xml;      // nfeProc
  std::int64_t nsu = 0;
  std::vector<RegisteredEvent> events;

  const std::string& Key() const { return facts.key; }
  bool Authorised() const { return cStat == 100 || cStat == 150; }
  const RegisteredEvent* Cancellation() const;
};

struct Voiding {
  NumberRange range;
  std::string nProt;
  std::string dhRecbto;
  std::string xml;  // procInutNFe
  std::int64_t nsu = 0;
};

// nullopt when the text is not a record of that kind.
std::optional<IssuedDocument> DocumentFromProc(std::string_view nfeProc);
std::optional<RegisteredEvent> EventFromProc(std::string_view procEventoNFe);
std::optional<Voiding> VoidingFromProc(std::string_view procInutNFe);

}  // namespace sefaz_standin
