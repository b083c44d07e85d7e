// NFeDistribuicaoDFe: distDFeInt -> retDistDFeInt. The documents the stand-in recorded are
// handed to the parties they name (recipient and autXML): by last NSU (summaries resNFe
// and resEvento, up to 50), by one NSU, or by access key (the whole nfeProc), each
// compressed with gzip in a docZip. 138 when something is found, 137 when not.
#include <algorithm>

#include "standins/sefaz/byte_text.h"
#include "standins/sefaz/certificate_identity.h"
#include "standins/sefaz/gzip.h"
#include "standins/sefaz/service_handler.h"

namespace sefaz_standin {
namespace {

// Counts the documents handed over, not the entries read: entries that concern other parties are
// skipped without using up the limit.
constexpr std::size_t kMaxDocuments = 50;
// NSU 7 is written 000000000000007, in docZip as in ultNSU and maxNSU.
constexpr std::size_t kNsuDigits = 15;

// The length alone picks the tag: 11 characters give CPF, any other length, an empty text
// included, gives CNPJ.
std::string Party(const std::string& document) {
  return xml::Element(document.size() == 11 ? "CPF" : "CNPJ", document);
}

bool Concerns(const IssuedDocument& document, const std::string& party) {
  return std::find(document.facts.interested.begin(), document.facts.interested.end(), party) !=
         document.facts.interested.end();
}

// Cancellation is asked first, so a cancelled document is 3 whatever Authorised() says; the others
// are 1 when authorised and 2 when not.
std::string Situation(const IssuedDocument& document) {
  if (document.Cancellation()) return "3";
  return document.Authorised() ? "1" : "2";
}

// A null entry.event marks the entry as the document itself. entry.document is read for both
// kinds, here and in Handle, so it must be set on an event's entry too.
std::string Summary(const DistributionEntry& entry) {
  const IssuedDocument& document = *entry.document;
  if (!entry.event) {
    const DocumentFacts& facts = document.facts;
    return ServiceContext::Open("resNFe", "1.01") + xml::Element("chNFe", facts.key) + Party(facts.issuer) +
           xml::Element("xNome", facts.issuerName) + xml::Element("IE", facts.issuerIe) +
           xml::Element("dhEmi", facts.dhEmi) + xml::Element("tpNF", facts.tpNF) + xml::Element("vNF", facts.vNF) +
           xml::Element("digVal", document.digVal) + xml::Element("dhRecbto", document.dhRecbto) +
           xml::Element("nProt", document.nProt) + xml::Element("cSitNFe", Situation(document)) + "</resNFe>";
  }
  const RegisteredEvent& event = *entry.event;
  const EventFacts& facts = event.facts;
  return ServiceContext::Open("resEvento", "1.01") + xml::Element("cOrgao", ZeroPadded(facts.cOrgao, 2)) +
         Party(facts.author) + xml::Element("chNFe", facts.key) + xml::Element("dhEvento", facts.dhEvento) +
         xml::Element("tpEvento", facts.tpEvento) + xml::Element("nSeqEvento", std::to_string(facts.nSeqEvento)) +
         xml::Element("xEvento", event.xEvento) + xml::Element("dhRecbto", event.dhRegEvento) +
         xml::Element("nProt", event.nProt) + "</resEvento>";
}

// Compression comes first and Base64 second, because gzip's raw bytes cannot stand in XML text.
std::string DocZip(std::int64_t nsu, std::string_view schema, const std::string& xml) {
  return "<docZip NSU=\"" + ZeroPadded(nsu, kNsuDigits) + "\" schema=\"" + std::string(schema) + "\">" +
         EncodeBase64(GzipCompress(xml)) + "</docZip>";
}

class DistributionService : public ServiceHandler {
 public:
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    // No entry was read, so ultNSU is the newest NSU, the same number that Build gives as maxNSU.
    const std::string last = ZeroPadded(context.state.LastNsu(), kNsuDigits);
    return {Build(context, exchange, cStat, last, {}), std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const xmlNode* root = exchange.Root();
    const std::string cnpj = xml::TextAt(root, "CNPJ");
    const std::string party = cnpj.empty() ? xml::TextAt(root, "CPF") : cnpj;
    if (IntegerOf(xml::TextAt(root, "tpAmb")) != context.options.tpAmb) return Refuse(context, exchange, 252);
    // Only the bases are compared, so the CNPJ asked for and the certificate's need not be equal
    // in full.
    if (!cnpj.empty() && CnpjBase(cnpj) != CnpjBase(exchange.transmitterCnpj)) return Refuse(context, exchange, 593);
    std::string documents;
    // Remains the answer's ultNSU when the query is by key or the loop hands over nothing: the
    // caller is then told it has reached the newest NSU.
    std::int64_t last = context.state.LastNsu();
    if (const xmlNode* byKey = xml::Child(root, "consChNFe")) {
      const IssuedDocument* document = context.state.Document(xml::TextAt(byKey, "chNFe"));
      // An unknown key and a document that does not name the party both leave the text empty, so
      // both are answered 137.
      if (document && Concerns(*document, party)) documents = DocZip(document->nsu, "procNFe_v4.00.xsd", document->xml);
    } else {
      const bool single = xml::Child(root, "consNSU") != nullptr;
      const std::int64_t wanted = std::stoll(xml::TextAt(root, single ? "consNSU/NSU" : "distNSU/ultNSU"));
      // A number equal to the newest NSU passes; only one beyond it is refused.
      if (wanted > context.state.LastNsu()) return Refuse(context, exchange, 589);
      std::size_t count = 0;
      // The entries start after the number given, so one NSU is asked for as its predecessor: for
      // consNSU 7 the list starts after 6, while distNSU 7 starts after 7.
      for (const DistributionEntry& entry : context.state.EntriesAfter(single ? wanted - 1 : wanted)) {
        // The limit is tested before the next entry is looked at, so the loop ends with exactly 50
        // documents at most. For a single NSU, the first entry with another number ends it: if 7
        // is missing and 8 comes first, nothing is handed over.
        if (count == kMaxDocuments || (single && entry.nsu != wanted)) break;
        // An event is given to the parties of the document it belongs to; it has no list of its
        // own here.
        if (!Concerns(*entry.document, party)) continue;
        documents += DocZip(entry.nsu, entry.event ? "resEvento_v1.01.xsd" : "resNFe_v1.01.xsd", Summary(entry));
        // Moves only on entries handed over. When the limit stops the loop, ultNSU is the fiftieth
        // document's NSU, and a caller that sends it back resumes just after it.
        last = entry.nsu;
        ++count;
      }
    }
    const int cStat = documents.empty() ? 137 : 138;
    return {Build(context, exchange, cStat, ZeroPadded(last, kNsuDigits),
                  documents.empty() ? "" : "<loteDistDFeInt>" + documents + "</loteDistDFeInt>"),
            std::to_string(cStat)};
  }

 protected:
  std::string_view LayoutSchema() const override { return "distDFeInt_v1.01.xsd"; }

 private:
  static std::string Build(const ServiceContext& context, const Exchange& exchange, int cStat,
                           const std::string& ultNSU, const std::string& lot) {
    // The lot is finished XML and is appended as it is; refusals pass it empty. maxNSU is read
    // from the state here, so it may be above ultNSU when the limit cut the answer short.
    return ServiceContext::Open("retDistDFeInt", "1.01") + context.TpAmb() + context.VerAplic() +
           ServiceContext::Status(cStat) + xml::Element("dhResp", context.Moment(exchange.now)) +
           xml::Element("ultNSU", ultNSU) + xml::Element("maxNSU", ZeroPadded(context.state.LastNsu(), kNsuDigits)) +
           lot + "</retDistDFeInt>";
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeDistributionService() { return std::make_unique<DistributionService>(); }

}  // namespace sefaz_standin
