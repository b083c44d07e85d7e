// NFeAutorizacao4: enviNFe -> retEnviNFe. Every document of the batch is checked as SEFAZ
// checks it (environment, state, access key, signature, issuer against the signing
// certificate, NFC-e QR code, duplicates, voided numbers) and gets its protocol: 100
// (or a scripted denial, 110/301/302) is recorded; any other status is a rejection.
// A synchronous batch is answered 104 with its protocol, an asynchronous one 103 with a
// receipt fetched from NFeRetAutorizacao4.
#include <optional>

#include "standins/sefaz/certificate_identity.h"
#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/qr_code_check.h"
#include "standins/sefaz/service_handler.h"
#include "standins/sefaz/service_table.h"

namespace sefaz_standin {
namespace {

constexpr int kNFCe = 65;

// Decide asks this both before drawing a protocol number and before storing, so the two stay
// together: a number is drawn exactly for the documents that are recorded.
bool IsRecorded(int cStat) { return cStat == 100 || cStat == 110 || cStat == 301 || cStat == 302; }

struct Verdict {
  int cStat = 0;
  // Filled once the signature check has run, and kept when a later check rejects the document;
  // empty for failures before that.
  std::string digVal;
  const IssuedDocument* earlier = nullptr;  // the document a duplicate repeats
};

Verdict Rejected(int cStat) {
  Verdict verdict;
  verdict.cStat = cStat;
  return verdict;
}

// Both ends of a range count: a voiding of 10 to 12 covers 10, 11 and 12, for the same issuer,
// model and series only.
bool NumberVoided(const SefazState& state, const DocumentFacts& facts) {
  for (const Voiding& voiding : state.Voidings()) {
    const NumberRange& range = voiding.range;
    if (range.cnpj == facts.issuer && range.model == facts.model && range.serie == facts.serie &&
        facts.nNF >= range.first && facts.nNF <= range.last)
      return true;
  }
  return false;
}

// The first failing check decides the status, so the order here is what a client sees when a
// document has several errors. Nothing is recorded here; Decide does that from the verdict.
Verdict Judge(ServiceContext& context, xmlDoc* document, const DocumentFacts& facts) {
  if (facts.tpAmb != context.options.tpAmb) return Rejected(252);
  if (facts.cUF != context.options.cUF) return Rejected(226);
  if (const int cStat = CheckKeyDigit(facts.key)) return Rejected(cStat);
  if (facts.key != facts.composedKey) return Rejected(502);
  const xmlNode* nfe = xmlDocGetRootElement(document);
  const SignatureOutcome signature = context.signatures.Verify(document, xml::Child(nfe, "Signature"), facts.id);
  // Takes over the signature's status even when it is 0, which means passed and lets the checks go
  // on. The digest is copied before the return so that a signature rejection can carry it too.
  Verdict verdict = Rejected(signature.cStat);
  verdict.digVal = signature.digestValue;
  if (verdict.cStat) return verdict;
  const CscLookup lookup = [&](const std::string& base, int id) { return context.state.FindCsc(base, id); };
  // Only the CNPJ base is compared, so another establishment of the same company may sign. The key
  // lookup must precede the number lookup: a document sent again matches both and should get 204,
  // leaving 539 for a different key with the same number. A lookup that finds nothing sets
  // `earlier` back to null, so it is non-null only for these two statuses.
  if (CnpjBase(signature.signerCnpj) != CnpjBase(facts.issuer))
    verdict.cStat = 213;
  else if (const int qrCode = facts.model == kNFCe ? CheckQrCode(facts.qrCode, facts.key, lookup) : 0)
    verdict.cStat = qrCode;
  else if ((verdict.earlier = context.state.Document(facts.key)))
    verdict.cStat = 204;
  else if ((verdict.earlier = context.state.DocumentNumbered(facts.issuer, facts.model, facts.serie, facts.nNF)))
    verdict.cStat = 539;
  else if (NumberVoided(context.state, facts))
    verdict.cStat = 206;
  else
    verdict.cStat = context.scripts.TakeDenial(service::kAuthorisation, facts.key).value_or(100);
  return verdict;
}

struct Protocol {
  std::string xml;  // protNFe
  int cStat = 0;
};

// The protNFe of one document; recorded documents keep it inside their nfeProc.
Protocol Decide(ServiceContext& context, const Exchange& exchange, const std::string& nRec, const xmlNode* nfe) {
  // Judge expects the NFe to be the root of its own document, and the same copy is dumped into the
  // nfeProc below.
  const xml::DocPtr document = xml::CopyAsDocument(nfe);
  const DocumentFacts facts = ReadDocumentFacts(xmlDocGetRootElement(document.get()));
  const Verdict verdict = Judge(context, document.get(), facts);
  // An empty number marks a rejection, and leaves out both the Id attribute and the nProt element.
  const std::string nProt =
      IsRecorded(verdict.cStat) ? context.state.NextProtocol(context.options.cUF, exchange.now) : "";
  // For a duplicate the text names the key and receipt of the document recorded earlier, not those
  // of this batch.
  const std::string status = verdict.earlier
                                 ? ServiceContext::Status(verdict.cStat, verdict.earlier->Key(), verdict.earlier->nRec)
                                 : ServiceContext::Status(verdict.cStat);
  const std::string protocol =
      "<protNFe versao=\"4.00\"><infProt" + (nProt.empty() ? std::string() : " Id=\"ID" + nProt + "\"") + ">" +
      context.TpAmb() + context.VerAplic() + xml::Element("chNFe", facts.key) +
      xml::Element("dhRecbto", context.Moment(exchange.now)) + (nProt.empty() ? "" : xml::Element("nProt", nProt)) +
      (verdict.digVal.empty() ? "" : xml::Element("digVal", verdict.digVal)) + status + "</infProt></protNFe>";
  // Stored before the next document of the batch is judged, so a repeat within one batch is
  // caught: of two identical documents the first gets 100 and the second 204.
  if (IsRecorded(verdict.cStat))
    context.state.StoreDocument(ServiceContext::Open("nfeProc", "4.00") +
                                    xml::Dump(xmlDocGetRootElement(document.get())) + protocol + "</nfeProc>",
                                nRec);
  return {protocol, verdict.cStat};
}

class AuthorisationService : public ServiceHandler {
 public:
  int LayoutFailure() const override { return 225; }

  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    return {Head(context, exchange, cStat) + "</retEnviNFe>", std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const xmlNode* batch = exchange.Root();
    const auto documents = xml::Children(batch, "NFe");
    const bool synchronous = xml::TextAt(batch, "indSinc") == "1";
    // Refused before a receipt number is drawn or any document is judged, so the state stays
    // unchanged.
    if (synchronous && documents.size() > 1) return Refuse(context, exchange, 764);
    Receipt receipt;
    // Drawn for synchronous batches as well, because StoreDocument keeps it with each recorded
    // document; in that case the receipt itself is dropped and cannot be fetched.
    receipt.nRec = context.state.NextReceipt(context.options.cUF);
    receipt.transmitterCnpj = exchange.transmitterCnpj;
    receipt.pollsLeft = context.options.pollsWhileProcessing;
    // The batch status comes first, then one status per document: "103 100 204" is a batch with a
    // receipt whose second document was a duplicate.
    std::string summary = synchronous && !exchange.byReceipt ? "104" : "103";
    for (const xmlNode* nfe : documents) {
      Protocol protocol = Decide(context, exchange, receipt.nRec, nfe);
      summary += " " + std::to_string(protocol.cStat);
      receipt.protocols.push_back(std::move(protocol.xml));
    }
    // front() needs at least one NFe in the batch.
    if (synchronous && !exchange.byReceipt)
      return {Head(context, exchange, 104) + receipt.protocols.front() + "</retEnviNFe>", summary};
    // Copied because the receipt is moved away on the next line and the answer still needs its
    // number.
    const std::string nRec = receipt.nRec;
    context.state.AddReceipt(std::move(receipt));
    // The documents are already decided and stored by now; the receipt only delays handing over
    // their protocols.
    return {Head(context, exchange, 103) + "<infRec>" + xml::Element("nRec", nRec) + xml::Element("tMed", "1") +
                "</infRec></retEnviNFe>",
            summary};
  }

 protected:
  std::string_view LayoutSchema() const override { return "enviNFe_v4.00.xsd"; }

 private:
  // Leaves retEnviNFe open; each caller appends its own content and the end tag.
  static std::string Head(const ServiceContext& context, const Exchange& exchange, int cStat) {
    return ServiceContext::Open("retEnviNFe", "4.00") + context.TpAmb() + context.VerAplic() +
           ServiceContext::Status(cStat) + context.CUF() + xml::Element("dhRecbto", context.Moment(exchange.now));
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeAuthorisationService() { return std::make_unique<AuthorisationService>(); }

}  // namespace sefaz_standin
