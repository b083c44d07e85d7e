/*
 * Builds the XML messages a checkout sends to SEFAZ and posts them to a running server. Documents,
 * events and voidings are written as text, signed, and stripped of their XML declaration so that
 * they can be nested in a batch or an envelope; the queries are plain text without a signature. A
 * message then goes through SefazClient::Call, which wraps it in a SOAP envelope, and Post, which
 * finds the path in the checkout's address table and the SOAP action in the server's service
 * table. The tables, the schemas and the default signer are function-local statics, built on first
 * use and shared by the whole test program.
 */
#include "standins/sefaz/tests/sefaz_requests.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "dfe/layout/access_key_parts.h"
#include "dfe/recursos_embutidos.h"
#include "standins/sefaz/number_fields.h"
#include "standins/sefaz/service_table.h"
#include "standins/sefaz/soap.h"
#include "testsupport/sample_nfce.h"
#include "util/ini_file.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace sefaz_test {
namespace {

// Each message root built below declares this as its default namespace, so the nested elements
// need no prefix.
constexpr std::string_view kNfe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kPassword = "senha";

// Drops the XML declaration and keeps the signature, whatever the name suggests. A declaration may
// stand only at the very start of an XML text, so one left here would make the surrounding batch
// or envelope malformed.
std::string Unsigned(std::string signedXml) { return util::RetirarDeclaracaoXML(signedXml, true); }

// Scans the served paths and takes the first route of the service. The reference points into the
// table ServedPaths() gives, so that table has to outlive it. An unknown name throws, which ends
// the calling test with the name in the message.
const sefaz_standin::ServiceRoute& RouteOf(std::string_view service) {
  for (const auto& [path, route] : sefaz_standin::ServedPaths())
    if (route.service == service) return route;
  throw std::out_of_range("the stand-in serves no " + std::string(service));
}

}  // namespace

const util::IniFile& CheckoutTable() {
  static const util::IniFile table = util::IniFile::FromText(dfe::RecursoEmbutido("ZOViNFeServicos"));
  return table;
}

std::string PathOfUrl(const std::string& url) {
  const std::size_t host = url.find("://");
  const std::size_t path = host == std::string::npos ? std::string::npos : url.find('/', host + 3);
  return path == std::string::npos ? std::string() : url.substr(path);
}

std::string CheckoutPath(std::string_view service, std::string_view section) {
  // The underscore closes the name, so "NfeStatusServico" finds "NfeStatusServico_4.00" but not
  // the key of a service whose name merely begins the same way. With several versions in a section
  // the first key listed wins.
  for (const std::string& key : CheckoutTable().SectionKeys(section))
    if (key.starts_with(std::string(service) + "_")) return PathOfUrl(CheckoutTable().ReadString(section, key));
  // ADD_FAILURE records the failure without stopping the test, so the caller goes on with an empty
  // path.
  ADD_FAILURE() << "the checkout's address table has no " << service << " in " << section;
  return {};
}

std::unique_ptr<TDFeSSL> Signer(const testsupport::TestCertificate& certificate, TSSLDgst digest) {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  ssl->SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  // The PFX is encrypted with the same password that SetSenha gives the signer to open it with;
  // the two have to stay equal.
  ssl->SetDadosPFX(certificate.ToPfx(kPassword));
  ssl->SetSenha(kPassword);
  ssl->SSLDgst = digest;
  return ssl;
}

// Joins the 43 digits, of widths 2, 4, 14, 2, 3, 9, 1 and 8, and appends the check digit. The
// default fields give 35 2405 11222333000181 65 001 000000001 1 12345678 and the digit 5. The
// issuer is inserted without padding, so it must already have 14 digits. Year and month (2405) and
// the digit before cNF are constants here, so two documents get different keys only through the
// fields.
std::string AccessKey(const DocumentFields& fields) {
  const std::string body = sefaz_standin::ZeroPadded(fields.cUF, 2) + "2405" + fields.issuer +
                           sefaz_standin::ZeroPadded(fields.model, 2) + sefaz_standin::ZeroPadded(fields.serie, 3) +
                           sefaz_standin::ZeroPadded(fields.nNF, 9) + "1" + sefaz_standin::ZeroPadded(fields.cNF, 8);
  int digit = 0;
  pcn::CalcularDigitoChave(digit, body);
  return body + std::to_string(digit);
}

// Writes two characters per byte, high half first: 0x1A gives 1 and 10, hence "1A". The 20 bytes
// of a SHA-1 become 40 characters.
std::string QrHash(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
  static const char* kHex = "0123456789ABCDEF";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
  return hex;
}

// The CSC goes into the hash but not into the URL. With tpAmb 2 and idCsc 1 the parameters are
// key|2|2|1, the hash is taken over that text followed directly by the CSC, and it is appended
// after one more bar. The idCsc is written without leading zeros.
std::string QrCode(const std::string& key, const DocumentFields& fields) {
  const std::string parameters = key + "|2|" + std::to_string(fields.tpAmb) + "|" + std::to_string(fields.idCsc);
  return std::string(kQrCodeBase) + "?p=" + parameters + "|" + QrHash(parameters + fields.csc);
}

// Turns the sample NFC-e into the wanted document by replacing exact pieces of its text, so these
// literals must match the sample character for character; Replaced fails the test when one does
// not. Whatever lies inside infNFe has to be in place before the signing at the end, because the
// signature's digest covers it.
std::string SignedDocument(const DocumentFields& fields, TDFeSSL& signer) {
  const std::string key = AccessKey(fields);
  std::string xml = testsupport::AmostraNFCe();
  xml = Replaced(xml, std::string("Id=\"NFe") + testsupport::kChaveAmostraNFCe, "Id=\"NFe" + key);
  // The cNF is padded to eight digits as in the key, so 42 is written 00000042.
  xml = Replaced(
      xml, "<cUF>35</cUF><cNF>12345678</cNF>",
      "<cUF>" + std::to_string(fields.cUF) + "</cUF><cNF>" + sefaz_standin::ZeroPadded(fields.cNF, 8) + "</cNF>");
  // Here serie and nNF go without leading zeros, while the key holds them padded: serie 1 is "1"
  // in the XML and "001" in the key.
  xml = Replaced(xml, "<mod>65</mod><serie>1</serie><nNF>123</nNF>",
                 "<mod>" + std::to_string(fields.model) + "</mod><serie>" + std::to_string(fields.serie) +
                     "</serie><nNF>" + std::to_string(fields.nNF) + "</nNF>");
  // Index 43 is the 44th and last character of the key, its check digit.
  xml = Replaced(xml, "<cDV>0</cDV><tpAmb>2</tpAmb>",
                 "<cDV>" + key.substr(43) + "</cDV><tpAmb>" + std::to_string(fields.tpAmb) + "</tpAmb>");
  // Matching from the emit tag on makes sure that the issuer's CNPJ is the one replaced.
  xml = Replaced(xml, "<emit><CNPJ>11222333000181</CNPJ>", "<emit><CNPJ>" + fields.issuer + "</CNPJ>");
  // The dest group has to follow emit directly, as the layout is an ordered sequence. Eleven
  // characters are taken for a CPF, any other length for a CNPJ, so a recipient of a wrong length
  // still produces a document, which the server can then judge.
  if (!fields.recipient.empty())
    xml =
        Replaced(xml, "</emit>",
                 std::string("</emit><dest><") + (fields.recipient.size() == 11 ? "CPF>" : "CNPJ>") + fields.recipient +
                     (fields.recipient.size() == 11 ? "</CPF>" : "</CNPJ>") + "<indIEDest>9</indIEDest></dest>");
  // The supplement goes after infNFe and therefore outside the signed element. The QR code's URL
  // has a single parameter and so no ampersand, which lets it stand in the XML without escaping.
  if (fields.model == 65)
    xml = Replaced(xml, "</infNFe>",
                   "</infNFe><infNFeSupl><qrCode>" + QrCode(key, fields) + "</qrCode><urlChave>" + kConsultUrl +
                       "</urlChave></infNFeSupl>");
  return Unsigned(signer.Assinar(xml, "NFe", "infNFe"));
}

// The tests share this one object and get it as a mutable reference, so a setting changed on it
// would carry over to later signatures. A test that needs another digest or certificate should
// make its own with Signer.
TDFeSSL& DefaultSigner() {
  static const std::unique_ptr<TDFeSSL> signer = Signer();
  return *signer;
}

std::string SignedDocument(const DocumentFields& fields) { return SignedDocument(fields, DefaultSigner()); }

// The documents are inserted as they are and in the given order, which is why they must come
// without an XML declaration. An empty list gives a batch with no document.
std::string EnviNFe(const std::vector<std::string>& documents, bool synchronous) {
  std::string batch = "<enviNFe xmlns=\"" + std::string(kNfe) + "\" versao=\"4.00\"><idLote>1</idLote><indSinc>" +
                      (synchronous ? "1" : "0") + "</indSinc>";
  for (const std::string& document : documents) batch += document;
  return batch + "</enviNFe>";
}

std::string ConsReciNFe(const std::string& nRec) {
  return "<consReciNFe xmlns=\"" + std::string(kNfe) + "\" versao=\"4.00\"><tpAmb>2</tpAmb><nRec>" + nRec +
         "</nRec></consReciNFe>";
}

// The key is not checked, so that tests can ask for malformed or unknown ones.
std::string ConsSitNFe(const std::string& key, int tpAmb) {
  return "<consSitNFe xmlns=\"" + std::string(kNfe) + "\" versao=\"4.00\"><tpAmb>" + std::to_string(tpAmb) +
         "</tpAmb><xServ>CONSULTAR</xServ><chNFe>" + key + "</chNFe></consSitNFe>";
}

std::string ConsStatServ(int tpAmb, int cUF) {
  return "<consStatServ xmlns=\"" + std::string(kNfe) + "\" versao=\"4.00\"><tpAmb>" + std::to_string(tpAmb) +
         "</tpAmb><cUF>" + std::to_string(cUF) + "</cUF><xServ>STATUS</xServ></consStatServ>";
}

// The event type is left at its default in EventFields, 110111, which SignedEvent describes as
// Cancelamento.
EventFields Cancellation(const std::string& key, const std::string& nProt) {
  EventFields fields;
  fields.key = key;
  fields.detail = "<nProt>" + nProt + "</nProt><xJust>Venda cancelada a pedido do cliente</xJust>";
  return fields;
}

EventFields Correction(const std::string& key, int nSeqEvento) {
  EventFields fields;
  fields.tpEvento = "110110";
  fields.key = key;
  fields.nSeqEvento = nSeqEvento;
  // The layout prescribes the wording of xCondUso, so it must stay word for word. The literals are
  // joined without a separator, hence the space at the end of each broken line.
  fields.detail =
      "<xCorrecao>Endereco do destinatario corrigido</xCorrecao><xCondUso>A Carta de Correcao e "
      "disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e pode ser "
      "utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
      "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
      "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a "
      "correcao de dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de "
      "emissao ou de saida.</xCondUso>";
  return fields;
}

// Apart from the key the content is constant: changing the fields of the document behind the key
// does not change the recipient or the amounts here.
EventFields Epec(const std::string& key) {
  EventFields fields;
  fields.tpEvento = "110140";
  fields.key = key;
  fields.detail =
      "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>PDV 1.0</verAplic>"
      "<dhEmi>2024-05-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><IE>111111111111</IE>"
      "<dest><UF>SP</UF><CPF>52998224725</CPF></dest><vNF>10.00</vNF><vICMS>0.00</vICMS>";
  return fields;
}

std::string SignedEvent(const EventFields& fields, TDFeSSL& signer) {
  static const std::map<std::string, std::string> kDescriptions = {
      {"110111", "Cancelamento"}, {"110110", "Carta de Correcao"}, {"110140", "EPEC"}};
  // The Id is "ID", the 6-digit type, the 44-digit key and the sequence in two digits, 54
  // characters in all; sequence 1 ends it with 01. Setting fields.id replaces the whole Id, which
  // allows an event whose Id disagrees with its content.
  const std::string id = fields.id.empty()
                             ? "ID" + fields.tpEvento + fields.key + sefaz_standin::ZeroPadded(fields.nSeqEvento, 2)
                             : fields.id;
  // A type outside the table is still built and signed, described as "Outro", so the server's
  // answer to unknown events can be tested.
  const auto description = kDescriptions.find(fields.tpEvento);
  const std::string evento = "<evento xmlns=\"" + std::string(kNfe) + "\" versao=\"1.00\"><infEvento Id=\"" + id +
                             "\"><cOrgao>" + std::to_string(fields.cOrgao) + "</cOrgao><tpAmb>" +
                             std::to_string(fields.tpAmb) + "</tpAmb><CNPJ>" + fields.author + "</CNPJ><chNFe>" +
                             fields.key + "</chNFe><dhEvento>" + fields.dhEvento + "</dhEvento><tpEvento>" +
                             fields.tpEvento + "</tpEvento><nSeqEvento>" + std::to_string(fields.nSeqEvento) +
                             "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>" +
                             (description == kDescriptions.end() ? "Outro" : description->second) + "</descEvento>" +
                             fields.detail + "</detEvento></infEvento></evento>";
  return Unsigned(signer.Assinar(evento, "evento", "infEvento"));
}

std::string SignedEvent(const EventFields& fields) { return SignedEvent(fields, DefaultSigner()); }

// The events are copied in order; each must be signed beforehand, since the batch itself carries
// no signature.
std::string EnvEvento(const std::vector<std::string>& events) {
  std::string batch = "<envEvento xmlns=\"" + std::string(kNfe) + "\" versao=\"1.00\"><idLote>42</idLote>";
  for (const std::string& event : events) batch += event;
  return batch + "</envEvento>";
}

std::string SignedVoiding(const VoidingFields& fields, TDFeSSL& signer) {
  // Numbers are padded to fixed widths, so the Id has 41 digits after "ID". Voiding 5 to 8 with
  // the other defaults gives 35 24 11222333000181 65 001 000000005 000000008. The order of first
  // and last is not checked, which lets a test send a range that runs backwards.
  const std::string id = "ID" + sefaz_standin::ZeroPadded(fields.cUF, 2) + sefaz_standin::ZeroPadded(fields.year, 2) +
                         fields.cnpj + sefaz_standin::ZeroPadded(fields.model, 2) +
                         sefaz_standin::ZeroPadded(fields.serie, 3) + sefaz_standin::ZeroPadded(fields.first, 9) +
                         sefaz_standin::ZeroPadded(fields.last, 9);
  const std::string request = "<inutNFe xmlns=\"" + std::string(kNfe) + "\" versao=\"4.00\"><infInut Id=\"" + id +
                              "\"><tpAmb>" + std::to_string(fields.tpAmb) + "</tpAmb><xServ>INUTILIZAR</xServ><cUF>" +
                              std::to_string(fields.cUF) + "</cUF><ano>" + sefaz_standin::ZeroPadded(fields.year, 2) +
                              "</ano><CNPJ>" + fields.cnpj + "</CNPJ><mod>" + std::to_string(fields.model) +
                              "</mod><serie>" + std::to_string(fields.serie) + "</serie><nNFIni>" +
                              std::to_string(fields.first) + "</nNFIni><nNFFin>" + std::to_string(fields.last) +
                              "</nNFFin><xJust>Numeracao pulada por falha do sistema</xJust></infInut></inutNFe>";
  return Unsigned(signer.Assinar(request, "inutNFe", "infInut"));
}

std::string SignedVoiding(const VoidingFields& fields) { return SignedVoiding(fields, DefaultSigner()); }

// The identifier is inserted as ready XML; an empty one leaves infCons without a search term,
// which breaks the schema.
std::string ConsCad(const std::string& uf, const std::string& identifier) {
  return "<ConsCad xmlns=\"" + std::string(kNfe) + "\" versao=\"2.00\"><infCons><xServ>CONS-CAD</xServ><UF>" + uf +
         "</UF>" + identifier + "</infCons></ConsCad>";
}

// Both arguments after indOp are inserted unchecked, and dadosCsc is a whole XML group or nothing,
// so a test can pair an operation with a group it does not admit.
std::string AdmCscNFCe(int indOp, const std::string& cnpjBase, const std::string& dadosCsc) {
  return "<admCscNFCe xmlns=\"" + std::string(kNfe) + "\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>" +
         std::to_string(indOp) + "</indOp><raizCNPJ>" + cnpjBase + "</raizCNPJ>" + dadosCsc + "</admCscNFCe>";
}

std::string DistDFeInt(const std::string& party, const std::string& query) {
  // The length picks the tag: 11 characters make a CPF, any other length a CNPJ.
  return "<distDFeInt xmlns=\"" + std::string(kNfe) + "\" versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor>" +
         (party.size() == 11 ? "<CPF>" + party + "</CPF>" : "<CNPJ>" + party + "</CNPJ>") + query + "</distDFeInt>";
}

// Works on its own copy, so the caller's text stays as it was. When `from` is absent the text
// comes back unchanged and the test runs on, marked as failed; without that check a case could
// pass while sending the wrong message.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

const sefaz_standin::SchemaSet& Schemas() {
  static const sefaz_standin::SchemaSet schemas(sefaz_standin::SefazOptions::SchemaFolder());
  return schemas;
}

// An absent or empty element gives 0, so a comparison with an expected status fails readably. Text
// that does not start with a number makes std::stoi throw.
int ServiceAnswer::Status(std::string_view path) const {
  const std::string text = Text(path);
  return text.empty() ? 0 : std::stoi(text);
}

std::string WsdlOf(std::string_view service) { return RouteOf(service).wsdl; }
std::string ActionOf(std::string_view service) { return RouteOf(service).action; }

// The message is inserted as raw XML, so it must be well-formed and free of a declaration. The
// nfeDadosMsg namespace differs from service to service, hence the lookup.
std::string Envelope(std::string_view service, const std::string& message) {
  return "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
         "<soap12:Body><nfeDadosMsg xmlns=\"" +
         WsdlOf(service) + "\">" + message + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

// The CA bundle is written to folder_, which is declared before engine_ and so outlives it; keep
// that order, as the engine refers to the file by path. The content type must be that of SOAP 1.2,
// since the server refuses others with 415.
SefazClient::SefazClient(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
  engine_.Settings().CABundle = dfe_test::WriteCaBundle(folder_);
  engine_.Settings().MimeType = "application/soap+xml";
  engine_.SetCertificate(dfe_test::Certs().eCnpj.Cert(), dfe_test::Certs().eCnpj.Key());
}

ServiceAnswer SefazClient::Call(std::string_view service, const std::string& message, std::string_view section) {
  return Post(service, Envelope(service, message), section);
}

// The service chooses the address and the SOAP action even when the envelope holds something else,
// so a test can send a mismatched or broken body to a real path. Both are set again on each call
// because the engine is reused.
ServiceAnswer SefazClient::Post(std::string_view service, const std::string& envelope, std::string_view section) {
  engine_.SetURL(baseUrl_ + CheckoutPath(service, section));
  engine_.SetMethod("POST");
  engine_.Settings().SOAPAction = ActionOf(service);
  ServiceAnswer answer;
  engine_.Execute(envelope, answer.body);
  // The result code belongs to the request just executed, so it is read after Execute. An
  // exception from Execute, as on a dropped connection, leaves before this point and no answer is
  // returned.
  answer.httpStatus = engine_.HttpResultCode();
  const auto result = sefaz_standin::xml::Parse(sefaz_standin::BodyContent(answer.body));
  const xmlNode* resultMsg = result ? xmlDocGetRootElement(result.get()) : nullptr;
  const xmlNode* content =
      sefaz_standin::xml::IsElement(resultMsg, "nfeResultMsg") ? sefaz_standin::xml::FirstElement(resultMsg) : nullptr;
  // The parsed tree is freed when this method returns, so the answer gets a document of its own. A
  // reply without an nfeResultMsg, such as a fault, leaves doc null; the status and the raw body
  // are still there to look at.
  if (content) answer.doc = sefaz_standin::xml::CopyAsDocument(content);
  return answer;
}

}  // namespace sefaz_test
