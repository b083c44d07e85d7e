#include "dfe/base/xml_documento.h"

#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace dfe {

bool ContemAssinaturaXML(std::string_view xml) { return util::LowerCase(xml).find("<signature") != std::string::npos; }

std::string ExtrairElementoComNamespace(std::string_view xml, std::string_view elemento, std::string_view nameSpace) {
  const std::string declaracao = util::LocalizarDeclaracaoXML(xml);
  const std::string inicio = std::string("<").append(elemento).append(" xmlns");
  const std::string fim = std::string("</").append(elemento).append(">");
  std::string resultado;
  if (const std::size_t abre = xml.find(inicio); abre != std::string_view::npos) {
    const std::size_t fecha = xml.find(fim, abre + inicio.size());
    if (fecha != std::string_view::npos) resultado = xml.substr(abre, fecha + fim.size() - abre);
  } else {
    const std::string conteudo = util::ExtrairConteudoTag(xml, elemento, false, true, true);
    if (!conteudo.empty())
      resultado = std::string("<")
                      .append(elemento)
                      .append(" xmlns=\"")
                      .append(nameSpace)
                      .append("\">")
                      .append(conteudo)
                      .append(fim);
  }
  if (resultado.empty()) return resultado;
  return declaracao + resultado;
}

}  // namespace dfe
