#pragma once
// The official layout schemas, each parsed once per process and shared by every
// stand-in: a message is valid when libxml2 validates it against its schema file.
#include <optional>
#include <string>
#include <string_view>

#include "standins/sefaz/xml_tree.h"

namespace sefaz_standin {

class SchemaSet {
 public:
  explicit SchemaSet(std::string folder);  // the folder holding the official .xsd files

  // Why `element` (validated in its own document) breaks the schema `file`, e.g.
  // "enviNFe_v4.00.xsd"; nullopt when it is valid. Throws std::runtime_error when the
  // schema itself cannot be read.
  std::optional<std::string> Check(const xmlNode* element, std::string_view file) const;

 private:
  std::string folder_;
};

}  // namespace sefaz_standin
