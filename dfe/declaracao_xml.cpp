/*
 * Puts a UTF-8 declaration in front of XML text, converting the bytes first when the caller does
 * not vouch for UTF-8.
 */
#include "dfe/declaracao_xml.h"

#include "util/cp1252.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace dfe {

std::string XMLComDeclaracaoUTF8(std::string_view xml, bool conteudoEhUTF8) {
  if (util::DeclaracaoIndicaUTF8(xml)) return std::string(xml);
  std::string corpo = conteudoEhUTF8 ? std::string(xml) : util::TextFromFileBytes(xml);
  // The sixth character must be a blank or control character, so a leading "<?xml-stylesheet" is
  // not taken for a declaration.
  const std::string inicio = util::Copy(util::TrimLeft(corpo), 1, 6);
  if (inicio.size() == 6 && inicio.starts_with("<?xml") && static_cast<unsigned char>(inicio[5]) <= ' ')
    corpo = util::RetirarDeclaracaoXML(corpo, false);
  return std::string(util::kDeclaracaoUTF8) + corpo;
}

}  // namespace dfe
