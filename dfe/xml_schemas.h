#pragma once
// Parsed XSD schemas kept for the life of the process, one per file: the fiscal schemas
// (a layout with its includes) take far longer to parse than a document takes to
// validate. A file whose modification time or size changed is parsed again.

#include <libxml/xmlschemas.h>

#include <memory>
#include <string>

namespace dfe {

// The parsed schema of ArqSchema; null when it cannot be parsed, with the reason in MsgErro.
std::shared_ptr<xmlSchema> ObterSchema(const std::string& ArqSchema, std::string& MsgErro);

}  // namespace dfe
