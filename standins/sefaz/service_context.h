#pragma once
// What every service of the stand-in works with: its settings, its memory, the schema
// and signature checks, and the message of one request with the pieces common to the
// answers (environment, application version, status with its text, the moment).
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "standins/sefaz/http_message.h"
#include "standins/sefaz/number_fields.h"
#include "standins/sefaz/schema_set.h"
#include "standins/sefaz/scripts.h"
#include "standins/sefaz/sefaz_state.h"
#include "standins/sefaz/sefaz_time.h"
#include "standins/sefaz/signature_check.h"
#include "standins/sefaz/xml_tree.h"

namespace sefaz_standin {

inline constexpr std::string_view kVerAplic = "STANDIN_PL009_V4";

struct SefazOptions {
  int cUF = 35;              // IBGE code of the state the stand-in stands for
  int tpAmb = 2;             // 1 production, 2 homologation
  std::string trustedCaPem;  // CAs whose certificates may sign documents and events
  std::string dataFolder;    // where records are kept; empty: in memory only
  std::string schemaFolder = SchemaFolder();
  // Time after authorisation before which a cancellation is on time (135); from then on
  // it is registered late (155).
  std::chrono::minutes cancelDeadlineNFCe{30};
  std::chrono::minutes cancelDeadlineNFe{24 * 60};
  int pollsWhileProcessing = 1;  // receipt queries answered 105 before the result

  static std::string SchemaFolder();  // the project's official schemas
};

// One request as a service sees it.
struct Exchange {
  xml::DocPtr message;          // the data message as its own document; nullptr when absent
  std::string transmitterCnpj;  // CNPJ of the client certificate
  EpochSeconds now = 0;
  bool byReceipt = false;  // answer a synchronous batch through a receipt

  const xmlNode* Root() const { return message ? xmlDocGetRootElement(message.get()) : nullptr; }
};

// An answer's XML and a short note of its statuses for the request log.
struct Answer {
  std::string xml;
  std::string summary;
};

struct ServiceContext {
  const SefazOptions& options;
  SefazState& state;
  const SchemaSet& schemas;
  const SignatureVerifier& signatures;
  ScriptBook& scripts;

  // "<cStat>..</cStat><xMotivo>..</xMotivo>" with the text of the status list.
  static std::string Status(int cStat);
  // The same with the key and receipt filled into the text where the list has their
  // placeholders ("[chNFe: 9999...]", "[nRec:9999...]").
  static std::string Status(int cStat, std::string_view key, std::string_view nRec);

  // The start tag of an answer root in the NF-e namespace.
  static std::string Open(std::string_view root, std::string_view versao);

  std::string Moment(EpochSeconds moment) const;  // in the state's zone
  std::string TpAmb() const { return xml::Element("tpAmb", std::to_string(options.tpAmb)); }
  std::string VerAplic() const { return xml::Element("verAplic", kVerAplic); }
  std::string CUF() const { return xml::Element("cUF", std::to_string(options.cUF)); }
};

}  // namespace sefaz_standin
