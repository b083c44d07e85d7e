#pragma once
// Where each service lives, read from the checkout's SEFAZ address table: every address
// of a service names its path (the stand-in serves each path of the table), and the
// pointer sections give the WSDL namespace of its messages and its SOAP action.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sefaz_standin {

// The services as the table names them (key "<service>_<version>").
namespace service {
inline constexpr std::string_view kStatus = "NfeStatusServico";
inline constexpr std::string_view kAuthorisation = "NfeAutorizacao";
inline constexpr std::string_view kReceipt = "NFeRetAutorizacao";
inline constexpr std::string_view kConsult = "NfeConsultaProtocolo";
inline constexpr std::string_view kEvents = "RecepcaoEvento";
inline constexpr std::string_view kEpec = "EventoEPEC";
inline constexpr std::string_view kVoiding = "NfeInutilizacao";
inline constexpr std::string_view kRegister = "NfeConsultaCadastro";
inline constexpr std::string_view kCsc = "AdministrarCSCNFCe";
inline constexpr std::string_view kDistribution = "NFeDistribuicaoDFe";
}  // namespace service

struct ServiceRoute {
  std::string service;  // e.g. "NfeAutorizacao"
  std::string wsdl;     // namespace of nfeDadosMsg, e.g. ".../wsdl/NFeAutorizacao4"
  std::string action;   // expected SOAPAction
};

class ServiceTable {
 public:
  // Reads the table; throws std::runtime_error when the file cannot be read.
  static ServiceTable Load(const std::string& path);

  // Every path of the table with its route, for the services in `served`.
  std::map<std::string, ServiceRoute> Routes(const std::vector<std::string_view>& served) const;
  // The path of `service` in `section` (e.g. "NFCe_SP_H"); nullopt when the section has none.
  std::optional<std::string> PathOf(std::string_view service, std::string_view section) const;

 private:
  struct Address {
    std::string section;
    std::string service;
    std::string path;
  };
  std::vector<Address> addresses_;
  std::map<std::string, std::string> wsdl_;     // service -> namespace
  std::map<std::string, std::string> actions_;  // service -> SOAP action
};

}  // namespace sefaz_standin
