#pragma once
// Validation of XML texts against the official layout schemas with libxml2. Each schema file
// is parsed once per test program; every error found is returned, one line each.
#include <string>
#include <vector>

namespace pcn::testes {

// The folder of the official layout 4.00 schemas (environment variable PDV_SCHEMAS_DIR).
std::string PastaSchemas();

// The errors of XML against the schema file `schema` of PastaSchemas(); empty when valid.
// A text that is not well-formed gives its parse error.
std::vector<std::string> ErrosDeSchema(const std::string& xml, const std::string& schema);

// The parse errors of XML; empty when it is well-formed.
std::vector<std::string> ErrosDeLeitura(const std::string& xml);

}  // namespace pcn::testes
