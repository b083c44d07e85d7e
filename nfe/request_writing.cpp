/*
 * Builds the small texts that request writers share: the inside of a root's start tag, without
 * angle brackets, zero-filled numbers and a time stamp.
 */
#include "nfe/request_writing.h"

#include <cstdio>

#include "dfe/layout/layout_text.h"
#include "nfe/model/nfe_writer.h"
#include "util/datetime.h"

namespace nfe {

std::string RootStartTag(std::string_view name, std::string_view namespaceAttribute, std::string_view versao) {
  std::string texto(name);
  return texto.append(" ").append(namespaceAttribute).append(" ").append(pcn::XmlAttribute("versao", versao));
}

std::string RootWithNamespace(std::string_view name, std::string_view versao) {
  return RootStartTag(name, pcn::XmlAttribute("xmlns", pcn::kNamespaceNFe), versao);
}

std::string AtLeastDigits(int value, int digits) {
  char texto[32];
  // The precision counts digits without the sign, so (-5, 2) gives "-05"; the buffer limits the
  // text to 31 characters.
  std::snprintf(texto, sizeof texto, "%.*d", digits, value);
  return texto;
}

std::string RequestTimeStamp() { return util::Now().Format("yyyymmddhhnnss"); }

}  // namespace nfe
