/*
 * Maps each URL path served to the service behind it, with the namespace and SOAP action its
 * messages use. The data is kept by service in one table, because a service has one namespace and
 * action but many paths. On the first request for the map the table is turned round into one entry
 * per path, and the result is kept for the rest of the run. A new path or service therefore needs
 * only a change in the table.
 */
#include "standins/sefaz/service_table.h"

#include <vector>

namespace sefaz_standin {
namespace {

// Ends in a slash, so a WSDL name is appended without a separator.
constexpr std::string_view kWsdlBase = "http://www.portalfiscal.inf.br/nfe/wsdl/";

// One service: the name of its WSDL under the portal's base (the namespace of its
// messages), its operation (the SOAP action is the namespace, "/" and the operation) and
// the paths the tax services serve it on. The names follow each host, capitals included.
struct ServiceEntry {
  // Identifies the service to the rest of the program; it is copied into each route as a string.
  std::string_view service;
  // Case matters, since the name becomes part of the namespace and of the SOAP action.
  std::string_view wsdl;
  // Need not be unique: the events and EPEC entries share nfeRecepcaoEvento, and their actions
  // differ only through the WSDL name.
  std::string_view operation;
  // Full paths from the leading slash, without a host. They are views, so they must point to text
  // that outlives the table, as string literals do.
  std::vector<std::string_view> paths;
};

// The table is built on the first call and not at program start, so code that runs during static
// initialisation can use it. C++ guarantees that simultaneous first calls build it once.
const std::vector<ServiceEntry>& Services() {
  static const std::vector<ServiceEntry> services = {
      {service::kStatus,
       "NFeStatusServico4",
       "nfeStatusServicoNF",
       {"/NFeStatusServico4/NFeStatusServico4.asmx", "/nfce-services/services/NfeStatusServico4",
        "/nfce/NFeStatusServico4", "/nfce/services/NFeStatusServico4", "/nfcews/services/NfeStatusServico4",
        "/nfe-service/services/NFeStatusServico4", "/nfe/NFeStatusServico4", "/nfe/services/NFeStatusServico4",
        "/nfe2/services/NFeStatusServico4", "/nfews/v2/services/NfeStatusServico4",
        "/services2/services/NfeStatusServico4", "/webservices/NFeStatusServico4/NFeStatusServico4.asmx",
        "/ws/NFeStatusServico4", "/ws/NFeStatusServico4.asmx", "/ws/NfeStatusServico/NfeStatusServico4.asmx",
        "/ws/nfestatusservico4.asmx"}},
      {service::kAuthorisation,
       "NFeAutorizacao4",
       "nfeAutorizacaoLote",
       {"/NFeAutorizacao4/NFeAutorizacao4.asmx", "/nfce-services/services/NfeAutorizacao4", "/nfce/NFeAutorizacao4",
        "/nfce/services/NFeAutorizacao4", "/nfcews/services/NfeAutorizacao4", "/nfe-service/services/NFeAutorizacao4",
        "/nfe/NFeAutorizacao4", "/nfe/services/NFeAutorizacao4", "/nfe2/services/NFeAutorizacao4",
        "/nfews/v2/services/NfeAutorizacao4", "/services2/services/NfeAutorizacao4",
        "/webservices/NFeAutorizacao4/NFeAutorizacao4.asmx", "/ws/NFeAutorizacao4", "/ws/NFeAutorizacao4.asmx",
        "/ws/NfeAutorizacao/NFeAutorizacao4.asmx", "/ws/nfeautorizacao4.asmx"}},
      {service::kReceipt,
       "NFeRetAutorizacao4",
       "nfeRetAutorizacaoLote",
       {"/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx", "/nfce-services/services/NfeRetAutorizacao4",
        "/nfce/NFeRetAutorizacao4", "/nfce/services/NFeRetAutorizacao4", "/nfcews/services/NfeRetAutorizacao4",
        "/nfe-service/services/NFeRetAutorizacao4", "/nfe/NFeRetAutorizacao4", "/nfe/services/NFeRetAutorizacao4",
        "/nfe2/services/NFeRetAutorizacao4", "/nfews/v2/services/NfeRetAutorizacao4",
        "/services2/services/NfeRetAutorizacao4", "/webservices/NFeRetAutorizacao4/NFeRetAutorizacao4.asmx",
        "/ws/NFeRetAutorizacao4", "/ws/NFeRetAutorizacao4.asmx", "/ws/NfeRetAutorizacao/NFeRetAutorizacao4.asmx",
        "/ws/nferetautorizacao4.asmx"}},
      {service::kConsult,
       "NFeConsultaProtocolo4",
       "nfeConsultaNF",
       {"/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx", "/nfce-services/services/NfeConsulta4",
        "/nfce/NFeConsultaProtocolo4", "/nfce/services/NFeConsultaProtocolo4", "/nfcews/services/NfeConsulta4",
        "/nfe-service/services/NFeConsultaProtocolo4", "/nfe/NFeConsultaProtocolo4",
        "/nfe/services/NFeConsultaProtocolo4", "/nfe2/services/NFeConsultaProtocolo4",
        "/nfews/v2/services/NfeConsulta4", "/services2/services/NfeConsulta4",
        "/webservices/NFeConsultaProtocolo4/NFeConsultaProtocolo4.asmx", "/ws/NFeConsultaProtocolo4",
        "/ws/NFeConsultaProtocolo4.asmx", "/ws/NfeConsulta/NfeConsulta4.asmx", "/ws/nfeconsultaprotocolo4.asmx"}},
      {service::kEvents,
       "NFeRecepcaoEvento4",
       "nfeRecepcaoEvento",
       {"/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx", "/nfce-services/services/RecepcaoEvento4",
        "/nfce/NFeRecepcaoEvento4", "/nfce/services/NFeRecepcaoEvento4", "/nfcews/services/RecepcaoEvento4",
        "/nfe-service/services/NFeRecepcaoEvento4", "/nfe/NFeRecepcaoEvento4", "/nfe/services/NFeRecepcaoEvento4",
        "/nfe2/services/NFeRecepcaoEvento4", "/nfews/v2/services/RecepcaoEvento4",
        "/services2/services/RecepcaoEvento4", "/webservices/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx",
        "/ws/NFeRecepcaoEvento4", "/ws/NFeRecepcaoEvento4.asmx", "/ws/nferecepcaoevento4.asmx",
        "/ws/recepcaoevento/recepcaoevento4.asmx"}},
      {service::kEpec,
       "RecepcaoEvento",
       "nfeRecepcaoEvento",
       {"/EPECws/RecepcaoEPEC.asmx", "/RecepcaoEvento/RecepcaoEvento.asmx"}},
      {service::kVoiding,
       "NFeInutilizacao4",
       "nfeInutilizacaoNF",
       {"/NFeInutilizacao4/NFeInutilizacao4.asmx", "/nfce-services/services/NfeInutilizacao4", "/nfce/NFeInutilizacao4",
        "/nfce/services/NFeInutilizacao4", "/nfcews/services/NfeInutilizacao4",
        "/nfe-service/services/NFeInutilizacao4", "/nfe/NFeInutilizacao4", "/nfe/services/NFeInutilizacao4",
        "/nfe2/services/NFeInutilizacao4", "/nfews/v2/services/NfeInutilizacao4",
        "/services2/services/NfeInutilizacao4", "/webservices/NFeInutilizacao4/NFeInutilizacao4.asmx",
        "/ws/NFeInutilizacao4", "/ws/NFeInutilizacao4.asmx", "/ws/nfeinutilizacao/nfeinutilizacao4.asmx",
        "/ws/nfeinutilizacao4.asmx"}},
      {service::kRegister,
       "CadConsultaCadastro4",
       "consultaCadastro4",
       {"/nfe-service/services/CadConsultaCadastro4", "/nfe/CadConsultaCadastro4", "/nfe/services/CadConsultaCadastro4",
        "/nfe2/services/CadConsultaCadastro4", "/nfews/v2/services/CadConsultaCadastro4",
        "/webservices/CadConsultaCadastro4/CadConsultaCadastro4.asmx", "/ws/CadConsultaCadastro4",
        "/ws/cadconsultacadastro/cadconsultacadastro4.asmx", "/ws/cadconsultacadastro4.asmx"}},
      {service::kCsc, "CscNFCe", "admCscNFCe", {"/nfce-services/services/CscNFCe", "/nfe/services/v2/CscNFCe"}},
      {service::kDistribution,
       "NFeDistribuicaoDFe",
       "nfeDistDFeInteresse",
       {"/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx"}},
  };
  // The reference stays valid after the call because the vector is static.
  return services;
}

// std::less<> lets a path be looked up as a string_view without first making a std::string. Keys
// are compared byte by byte, capitals included, which is why "/ws/NFeStatusServico4.asmx" and
// "/ws/nfestatusservico4.asmx" are separate entries in the table.
std::map<std::string, ServiceRoute, std::less<>> MakePaths() {
  std::map<std::string, ServiceRoute, std::less<>> paths;
  for (const ServiceEntry& entry : Services()) {
    const std::string wsdl = std::string(kWsdlBase) + std::string(entry.wsdl);
    // For the status service the namespace ends in "NFeStatusServico4" and the action is that
    // namespace followed by "/nfeStatusServicoNF".
    const ServiceRoute route{std::string(entry.service), wsdl, wsdl + "/" + std::string(entry.operation)};
    // Every path gets its own copy of the route, so the two EPEC paths lead to equal values.
    // emplace does not overwrite: if a path were listed under two services, the earlier one in the
    // table would keep it without any error.
    for (const std::string_view path : entry.paths) paths.emplace(path, route);
  }
  return paths;
}

}  // namespace

// Callers share one map and can only read it, and references to its routes stay valid while the
// program runs.
const std::map<std::string, ServiceRoute, std::less<>>& ServedPaths() {
  // MakePaths runs on the first call only; later calls return the same map without building it
  // again.
  static const auto paths = MakePaths();
  return paths;
}

}  // namespace sefaz_standin
