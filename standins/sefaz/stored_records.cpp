/*
 * Rebuilds records from their stored XML. Each parser checks the root name and the presence of the
 * request and answer parts, then takes the facts from what was sent and the status, protocol and
 * times from the answer. The original text is kept unchanged beside the fields.
 */
#include "standins/sefaz/stored_records.h"

#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/xml_tree.h"

namespace sefaz_standin {
namespace {

// Gives null both for text that did not parse and for another kind of record.
const xmlNode* RootNamed(const xml::DocPtr& doc, std::string_view name) {
  const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  return xml::IsElement(root, name) ? root : nullptr;
}

}  // namespace

// The first matching event wins. The pointer goes into `events`, so adding an event may invalidate
// it.
const RegisteredEvent* IssuedDocument::Cancellation() const {
  for (const RegisteredEvent& event : events)
    if (event.facts.tpEvento == "110111") return &event;
  return nullptr;
}

// Leaves nRec, nsu and events at their defaults, since they are not read from the nfeProc.
std::optional<IssuedDocument> DocumentFromProc(std::string_view nfeProc) {
  const xml::DocPtr doc = xml::Parse(nfeProc);
  const xmlNode* root = RootNamed(doc, "nfeProc");
  const xmlNode* nfe = xml::Child(root, "NFe");
  const xmlNode* protNFe = xml::Child(root, "protNFe");
  if (!nfe || !protNFe) return std::nullopt;
  const xmlNode* infProt = xml::Child(protNFe, "infProt");
  IssuedDocument document;
  document.facts = ReadDocumentFacts(nfe);
  document.cStat = IntegerOf(xml::TextAt(infProt, "cStat"));
  document.nProt = xml::TextAt(infProt, "nProt");
  document.digVal = xml::TextAt(infProt, "digVal");
  document.dhRecbto = xml::TextAt(infProt, "dhRecbto");
  // A time that does not parse becomes 0, and the document is still accepted.
  document.receivedAt = ParseDateTime(document.dhRecbto).value_or(0);
  document.protNFe = xml::Dump(protNFe);
  document.xml = std::string(nfeProc);
  return document;
}

// An event without its answer is no record, since the status and protocol come from there. nsu is
// not set here.
std::optional<RegisteredEvent> EventFromProc(std::string_view procEventoNFe) {
  const xml::DocPtr doc = xml::Parse(procEventoNFe);
  const xmlNode* root = RootNamed(doc, "procEventoNFe");
  const xmlNode* evento = xml::Child(root, "evento");
  const xmlNode* answer = xml::Find(root, "retEvento/infEvento");
  if (!evento || !answer) return std::nullopt;
  RegisteredEvent event;
  event.facts = ReadEventFacts(evento);
  event.cStat = IntegerOf(xml::TextAt(answer, "cStat"));
  event.xEvento = xml::TextAt(answer, "xEvento");
  event.nProt = xml::TextAt(answer, "nProt");
  event.dhRegEvento = xml::TextAt(answer, "dhRegEvento");
  event.xml = std::string(procEventoNFe);
  return event;
}

std::optional<Voiding> VoidingFromProc(std::string_view procInutNFe) {
  const xml::DocPtr doc = xml::Parse(procInutNFe);
  const xmlNode* root = RootNamed(doc, "ProcInutNFe");
  // Request and answer both hold an infInut, so the full paths are needed to tell them apart: the
  // range comes from the first, the protocol and time from the second.
  const xmlNode* request = xml::Find(root, "inutNFe/infInut");
  const xmlNode* answer = xml::Find(root, "retInutNFe/infInut");
  if (!request || !answer) return std::nullopt;
  Voiding voiding;
  voiding.range = ReadNumberRange(request);
  voiding.nProt = xml::TextAt(answer, "nProt");
  voiding.dhRecbto = xml::TextAt(answer, "dhRecbto");
  voiding.xml = std::string(procInutNFe);
  return voiding;
}

}  // namespace sefaz_standin
