/*
 * Validates one XML element against a schema file of a folder and gives back the first complaint
 * of libxml2. Check joins folder and file name, takes the parsed schema from a process-wide cache
 * guarded by a mutex, and runs the validation in a context of its own call.
 */
#include "standins/sefaz/schema_set.h"

#include <libxml/xmlschemas.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "util/files.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

struct SchemaFree {
  void operator()(xmlSchema* schema) const { xmlSchemaFree(schema); }
};
using SchemaPtr = std::unique_ptr<xmlSchema, SchemaFree>;

void KeepFirstError(void* data, xmlErrorPtr error) {
  auto* message = static_cast<std::string*>(data);
  // libxml2 reports errors one by one; a message already kept wins over those that follow.
  if (!message->empty() || !error || !error->message) return;
  *message = util::Trim(error->message);
}

// Parsed schemas by path. libxml2 only reads a parsed schema while validating, so one
// copy serves every thread.
const xmlSchema* Load(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, SchemaPtr> schemas;
  std::lock_guard lock(mutex);
  // A load that throws leaves this slot null, so the next call for the path tries again.
  auto& slot = schemas[path];
  if (!slot) {
    if (!util::FileExists(path)) throw std::runtime_error("schema not found: " + path);
    xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(path.c_str());
    std::string error;
    xmlSchemaSetParserStructuredErrors(parser, KeepFirstError, &error);
    slot.reset(xmlSchemaParse(parser));
    // Freed before the test of the slot, so a failed parse releases the parser too.
    xmlSchemaFreeParserCtxt(parser);
    if (!slot) throw std::runtime_error("schema " + path + " does not load: " + error);
  }
  return slot.get();
}

}  // namespace

SchemaSet::SchemaSet(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> SchemaSet::Check(const xmlNode* element, std::string_view file) const {
  const xmlSchema* schema = Load(util::JoinPath(folder_, file));
  // The root of its own document is validated where it is; any other element in a copy.
  const bool isRoot = element->parent == reinterpret_cast<const xmlNode*>(element->doc);
  // xmlSchemaValidateDoc takes a whole document, so a nested element needs one of its own, alive
  // until validation ends.
  const xml::DocPtr copy = isRoot ? nullptr : xml::CopyAsDocument(element);
  xmlDoc* doc = isRoot ? element->doc : copy.get();
  xmlSchemaValidCtxt* context = xmlSchemaNewValidCtxt(const_cast<xmlSchema*>(schema));
  std::string error;
  xmlSchemaSetValidStructuredErrors(context, KeepFirstError, &error);
  // No document counts as a failure (-1), and as nothing was reported the fallback text is
  // returned.
  const int result = doc ? xmlSchemaValidateDoc(context, doc) : -1;
  xmlSchemaFreeValidCtxt(context);
  if (result == 0) return std::nullopt;
  return error.empty() ? std::string("documento inválido") : error;
}

}  // namespace sefaz_standin
