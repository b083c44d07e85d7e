// CscNFCe: admCscNFCe -> retAdmCscNFCe. The issuer's CSCs are listed (indOp 1), a new one
// is made (indOp 2) or one is revoked (indOp 3). No official schema exists for these
// messages, so their shape is checked here. The status list gives no texts for the
// successful answers of this service; the stand-in words them itself.
#include <cctype>
#include <map>

#include "standins/sefaz/certificate_identity.h"
#include "standins/sefaz/service_handler.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

// Kept apart from the common list because codes overlap: 151 here is a new CSC, but a late
// cancellation in the protocol consultation.
const std::map<int, std::string_view> kSuccessTexts = {
    {150, "CSC consultado"},
    {151, "Novo CSC gerado"},
    {152, "CSC revogado"},
};

// Both bounds are inclusive. The text is all digits when stripping the other characters leaves it
// unchanged.
bool IsDigits(const std::string& text, std::size_t minimum, std::size_t maximum) {
  return text.size() >= minimum && text.size() <= maximum && util::SomenteDigitos(text) == text;
}

// Takes 16 to 36 letters or digits. The cast matters because isalnum is undefined for negative
// char values.
bool IsCode(const std::string& text) {
  if (text.size() < 16 || text.size() > 36) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// The element names of `parent`'s children, in order.
std::vector<std::string> ChildNames(const xmlNode* parent) {
  // Text other than white space is listed as "#text", so stray text makes the comparison with the
  // expected names fail, while indentation and comments pass. `parent` must not be null.
  std::vector<std::string> names;
  for (const xmlNode* child = parent->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE)
      names.emplace_back(xml::LocalName(child));
    else if (child->type == XML_TEXT_NODE && !util::Trim(xml::Text(child)).empty())
      names.emplace_back("#text");
  }
  return names;
}

std::string DadosCsc(const Csc& csc) {
  return "<dadosCsc>" + xml::Element("idCsc", ZeroPadded(csc.id, 6)) + xml::Element("codigoCsc", csc.code) +
         "</dadosCsc>";
}

class CscService : public ServiceHandler {
 public:
  // Returns nullopt when the message fits and otherwise the reason. Handle reads the fields
  // without checking their shape again, so it relies on this having passed.
  std::optional<std::string> CheckLayout(const ServiceContext&, const Exchange& exchange) const override {
    const xmlNode* root = exchange.Root();
    if (!xml::IsElement(root, "admCscNFCe") || xml::NamespaceOf(root) != xml::kNfeNamespace)
      return std::string("a mensagem não é admCscNFCe no namespace da NF-e");
    if (xml::Attribute(root, "versao") != "1.00") return std::string("versao de admCscNFCe diferente de 1.00");
    const std::string indOp = xml::TextAt(root, "indOp");
    const bool revoking = indOp == "3";
    // Compared as a whole, so a missing, extra, repeated or reordered element fails.
    const std::vector<std::string> expected = revoking
                                                  ? std::vector<std::string>{"tpAmb", "indOp", "raizCNPJ", "dadosCsc"}
                                                  : std::vector<std::string>{"tpAmb", "indOp", "raizCNPJ"};
    if (ChildNames(root) != expected) return std::string("elementos de admCscNFCe fora do leiaute");
    const std::string tpAmb = xml::TextAt(root, "tpAmb");
    if (tpAmb != "1" && tpAmb != "2") return std::string("tpAmb inválido");
    // An unknown indOp has been measured against the short list above, and is turned down only
    // here.
    if (indOp != "1" && indOp != "2" && !revoking) return std::string("indOp inválido");
    if (!IsDigits(xml::TextAt(root, "raizCNPJ"), 8, 8)) return std::string("raizCNPJ inválido");
    if (!revoking) return std::nullopt;
    // Cannot be null here, since the comparison above found dadosCsc among the children.
    const xmlNode* dados = xml::Child(root, "dadosCsc");
    if (ChildNames(dados) != std::vector<std::string>{"idCsc", "codigoCsc"} ||
        !IsDigits(xml::TextAt(dados, "idCsc"), 6, 6) || !IsCode(xml::TextAt(dados, "codigoCsc")))
      return std::string("dadosCsc fora do leiaute");
    return std::nullopt;
  }

  // Refusals take their text from the common status list; only successes use the table above.
  Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const override {
    return {Build(context, exchange, ServiceContext::Status(cStat), {}), std::to_string(cStat)};
  }

  Answer Handle(ServiceContext& context, Exchange& exchange) const override {
    const xmlNode* root = exchange.Root();
    const std::string base = xml::TextAt(root, "raizCNPJ");
    if (IntegerOf(xml::TextAt(root, "tpAmb")) != context.options.tpAmb) return Refuse(context, exchange, 252);
    // The base asked for must be that of the client certificate, so a client can list, create or
    // revoke only its own company's codes.
    if (base != CnpjBase(exchange.transmitterCnpj)) return Refuse(context, exchange, 593);
    const std::string indOp = xml::TextAt(root, "indOp");
    std::string codes;
    int cStat = 150;
    // Revoked codes are left out. With no active code the answer is still 150, just without any
    // dadosCsc.
    if (indOp == "1") {
      for (const Csc& csc : context.state.Cscs(base))
        if (csc.active) codes += DadosCsc(csc);
    } else if (indOp == "2") {
      // Each such request changes the state, so sending it twice makes two codes.
      codes = DadosCsc(context.state.NewCsc(base));
      cStat = 151;
    } else {
      // The identifier is compared as a number: "000001" becomes 1, the reverse of the padding in
      // DadosCsc.
      const int id = IntegerOf(xml::TextAt(root, "dadosCsc/idCsc"));
      const std::string code = xml::TextAt(root, "dadosCsc/codigoCsc");
      const auto known = context.state.FindCsc(base, id);
      // Identifier and code must both match a known CSC, otherwise the answer is 462 and nothing
      // changes; 463 is left for a matching pair that RevokeCsc declines.
      if (!known || known->code != code) return Refuse(context, exchange, 462);
      if (!context.state.RevokeCsc(base, id, code)) return Refuse(context, exchange, 463);
      cStat = 152;
    }
    const std::string status =
        xml::Element("cStat", std::to_string(cStat)) + xml::Element("xMotivo", kSuccessTexts.at(cStat));
    return {Build(context, exchange, status, codes), std::to_string(cStat)};
  }

 protected:
  // Empty because there is no schema to name; CheckLayout does the checking instead.
  std::string_view LayoutSchema() const override { return {}; }

 private:
  // Takes the status as finished XML, since its text has two sources. indOp is echoed only when
  // the request has one, so refusing a malformed message adds no empty element.
  static std::string Build(const ServiceContext& context, const Exchange& exchange, const std::string& status,
                           const std::string& codes) {
    const std::string indOp = xml::TextAt(exchange.Root(), "indOp");
    return ServiceContext::Open("retAdmCscNFCe", "1.00") + context.TpAmb() +
           (indOp.empty() ? "" : xml::Element("indOp", indOp)) + status + codes + "</retAdmCscNFCe>";
  }
};

}  // namespace

std::unique_ptr<ServiceHandler> MakeCscService() { return std::make_unique<CscService>(); }

}  // namespace sefaz_standin
