#include "standins/sefaz/soap.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

#include "util/strings.h"

namespace sefaz_standin {
namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

DocPtr ParseXml(std::string_view text) {
  return DocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

bool IsSoapElement(const xmlNode* node, std::string_view name) {
  return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         std::string_view(reinterpret_cast<const char*>(node->name)) == name &&
         std::string_view(reinterpret_cast<const char*>(node->ns->href)) == kSoap12Namespace;
}

const xmlNode* FindBody(const xmlDoc* doc) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (!IsSoapElement(root, "Envelope")) return nullptr;
  for (const xmlNode* child = root->children; child; child = child->next)
    if (IsSoapElement(child, "Body")) return child;
  return nullptr;
}

std::string EscapeText(std::string_view text) {
  return util::ReplaceAll(util::ReplaceAll(util::ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

}  // namespace

std::optional<std::string> CheckSoapRequest(const Request& request) {
  const std::string contentType = request.Header("Content-Type");
  const std::string mediaType = util::LowerCase(util::Trim(contentType.substr(0, contentType.find(';'))));
  if (mediaType != kSoapMediaType) return "Content-Type is not " + std::string(kSoapMediaType) + ": " + contentType;
  const DocPtr doc = ParseXml(request.body);
  if (!doc) return std::string("body is not well-formed XML");
  if (!FindBody(doc.get())) return std::string("body is not a SOAP 1.2 envelope with a Body");
  return std::nullopt;
}

std::string BodyContent(std::string_view envelope) {
  const DocPtr doc = ParseXml(envelope);
  if (!doc) return {};
  const xmlNode* body = FindBody(doc.get());
  if (!body) return {};
  std::string out;
  xmlBuffer* buffer = xmlBufferCreate();
  for (xmlNode* child = body->children; child; child = child->next) {
    xmlBufferEmpty(buffer);
    xmlNodeDump(buffer, doc.get(), child, 0, 0);
    out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  }
  xmlBufferFree(buffer);
  return out;
}

std::string MakeEnvelope(std::string_view bodyXml) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" + std::string(kSoap12Namespace) +
         "\"><soap:Body>" + std::string(bodyXml) + "</soap:Body></soap:Envelope>";
}

std::string MakeFault(std::string_view code, std::string_view reason) {
  return MakeEnvelope("<soap:Fault><soap:Code><soap:Value>" + std::string(code) +
                      "</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"pt-BR\">" + EscapeText(reason) +
                      "</soap:Text></soap:Reason></soap:Fault>");
}

}  // namespace sefaz_standin
