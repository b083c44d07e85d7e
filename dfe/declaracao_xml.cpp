#include "dfe/declaracao_xml.h"

#include "util/cp1252.h"
#include "util/strings.h"

namespace dfe {

namespace {

// True when "encoding" and after it "utf-8" occur in the declaration, case ignored.
bool DeclaracaoIndicaUTF8(std::string_view declaracao) {
  const std::string minusculas = util::LowerCase(declaracao);
  const std::size_t encoding = minusculas.find("encoding");
  return encoding != std::string::npos && minusculas.find("utf-8", encoding) != std::string::npos;
}

}  // namespace

std::string XMLComDeclaracaoUTF8(std::string_view xml, bool conteudoEhUTF8) {
  std::size_t inicio = xml.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (inicio < xml.size() && static_cast<unsigned char>(xml[inicio]) <= ' ') ++inicio;
  std::string_view corpo = xml.substr(inicio);
  if (corpo.starts_with("<?xml")) {
    const std::size_t fim = corpo.find("?>");
    if (fim != std::string_view::npos) {
      if (DeclaracaoIndicaUTF8(corpo.substr(0, fim + 2))) return std::string(corpo);
      corpo.remove_prefix(fim + 2);
    }
  }
  return std::string(kDeclaracaoUTF8) + (conteudoEhUTF8 ? std::string(corpo) : util::TextFromFileBytes(corpo));
}

}  // namespace dfe
