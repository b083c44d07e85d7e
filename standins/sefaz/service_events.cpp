// NFeRecepcaoEvento4 (and the EPEC service): envEvento -> retEnvEvento 128 with one
// retEvento per event. Cancellation (110111), correction letter (110110) and EPEC (110140)
// are registered after the checks SEFAZ makes: environment, the Id made of type, key and
// sequence, the access key, the type's own schema, the signature, author against issuer
// and certificate, the event's date against the clock and the document's emission, the
// document's state, the authorisation protocol and the deadline.
// A registered event is recorded as its procEventoNFe.
#include <map>
#include <optional>

#include "standins/sefaz/certificate_identity.h"
#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/sefaz_time.h"
#include "standins/sefaz/service_handler.h"
#include "util/plain_text.h"

namespace sefaz_standin {
namespace {

constexpr std::string_view kCancellation = "110111";
constexpr std::string_view kCorrection = "110110";
constexpr std::string_view kEpec = "110140";
constexpr int kNFCe = 65;
// How far ahead of the service's clock an event may be dated (the sender's clock drift).
constexpr EpochSeconds kClockTolerance = 5 * 60;

// Also the list of accepted types: Judge answers 491 for a type without an entry, and Register
// relies on that when it reads the description of a registered event.
const std::map<std::string_view, std::string_view> kDescriptions = {
    {kCancellation, "Cancelamento"},
    {kCorrection, "Carta de Correção"},
    {kEpec, "Evento Prévio de Emissão em Contingência"},
};

// Only EPEC has a schema for each model. The others are named by their type, so 110111 gives
// e110111_v1.00.xsd.
std::string EventSchema(std::string_view tpEvento, int model) {
  if (tpEvento == kEpec) return model == kNFCe ? "e110140NFCe_v1.00.xsd" : "e110140NFe_v1.00.xsd";
  return "e" + std::string(tpEvento) + "_v1.00.xsd";
}

// 135 is an event tied to its document, 136 an EPEC, which has no document yet, and 155 a
// cancellation past its deadline. All three are given a protocol and stored; any other status
// leaves the state as it was.
bool IsRegistered(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

// The status of one event, before any protocol is given.
int Judge(ServiceContext& context, const Exchange& exchange, xmlDoc* document, const EventFacts& facts) {
  const xmlNode* evento = xmlDocGetRootElement(document);
  if (facts.tpAmb != context.options.tpAmb) return 252;
  // Type 110111 with sequence 1 must have the Id "ID110111", then the key, then "01".
  if (facts.id != "ID" + facts.tpEvento + facts.key + ZeroPadded(facts.nSeqEvento, 2)) return 572;
  if (const int cStat = CheckKeyDigit(facts.key)) return cStat;
  if (!kDescriptions.contains(facts.tpEvento)) return 491;
  if (xml::TextAt(evento, "infEvento/verEvento") != "1.00") return 492;
  // Characters 20 and 21 of the key are the model, 65 for an NFC-e. The substr calls need a key of
  // full length, so the checks above must stay ahead of them.
  const int model = IntegerOf(facts.key.substr(20, 2));
  // The type is known and verEvento is 1.00 by now, so the schema name built here matches the
  // version the event declares.
  if (context.schemas.Check(xml::Find(evento, "infEvento/detEvento"), EventSchema(facts.tpEvento, model))) return 493;
  const SignatureOutcome signature = context.signatures.Verify(document, xml::Child(evento, "Signature"), facts.id);
  if (signature.cStat) return signature.cStat;
  if (CnpjBase(signature.signerCnpj) != CnpjBase(facts.author)) return 213;
  // The key holds its issuer in 14 characters from position 6. A CPF has 11 digits, so it gets
  // three zeros in front before the two are compared.
  if (util::PreencherAEsquerda(facts.author, 14, '0') != facts.key.substr(6, 14)) return 574;
  const std::optional<EpochSeconds> dated = ParseDateTime(facts.dhEvento);
  // A date exactly five minutes ahead still passes. An unreadable date is refused here too, which
  // is why dated can be dereferenced from here on.
  if (!dated || *dated > exchange.now + kClockTolerance) return 578;
  for (const RegisteredEvent* earlier : context.state.EventsOf(facts.key))
    if (earlier->facts.tpEvento == facts.tpEvento && earlier->facts.nSeqEvento == facts.nSeqEvento) return 573;
  // An EPEC comes before its document, so it must leave before the lookup that would answer 217. A
  // repeated one has already been stopped by the 573 above.
  if (facts.tpEvento == kEpec) return 136;
  if (facts.tpEvento == kCorrection && model == kNFCe) return 784;
  const IssuedDocument* issued = context.state.Document(facts.key);
  if (!issued) return 217;
  // Both texts carry their offsets: the instants are compared, whatever zone dated each.
  const std::optional<EpochSeconds> emitted = ParseDateTime(issued->facts.dhEmi);
  // An event at the very instant of emission passes, and an emission date that cannot be read
  // skips the comparison.
  if (emitted && *dated < *emitted) return 577;
  // A second cancellation with a new sequence number gets past the 573 check and stops here, as
  // does a correction letter for a cancelled document.
  if (!issued->Authorised() || issued->Cancellation()) return 580;
  // Correction letters end here: the protocol and the deadline below apply to cancellations only.
  if (facts.tpEvento == kCorrection) return 135;
  if (facts.nProt != issued->nProt) return 222;
  const auto deadline = model == kNFCe ? context.options.cancelDeadlineNFCe : context.options.cancelDeadlineNFe;
  const auto elapsed = std::chrono::seconds(exchange.now - issued->receivedAt);
  // Time runs from the document's receipt to the service's clock, not to the date the event gives
  // itself. Reaching the deadline exactly already counts as late, and a late cancellation is still
  // registered.
  return elapsed >= deadline ? 155 : 135;
}

struct EventAnswer {
  std::string retEvento;
  int cStat = 0;
};

EventAnswer Register(ServiceContext& context, const Exchange& exchange, const xmlNode* evento) {
  // The event is copied into a document of its own, so the signature check and the stored
  // procEventoNFe both work with evento as the root.
  const xml::DocPtr document = xml::CopyAsDocument(evento);
  const EventFacts facts = ReadEventFacts(xmlDocGetRootElement(document.get()));
  const int cStat = Judge(context, exchange, document.get(), facts);
  const bool registered = IsRegistered(cStat);
  // A protocol number is drawn only for a registered event, so rejections use none up. It must be
  // drawn before infEvento is built, which carries it both in the Id and as nProt.
  const std::string nProt = registered ? context.state.NextProtocol(context.options.cUF, exchange.now) : "";
  const auto description = kDescriptions.find(facts.tpEvento);
  const std::string infEvento = "<infEvento" + (registered ? " Id=\"ID" + nProt + "\"" : std::string()) + ">" +
                                context.TpAmb() + context.VerAplic() +
                                xml::Element("cOrgao", ZeroPadded(facts.cOrgao, 2)) + ServiceContext::Status(cStat) +
                                xml::Element("chNFe", facts.key) + xml::Element("tpEvento", facts.tpEvento) +
                                (registered ? xml::Element("xEvento", description->second) : "") +
                                xml::Element("nSeqEvento", std::to_string(facts.nSeqEvento)) +
                                xml::Element("dhRegEvento", context.Moment(exchange.now)) +
                                (registered ? xml::Element("nProt", nProt) : "") + "</infEvento>";
  // One text serves both the reply and the stored procEventoNFe, so the two cannot differ.
  const std::string retEvento = "<retEvento versao=\"1.00\">" + infEvento + "</retEvento>";
  if (registered)
    context.state.StoreEvent(ServiceContext::Open("procEventoNFe", "1.00") +
                             xml::Dump(xmlDocGetRootElement(document.get())) + retEvento + "</procEventoNFe>");
  return {retEvento, cStat};
}

class EventService : public ServiceHandler {
 public:
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    return {Head(context, exchange, cStat) + "</retEnvEvento>", std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    std::string answers;
    // The batch status comes first, then one status per event in message order: a registered event
    // followed by a repeated one gives "128 135 573".
    std::string summary = "128";
    for (const xmlNode* evento : xml::Children(exchange.Root(), "evento")) {
      // Each event is judged and stored before the next one is read, so a later event in the batch
      // is checked against what the earlier ones left in the state.
      const EventAnswer answer = Register(context, exchange, evento);
      answers += answer.retEvento;
      summary += " " + std::to_string(answer.cStat);
    }
    // The batch is 128 even when every event in it was rejected; the outcome of each is in its own
    // retEvento.
    return {Head(context, exchange, 128) + answers + "</retEnvEvento>", summary};
  }

 protected:
  std::string_view LayoutSchema() const override { return "envEvento_v1.00.xsd"; }

 private:
  static std::string Head(const ServiceContext& context, const Exchange& exchange, int cStat) {
    const std::string idLote = xml::TextAt(exchange.Root(), "idLote");
    const int cOrgao = IntegerOf(xml::TextAt(exchange.Root(), "evento/infEvento/cOrgao"));
    // An empty idLote is answered as 0, and a cOrgao that reads as 0 is replaced by the state code
    // of the settings.
    return ServiceContext::Open("retEnvEvento", "1.00") + xml::Element("idLote", idLote.empty() ? "0" : idLote) +
           context.TpAmb() + context.VerAplic() +
           xml::Element("cOrgao", ZeroPadded(cOrgao ? cOrgao : context.options.cUF, 2)) + ServiceContext::Status(cStat);
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeEventService() { return std::make_unique<EventService>(); }

}  // namespace sefaz_standin
