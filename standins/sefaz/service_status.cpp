// NFeStatusServico4: consStatServ -> retConsStatServ, 107 while the service runs.
#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/service_handler.h"

namespace sefaz_standin {
namespace {

// Reads only the settings and the message and changes no state, so it can be asked any number of
// times.
class StatusService : public ServiceHandler {
 public:
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    return {Build(context, exchange, cStat), std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const xmlNode* root = exchange.Root();
    // The environment is tested before the state code, so a message with both wrong is answered
    // 252, not 226.
    int cStat = 107;
    if (IntegerOf(xml::TextAt(root, "tpAmb")) != context.options.tpAmb)
      cStat = 252;
    else if (IntegerOf(xml::TextAt(root, "cUF")) != context.options.cUF)
      cStat = 226;
    return {Build(context, exchange, cStat), std::to_string(cStat)};
  }

 protected:
  std::string_view LayoutSchema() const override { return "consStatServ_v4.00.xsd"; }

 private:
  static std::string Build(const ServiceContext& context, const Exchange& exchange, int cStat) {
    // Both the refusals and the normal answer are built here, and tMed is added only for 107: a
    // 252 or 226 carries the same fields without it.
    return ServiceContext::Open("retConsStatServ", "4.00") + context.TpAmb() + context.VerAplic() +
           ServiceContext::Status(cStat) + context.CUF() + xml::Element("dhRecbto", context.Moment(exchange.now)) +
           (cStat == 107 ? xml::Element("tMed", "1") : "") + "</retConsStatServ>";
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeStatusService() { return std::make_unique<StatusService>(); }

}  // namespace sefaz_standin
