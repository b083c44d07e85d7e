#pragma once
// libxml2 as the stand-in services use it: parsing without network or entity expansion,
// walking elements by local name, reading texts, writing elements back and escaping
// the texts of the answers.
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sefaz_standin::xml {

inline constexpr std::string_view kNfeNamespace = "http://www.portalfiscal.inf.br/nfe";
inline constexpr std::string_view kDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

// nullptr when the text is not well-formed XML.
DocPtr Parse(std::string_view text);
// A new document whose root is a deep copy of `element`; the namespaces it uses that were
// declared on its ancestors are declared on the copy's root.
DocPtr CopyAsDocument(const xmlNode* element);

std::string_view LocalName(const xmlNode* node);
std::string_view NamespaceOf(const xmlNode* node);  // empty when the element has none
bool IsElement(const xmlNode* node, std::string_view localName);

const xmlNode* FirstElement(const xmlNode* parent);
// First child element of that local name; nullptr when absent or when `parent` is nullptr.
const xmlNode* Child(const xmlNode* parent, std::string_view localName);
std::vector<const xmlNode*> Children(const xmlNode* parent, std::string_view localName);
// The element reached through child names separated by "/", e.g. "ide/cUF"; a name followed
// by "[n]" is the n-th child of that name, counted from 1 ("protNFe[2]/infProt").
const xmlNode* Find(const xmlNode* from, std::string_view path);
// Every element of that local name under `from`, in document order.
std::vector<const xmlNode*> Descendants(const xmlNode* from, std::string_view localName);

std::string Text(const xmlNode* node);  // text content; empty for nullptr
std::string TextAt(const xmlNode* from, std::string_view path);
std::string Attribute(const xmlNode* node, std::string_view name);

// The element serialised as UTF-8, without an XML declaration.
std::string Dump(const xmlNode* element);

// Text escaped for element content and attribute values.
std::string Escape(std::string_view text);
// "<name>" + escaped text + "</name>".
std::string Element(std::string_view name, std::string_view text);

}  // namespace sefaz_standin::xml
