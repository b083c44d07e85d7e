// CadConsultaCadastro4: ConsCad -> retConsCad. A taxpayer of the register the stand-in
// was given, found by IE, CNPJ or CPF in the state it stands for, is answered 111 with its
// record; one it does not know 261, 259 or 264; another state 265.
#include "standins/sefaz/service_handler.h"
#include "standins/sefaz/state_codes.h"

namespace sefaz_standin {
namespace {

// The identifier the query gives, as "<IE>..</IE>" or "<CNPJ>..</CNPJ>" or "<CPF>..</CPF>".
std::string QueryIdentifier(const xmlNode* infCons) {
  for (const char* name : {"IE", "CNPJ", "CPF"})
    if (const xmlNode* field = xml::Child(infCons, name)) return xml::Element(name, xml::Text(field));
  return {};
}

std::string Record(const Taxpayer& taxpayer) {
  return "<infCad>" + xml::Element("IE", taxpayer.ie) +
         (taxpayer.cnpj.empty() ? xml::Element("CPF", taxpayer.cpf) : xml::Element("CNPJ", taxpayer.cnpj)) +
         xml::Element("UF", taxpayer.uf) + xml::Element("cSit", "1") + xml::Element("indCredNFe", "1") +
         xml::Element("indCredCTe", "4") + xml::Element("xNome", taxpayer.name) + "</infCad>";
}

class RegisterService : public ServiceHandler {
 public:
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    return {Build(context, exchange, cStat, {}), std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const xmlNode* infCons = xml::Child(exchange.Root(), "infCons");
    if (xml::TextAt(infCons, "UF") != StateAbbreviation(context.options.cUF)) return Refuse(context, exchange, 265);
    const std::string ie = xml::TextAt(infCons, "IE");
    const std::string cnpj = xml::TextAt(infCons, "CNPJ");
    const std::string cpf = xml::TextAt(infCons, "CPF");
    const Taxpayer* taxpayer = context.state.FindTaxpayer(cnpj, cpf, ie);
    if (!taxpayer) return Refuse(context, exchange, !ie.empty() ? 261 : !cnpj.empty() ? 259 : 264);
    return {Build(context, exchange, 111, Record(*taxpayer)), "111"};
  }

 protected:
  std::string_view LayoutSchema() const override { return "consCad_v2.00.xsd"; }

 private:
  static std::string Build(const ServiceContext& context, const Exchange& exchange, int cStat,
                           const std::string& records) {
    const xmlNode* infCons = xml::Child(exchange.Root(), "infCons");
    const std::string moment = context.Moment(exchange.now);
    return ServiceContext::Open("retConsCad", "2.00") + "<infCons>" + context.VerAplic() +
           ServiceContext::Status(cStat) + xml::Element("UF", xml::TextAt(infCons, "UF")) + QueryIdentifier(infCons) +
           xml::Element("dhCons", moment) + context.CUF() + records + "</infCons></retConsCad>";
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeRegisterService() { return std::make_unique<RegisterService>(); }

}  // namespace sefaz_standin
