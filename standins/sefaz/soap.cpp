/*
 * Checks incoming SOAP 1.2 requests, takes out the content of their Body and wraps answers or
 * faults in an envelope. Both reading functions parse the text for themselves and share FindBody,
 * whose result points into the parsed document and is valid only while that lives.
 */
#include "standins/sefaz/soap.h"

#include "standins/sefaz/xml_tree.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

// Compares the namespace, not the prefix, so "soap:" and "env:" are equally good.
bool IsSoapElement(const xmlNode* node, std::string_view name) {
  return xml::IsElement(node, name) && xml::NamespaceOf(node) == kSoap12Namespace;
}

}  // namespace

const xmlNode* FindBody(const xmlDoc* doc) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (!IsSoapElement(root, "Envelope")) return nullptr;
  for (const xmlNode* child = root->children; child; child = child->next)
    if (IsSoapElement(child, "Body")) return child;
  return nullptr;
}

std::optional<std::string> CheckSoapRequest(const Request& request) {
  const std::string contentType = request.Header("Content-Type");
  // Parameters and case are ignored: "Application/SOAP+XML; charset=utf-8" becomes
  // "application/soap+xml". Without a semicolon the whole header is used.
  const std::string mediaType = util::LowerCase(util::Trim(contentType.substr(0, contentType.find(';'))));
  if (mediaType != kSoapMediaType) return "Content-Type is not " + std::string(kSoapMediaType) + ": " + contentType;
  const xml::DocPtr doc = xml::Parse(request.body);
  if (!doc) return std::string("body is not well-formed XML");
  if (!FindBody(doc.get())) return std::string("body is not a SOAP 1.2 envelope with a Body");
  return std::nullopt;
}

std::string BodyContent(std::string_view envelope) {
  const xml::DocPtr doc = xml::Parse(envelope);
  if (!doc) return {};
  const xmlNode* body = FindBody(doc.get());
  if (!body) return {};
  std::string out;
  for (const xmlNode* child = body->children; child; child = child->next) out += xml::Dump(child);
  return out;
}

// `bodyXml` goes in unescaped, so it must already be well-formed.
std::string MakeEnvelope(std::string_view bodyXml) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + std::string(kSoap12Namespace) +
         "\"><soap:Body>" + std::string(bodyXml) + "</soap:Body></soap:Envelope>";
}

// The reason is escaped because it may hold free text; the code is inserted as given.
std::string MakeFault(std::string_view code, std::string_view reason) {
  return MakeEnvelope("<soap:Fault><soap:Code><soap:Value>" + std::string(code) +
                      "</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"pt-BR\">" + xml::Escape(reason) +
                      "</soap:Text></soap:Reason></soap:Fault>");
}

}  // namespace sefaz_standin
