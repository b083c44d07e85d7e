#pragma once
// Requests as the checkout sends them to the stand-in SEFAZ, built by hand from the
// layout and signed with the checkout's own signer and the test certificates, and a
// client that posts them over TLS with the test e-CNPJ and reads the answers.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/dfe_ssl.h"
#include "dfe/http_curl_engine.h"
#include "dfe/tests/sefaz_test_server.h"
#include "standins/sefaz/schema_set.h"
#include "standins/sefaz/scripts.h"
#include "standins/sefaz/service_table.h"
#include "standins/sefaz/xml_tree.h"
#include "util/ini_file.h"

namespace sefaz_test {

namespace service = sefaz_standin::service;
namespace xml = sefaz_standin::xml;
using sefaz_standin::Script;
using sefaz_standin::Scripted;

inline constexpr const char* kIssuer = "11222333000181";
inline constexpr const char* kQrCodeBase = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode";
inline constexpr const char* kConsultUrl = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica";

// The checkout's security facade signing with `certificate` (the test e-CNPJ by default).
std::unique_ptr<TDFeSSL> Signer(const testsupport::TestCertificate& certificate = dfe_test::Certs().eCnpj,
                                TSSLDgst digest = dgstSHA1);
// One signer with the test e-CNPJ, made once.
TDFeSSL& DefaultSigner();

struct DocumentFields {
  int model = 65;
  int serie = 1;
  int nNF = 1;
  int cNF = 12345678;
  int tpAmb = 2;
  int cUF = 35;
  std::string issuer = kIssuer;
  std::string recipient;  // CPF or CNPJ; empty: no dest group
  int idCsc = dfe_test::kIdCsc;
  std::string csc = dfe_test::kCsc;
};

std::string AccessKey(const DocumentFields& fields);
// The SHA-1 the QR code carries, computed here with OpenSSL, upper-case hexadecimal.
std::string QrHash(std::string_view text);
// The version-2 QR code of an NFC-e with `key`, hashed with the fields' CSC.
std::string QrCode(const std::string& key, const DocumentFields& fields);
// An NFe element signed by `signer`; a model-65 one carries its version-2 QR code.
std::string SignedDocument(const DocumentFields& fields, TDFeSSL& signer);
std::string SignedDocument(const DocumentFields& fields);

std::string EnviNFe(const std::vector<std::string>& documents, bool synchronous = true);
std::string ConsReciNFe(const std::string& nRec);
std::string ConsSitNFe(const std::string& key, int tpAmb = 2);
std::string ConsStatServ(int tpAmb = 2, int cUF = 35);

struct EventFields {
  std::string tpEvento = "110111";
  std::string key;
  int nSeqEvento = 1;
  std::string author = kIssuer;
  int tpAmb = 2;
  int cOrgao = 35;
  std::string dhEvento = "2024-05-10T10:30:00-03:00";
  std::string detail;  // the detEvento content after descEvento
  std::string id;      // infEvento Id; empty: "ID" + type + key + sequence
};

EventFields Cancellation(const std::string& key, const std::string& nProt);
EventFields Correction(const std::string& key, int nSeqEvento = 1);
EventFields Epec(const std::string& key);
std::string SignedEvent(const EventFields& fields, TDFeSSL& signer);
std::string SignedEvent(const EventFields& fields);
std::string EnvEvento(const std::vector<std::string>& events);

struct VoidingFields {
  int first = 1;
  int last = 1;
  int year = 24;
  int model = 65;
  int serie = 1;
  std::string cnpj = kIssuer;
  int tpAmb = 2;
  int cUF = 35;
};
std::string SignedVoiding(const VoidingFields& fields, TDFeSSL& signer);
std::string SignedVoiding(const VoidingFields& fields);

// `identifier` is "<CNPJ>...</CNPJ>", "<CPF>...</CPF>" or "<IE>...</IE>".
std::string ConsCad(const std::string& uf, const std::string& identifier);
std::string AdmCscNFCe(int indOp, const std::string& cnpjBase, const std::string& dadosCsc = {});
// `query` is the distNSU, consNSU or consChNFe group.
std::string DistDFeInt(const std::string& party, const std::string& query);

// The content of an answer, the first element inside nfeResultMsg.
struct ServiceAnswer {
  int httpStatus = 0;
  std::string body;  // the HTTP body as received
  sefaz_standin::xml::DocPtr doc;

  const xmlNode* Root() const { return doc ? xmlDocGetRootElement(doc.get()) : nullptr; }
  std::string Text(std::string_view path) const { return sefaz_standin::xml::TextAt(Root(), path); }
  int Status(std::string_view path = "cStat") const;
  std::string Motive(std::string_view path = "xMotivo") const { return Text(path); }
};

class SefazClient {
 public:
  // `baseUrl`: "https://127.0.0.1:PORT" of a running stand-in.
  explicit SefazClient(std::string baseUrl);

  // Posts `message` in the envelope of `service` to the path the checkout's address table
  // gives it in section NFCe_SP_H (or `section`), with its SOAP action.
  ServiceAnswer Call(std::string_view service, const std::string& message, std::string_view section = "NFCe_SP_H");
  // Posts a whole envelope as it is.
  ServiceAnswer Post(std::string_view service, const std::string& envelope, std::string_view section = "NFCe_SP_H");

  TZOViCurlReqResp& Engine() { return engine_; }

 private:
  std::string baseUrl_;
  testsupport::TempDir folder_;
  TZOViCurlReqResp engine_;
};

// `fields` after `change`, for tables of cases that differ from a base in one field.
template <class Fields, class Change>
Fields With(Fields fields, Change change) {
  change(fields);
  return fields;
}

// `text` with its first `from` replaced by `to`; fails the test when `from` is absent.
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// The official schemas, for checking what the stand-in answers.
const sefaz_standin::SchemaSet& Schemas();

// The checkout's own address table, as compiled into it.
const util::IniFile& CheckoutTable();
// The path of an absolute URL ("https://host/ws/X.asmx" -> "/ws/X.asmx"); empty when none.
std::string PathOfUrl(const std::string& url);
// The path the checkout's address table gives `service` (any version) in `section`; fails
// the test when the section has none.
std::string CheckoutPath(std::string_view service, std::string_view section);

// The WSDL namespace and SOAP action of a service, as the stand-in's service table gives them.
std::string WsdlOf(std::string_view service);
std::string ActionOf(std::string_view service);
std::string Envelope(std::string_view service, const std::string& message);

}  // namespace sefaz_test
