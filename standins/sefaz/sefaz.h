#pragma once
// The stand-in SEFAZ's services: mounted on a SefazServer, it answers every service on
// each of the paths of its service table as the tax service does (status, authorisation
// and receipt, consult, events, voiding, register, CSC administration, distribution),
// remembers what it authorised and can be scripted to deny, fail or be out of service.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "standins/sefaz/scripts.h"
#include "standins/sefaz/sefaz_server.h"
#include "standins/sefaz/service_context.h"
#include "standins/sefaz/service_handler.h"
#include "standins/sefaz/service_table.h"

namespace sefaz_standin {

class Sefaz {
 public:
  // Reads the data folder; throws std::runtime_error when it cannot be read or the trusted
  // CAs hold no certificate.
  explicit Sefaz(SefazOptions options);
  ~Sefaz();
  Sefaz(const Sefaz&) = delete;
  Sefaz& operator=(const Sefaz&) = delete;

  // A handler on every path of the service table; the Sefaz must outlive the server's use
  // of them.
  void Mount(SefazServer& server);

  void AddScript(Script script);
  void ClearScripts();
  void RegisterCsc(const std::string& cnpjBase, int idCsc, const std::string& code);
  void RegisterTaxpayer(Taxpayer taxpayer);

  // What the stand-in recorded of an access key; nullopt when it recorded nothing.
  std::optional<IssuedDocument> Document(const std::string& key) const;

 private:
  Reply Serve(const ServiceRoute& route, const Request& request);

  const SefazOptions options_;
  const SchemaSet schemas_;
  const SignatureVerifier signatures_;
  std::map<std::string, std::unique_ptr<ServiceHandler>, std::less<>> handlers_;
  mutable std::mutex mutex_;
  SefazState state_;
  ScriptBook scripts_;
};

}  // namespace sefaz_standin
