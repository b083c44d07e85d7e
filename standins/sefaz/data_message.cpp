/*
 * Takes the message out of a SOAP request in stages: the action, the wrapper element with its
 * namespace, then the content. A wrong action or wrapper ends in a Fault. Content that is missing,
 * or cannot be unpacked or parsed, still gives a DataMessage, with a null message and no keys, so
 * callers must test `message`. Null nodes are passed on from step to step, which relies on the xml
 * helpers accepting them.
 */
#include "standins/sefaz/data_message.h"

#include "standins/sefaz/byte_text.h"
#include "standins/sefaz/gzip.h"
#include "standins/sefaz/replies.h"
#include "standins/sefaz/soap.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

constexpr std::size_t kMaxBatchBytes = 32 * 1024 * 1024;

std::string Unquoted(std::string text) {
  text = util::Trim(text);
  // With fewer than two characters, a lone quote would count as both the opening and the closing
  // one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

// The SOAP action of the SOAPAction header, else of the Content-Type's action parameter.
std::string ActionOf(const Request& request) {
  // A SOAPAction header that is present decides, even when empty; the Content-Type is then not
  // looked at.
  if (request.HasHeader("SOAPAction")) return Unquoted(request.Header("SOAPAction"));
  for (const std::string& parameter : util::Split(request.Header("Content-Type"), ';')) {
    const std::string trimmed = util::Trim(parameter);
    // 7 is the length of "action=", so the parameter action="abc" gives abc.
    if (util::StartsText("action=", trimmed)) return Unquoted(trimmed.substr(7));
  }
  return {};
}

xml::DocPtr MessageOf(const xmlNode* wrapper, bool zipped) {
  if (!zipped) {
    const xmlNode* element = xml::FirstElement(wrapper);
    // The message must be a copy, because the envelope it sits in is freed when ReadDataMessage
    // returns.
    return element ? xml::CopyAsDocument(element) : nullptr;
  }
  // Undone in the reverse order of packing: Base64, then gzip, then XML. The limit bounds the
  // unpacked size, which a small request does not reveal.
  const auto text = GzipDecompress(DecodeBase64(xml::Text(wrapper)), kMaxBatchBytes);
  return text ? xml::Parse(*text) : nullptr;
}

// The element that holds the data message: the body's first element, or, for the two
// services whose WSDL names the operation in the body (the distribution's
// nfeDistDFeInteresse and Mato Grosso's register consultaCadastro), its nfeDadosMsg.
const xmlNode* DataWrapper(const xmlNode* bodyElement, const ServiceRoute& route) {
  const bool operation =
      (route.service == service::kDistribution && xml::IsElement(bodyElement, "nfeDistDFeInteresse")) ||
      (route.service == service::kRegister && xml::IsElement(bodyElement, "consultaCadastro"));
  // An operation element in another namespace is returned itself; not being nfeDadosMsg, it then
  // leads to the Fault.
  if (!operation || xml::NamespaceOf(bodyElement) != route.wsdl) return bodyElement;
  return xml::Child(bodyElement, "nfeDadosMsg");
}

std::vector<std::string> KeysOf(const xmlNode* root) {
  std::vector<std::string> keys;
  // The chNFe keys come first, then those from the Ids. Nothing removes duplicates, so a key named
  // both ways is listed twice.
  for (const xmlNode* key : xml::Descendants(root, "chNFe")) keys.push_back(xml::Text(key));
  for (const xmlNode* infNFe : xml::Descendants(root, "infNFe")) {
    const std::string id = xml::Attribute(infNFe, "Id");
    keys.push_back(id.starts_with("NFe") ? id.substr(3) : id);
  }
  return keys;
}

}  // namespace

std::variant<DataMessage, Reply> ReadDataMessage(const Request& request, const ServiceRoute& route) {
  const bool authorisation = route.service == service::kAuthorisation;
  const std::string action = ActionOf(request);
  // An empty action passes. The "Zip" form is accepted for the authorisation service alone, and
  // through SameText, while the plain action must match exactly.
  if (!action.empty() && action != route.action && !(authorisation && util::SameText(action, route.action + "Zip")))
    return Fault("SOAPAction não reconhecida: " + action, "soap:Sender");
  const xml::DocPtr envelope = xml::Parse(request.body);
  const xmlNode* wrapper = DataWrapper(xml::FirstElement(envelope ? FindBody(envelope.get()) : nullptr), route);
  // The element decides whether the content is compressed; the action named is not consulted.
  const bool zipped = authorisation && xml::IsElement(wrapper, "nfeDadosMsgZip");
  if (!(xml::IsElement(wrapper, "nfeDadosMsg") || zipped) || xml::NamespaceOf(wrapper) != route.wsdl)
    return Fault("O corpo SOAP não traz nfeDadosMsg no namespace " + route.wsdl, "soap:Sender");
  DataMessage data;
  data.message = MessageOf(wrapper, zipped);
  if (data.message) data.keys = KeysOf(xmlDocGetRootElement(data.message.get()));
  return data;
}

}  // namespace sefaz_standin
