// NFeRetAutorizacao4: consReciNFe -> retConsReciNFe. A receipt is answered 105 while its
// batch is "in process" (the queries the settings give), then 104 with the protocols.
#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/service_handler.h"

namespace sefaz_standin {
namespace {

class ReceiptService : public ServiceHandler {
 public:
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    // Also used for 105, which is not a refusal but has the same shape: a status without
    // protocols.
    return {Build(context, exchange, cStat, {}), std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const xmlNode* root = exchange.Root();
    if (IntegerOf(xml::TextAt(root, "tpAmb")) != context.options.tpAmb) return Refuse(context, exchange, 252);
    Receipt* receipt = context.state.FindReceipt(xml::TextAt(root, "nRec"));
    if (!receipt) return Refuse(context, exchange, 106);
    // The whole CNPJ must match the one that sent the batch; another establishment with the same
    // base is refused.
    if (receipt->transmitterCnpj != exchange.transmitterCnpj) return Refuse(context, exchange, 223);
    // Only a query that passed the checks above uses up a poll. With pollsLeft at 2 the answers
    // are 105, 105 and then 104; with 0 the first query already gets 104.
    if (receipt->pollsLeft > 0) {
      --receipt->pollsLeft;
      return Refuse(context, exchange, 105);
    }
    std::string protocols;
    for (const std::string& protocol : receipt->protocols) protocols += protocol;
    // The receipt is left in place, so further queries get 104 and the protocols again. 104 speaks
    // for the batch; each document's own result is inside its protocol.
    return {Build(context, exchange, 104, protocols), "104"};
  }

 protected:
  std::string_view LayoutSchema() const override { return "consReciNFe_v4.00.xsd"; }

 private:
  static std::string Build(const ServiceContext& context, const Exchange& exchange, int cStat,
                           const std::string& protocols) {
    // nRec is repeated from the query even when no such receipt was found.
    return ServiceContext::Open("retConsReciNFe", "4.00") + context.TpAmb() + context.VerAplic() +
           xml::Element("nRec", xml::TextAt(exchange.Root(), "nRec")) + ServiceContext::Status(cStat) + context.CUF() +
           xml::Element("dhRecbto", context.Moment(exchange.now)) + protocols + "</retConsReciNFe>";
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeReceiptService() { return std::make_unique<ReceiptService>(); }

}  // namespace sefaz_standin
