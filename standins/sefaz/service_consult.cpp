// NFeConsultaProtocolo4: consSitNFe -> retConsSitNFe. A known key is answered with its
// protocol and its registered events: 100 (or its denial) while valid, 101 once
// cancelled on time, 151 once cancelled late; an unknown key 217.
#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/service_handler.h"

namespace sefaz_standin {
namespace {

// Derives the status at query time from the cancellation event: one registered with 155 gives 151,
// any other gives 101. Without one the document's own status stands, such as 100 or 110.
int StatusOf(const IssuedDocument& document) {
  const RegisteredEvent* cancellation = document.Cancellation();
  if (!cancellation) return document.cStat;
  return cancellation->cStat == 155 ? 151 : 101;
}

class ConsultService : public ServiceHandler {
 public:
  // Carries no protocol or events, even for a key that is on record.
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    return {Build(context, exchange, cStat, {}), std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const xmlNode* root = exchange.Root();
    const std::string key = xml::TextAt(root, "chNFe");
    if (IntegerOf(xml::TextAt(root, "tpAmb")) != context.options.tpAmb) return Refuse(context, exchange, 252);
    // The digit is checked before the state, so a mistyped key is reported as such and not as one
    // of another state.
    if (const int cStat = CheckKeyDigit(key)) return Refuse(context, exchange, cStat);
    // The key's first two digits are its state: "35" passes when cUF is 35, anything else gets
    // 249.
    if (IntegerOf(key.substr(0, 2)) != context.options.cUF) return Refuse(context, exchange, 249);
    const IssuedDocument* document = context.state.Document(key);
    if (!document) return Refuse(context, exchange, 217);
    // The protocol goes first and the events follow in their stored order, as XML that is already
    // complete.
    std::string records = document->protNFe;
    for (const RegisteredEvent& event : document->events) records += event.xml;
    const int cStat = StatusOf(*document);
    return {Build(context, exchange, cStat, records), std::to_string(cStat)};
  }

 protected:
  std::string_view LayoutSchema() const override { return "consSitNFe_v4.00.xsd"; }

 private:
  // The key is echoed from the request and not from the record, so refusals such as 217 name it
  // too.
  static std::string Build(const ServiceContext& context, const Exchange& exchange, int cStat,
                           const std::string& records) {
    return ServiceContext::Open("retConsSitNFe", "4.00") + context.TpAmb() + context.VerAplic() +
           ServiceContext::Status(cStat) + context.CUF() + xml::Element("dhRecbto", context.Moment(exchange.now)) +
           xml::Element("chNFe", xml::TextAt(exchange.Root(), "chNFe")) + records + "</retConsSitNFe>";
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeConsultService() { return std::make_unique<ConsultService>(); }

}  // namespace sefaz_standin
