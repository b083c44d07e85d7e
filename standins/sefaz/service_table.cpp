#include "standins/sefaz/service_table.h"

#include <algorithm>
#include <stdexcept>

#include "util/files.h"
#include "util/ini_file.h"

namespace sefaz_standin {
namespace {

// "NfeAutorizacao_4.00" -> "NfeAutorizacao"; empty for keys that name no service.
std::string ServiceOfKey(const std::string& key) {
  const std::size_t underscore = key.rfind('_');
  return underscore == std::string::npos ? std::string() : key.substr(0, underscore);
}

// The path of an absolute URL ("https://host/ws/X.asmx" -> "/ws/X.asmx"); empty when none.
std::string PathOfUrl(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const std::size_t slash = url.find('/', scheme + 3);
  return slash == std::string::npos ? std::string() : url.substr(slash);
}

}  // namespace

ServiceTable ServiceTable::Load(const std::string& path) {
  if (!util::FileExists(path)) throw std::runtime_error("sefaz stand-in: address table not found: " + path);
  const util::IniFile ini(path);
  ServiceTable table;
  for (const std::string& section : ini.Sections()) {
    for (const std::string& key : ini.SectionKeys(section)) {
      const std::string service = ServiceOfKey(key);
      if (service.empty()) continue;
      const std::string value = ini.ReadString(section, key);
      if (section == "WSDL_V4")
        table.wsdl_[service] = value;
      else if (section == "SOAP_V4")
        table.actions_[service] = value;
      else if (const std::string urlPath = PathOfUrl(value); !urlPath.empty())
        table.addresses_.push_back({section, service, urlPath});
    }
  }
  return table;
}

std::map<std::string, ServiceRoute> ServiceTable::Routes(const std::vector<std::string_view>& served) const {
  std::map<std::string, ServiceRoute> routes;
  for (const Address& address : addresses_) {
    if (std::find(served.begin(), served.end(), address.service) == served.end()) continue;
    const auto wsdl = wsdl_.find(address.service);
    const auto action = actions_.find(address.service);
    routes[address.path] = {address.service, wsdl == wsdl_.end() ? std::string() : wsdl->second,
                            action == actions_.end() ? std::string() : action->second};
  }
  return routes;
}

std::optional<std::string> ServiceTable::PathOf(std::string_view service, std::string_view section) const {
  for (const Address& address : addresses_)
    if (address.service == service && address.section == section) return address.path;
  return std::nullopt;
}

}  // namespace sefaz_standin
