/*
 * Wraps libxml2 parsing, error texts and node reading. Errors travel through libxml2's last error,
 * which is kept per thread: `LerXmlSeguro` clears it before parsing, and `AdicionarErroLibXml2`
 * must run on the same thread before another call replaces it.
 */
#include "dfe/xml_libxml2.h"

#include "util/strings.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace dfe {

void InicializarLibXml2() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

DocumentoXml LerXmlSeguro(std::string_view xml, std::string& erro) {
  InicializarLibXml2();
  erro.clear();
  xmlResetLastError();
  DocumentoXml doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  // A document with a DOCTYPE can parse without error, leaving libxml2 nothing to report, so the
  // reason goes out in `erro`.
  if (doc && doc->intSubset != nullptr) {
    erro = " --> DOCTYPE não é aceito em documentos fiscais";
    doc.reset();
  }
  return doc;
}

void IgnorarErroLibXml2(void*, xmlError*) {}

std::string AdicionarErroLibXml2(const std::string& texto) {
  const xmlError* erro = xmlGetLastError();
  if (erro == nullptr || erro->code == XML_ERR_OK) return texto;
  // libxml2 ends its messages with a line feed, which is trimmed; the message pointer may be null.
  return texto + " --> " + std::to_string(erro->code) + " - " + util::TrimRight(erro->message ? erro->message : "");
}

std::string_view XmlText(const xmlChar* text) {
  return text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text));
}

std::string_view NamespaceOf(const xmlNode* node) {
  return node->ns == nullptr ? std::string_view() : XmlText(node->ns->href);
}

bool IsElement(const xmlNode* node) { return node->type == XML_ELEMENT_NODE; }

// Prefix "ds" and name "Signature" give "ds:Signature"; a default namespace has no prefix and
// gives the bare name.
std::string QualifiedName(const xmlNode* node) {
  if (node->ns == nullptr || node->ns->prefix == nullptr) return std::string(XmlText(node->name));
  return std::string(XmlText(node->ns->prefix)) + ":" + std::string(XmlText(node->name));
}

}  // namespace dfe
