/*
 * Holds the default layout check: a missing root is reported at once, any other goes to the
 * schemas.
 */
#include "standins/sefaz/service_handler.h"

namespace sefaz_standin {

std::optional<std::string> ServiceHandler::CheckLayout(const ServiceContext& context, const Exchange& exchange) const {
  const xmlNode* root = exchange.Root();
  if (!root) return std::string("mensagem ausente");
  return context.schemas.Check(root, LayoutSchema());
}

}  // namespace sefaz_standin
