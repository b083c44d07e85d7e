/*
 * Works on XML as text: one function looks for the start of a signature, the other lifts an
 * element out with its namespace and the declaration of the source text.
 */
#include "dfe/base/xml_documento.h"

#include <optional>

#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace dfe {

bool ContemAssinaturaXML(std::string_view xml) {
  // Compared at each '<', with no lower-case copy of a whole document.
  for (std::size_t em = xml.find('<'); em != std::string_view::npos; em = xml.find('<', em + 1)) {
    // This is a prefix test, so "<SignatureValue" matches as well.
    if (util::StartsText("<signature", xml.substr(em))) return true;
  }
  return false;
}

std::string ExtrairElementoComNamespace(std::string_view xml, std::string_view elemento, std::string_view nameSpace) {
  const std::string declaracao = util::LocalizarDeclaracaoXML(xml);
  std::string resultado;
  const std::optional<util::XmlElementSpan> achado = util::FindElement(xml, elemento);
  // Just the element's own start tag is tested; a default namespace declared on an outer element
  // or on a child does not count.
  if (achado && util::DeclaresDefaultNamespace(xml.substr(achado->start, achado->contentStart - achado->start))) {
    resultado = xml.substr(achado->start, achado->end - achado->start);
  } else {
    const std::string conteudo = util::ExtrairConteudoTag(xml, elemento, false, true, true);
    // An element without content gives an empty result here, the same as an absent one, and then
    // no declaration is returned either.
    if (!conteudo.empty())
      resultado = std::string("<")
                      .append(elemento)
                      .append(" xmlns=\"")
                      .append(nameSpace)
                      .append("\">")
                      .append(conteudo)
                      .append("</")
                      .append(elemento)
                      .append(">");
  }
  if (resultado.empty()) return resultado;
  return declaracao + resultado;
}

}  // namespace dfe
