#pragma once
// libxml2 as the signer and validator use it: documents parsed without entity
// substitution, DTD loading or network access, and refused when they carry a DOCTYPE
// (the fiscal layouts have none), so no external entity is ever read.

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>
#include <string>
#include <string_view>

namespace dfe {

struct LiberaDocumento {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocumentoXml = std::unique_ptr<xmlDoc, LiberaDocumento>;

// Initialises libxml2 once per process.
void InicializarLibXml2();

// Parses UTF-8 XML text; null on failure (the error is then libxml2's last error, or
// the DOCTYPE refusal returned in `erro`).
DocumentoXml LerXmlSeguro(std::string_view xml, std::string& erro);

// An error handler for libxml2 contexts: the error stays libxml2's last error, nothing is printed.
void IgnorarErroLibXml2(void*, xmlError*);

// `texto` + " --> " + code + " - " + message of libxml2's last error; `texto` when none.
std::string AdicionarErroLibXml2(const std::string& texto);

// The tree libxml2 parsed, as its readers look at it.
// A text of the tree; empty for none.
std::string_view XmlText(const xmlChar* text);
// The namespace libxml2 resolved for the node; empty for none.
std::string_view NamespaceOf(const xmlNode* node);
bool IsElement(const xmlNode* node);
// The name as written: with the prefix it was written with.
std::string QualifiedName(const xmlNode* node);

}  // namespace dfe
