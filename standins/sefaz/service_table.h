#pragma once
// Where each service lives: the stand-in's own table of the paths the tax services serve
// their web services on (every state's and the national ones, all on the stand-in's one
// host), with the WSDL namespace of each service's messages and its SOAP action. A client
// whose address table names another path is refused, as the real host would refuse it.
#include <map>
#include <string>
#include <string_view>

namespace sefaz_standin {

// The services by the names of the address tables (key "<service>_<version>").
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

// Every path the stand-in serves, with the route of the service behind it.
const std::map<std::string, ServiceRoute, std::less<>>& ServedPaths();

}  // namespace sefaz_standin
