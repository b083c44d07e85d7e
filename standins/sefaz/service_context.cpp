#include "standins/sefaz/service_context.h"

#include "standins/sefaz/status_codes.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

const std::string kKeyPlaceholder(44, '9');
const std::string kReceiptPlaceholder(15, '9');

}  // namespace

std::string SefazOptions::SchemaFolder() { return SEFAZ_SCHEMA_FOLDER; }
std::string SefazOptions::ServicesTable() { return SEFAZ_SERVICES_TABLE; }

std::string ServiceContext::Status(int cStat) {
  return xml::Element("cStat", std::to_string(cStat)) + xml::Element("xMotivo", StatusText(cStat));
}

std::string ServiceContext::Status(int cStat, std::string_view key, std::string_view nRec) {
  std::string text = util::ReplaceAll(StatusText(cStat), kKeyPlaceholder, key);
  text = util::ReplaceAll(text, kReceiptPlaceholder, nRec);
  return xml::Element("cStat", std::to_string(cStat)) + xml::Element("xMotivo", text);
}

std::string ServiceContext::Open(std::string_view root, std::string_view versao) {
  return "<" + std::string(root) + " xmlns=\"" + std::string(xml::kNfeNamespace) + "\" versao=\"" +
         std::string(versao) + "\">";
}

std::string ServiceContext::Moment(EpochSeconds moment) const {
  return FormatDateTime(moment, StateUtcOffsetMinutes(options.cUF));
}

}  // namespace sefaz_standin
