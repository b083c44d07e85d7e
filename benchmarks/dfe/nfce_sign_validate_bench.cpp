// A 100-item NFC-e written from its filled document, signed and validated against the
// layout's schema by the project, beside the floor: the same work with OpenSSL and libxml2
// alone (C14N of infNFe where it stands, SHA-1 digest, RSA-2048 signature of the SignedInfo,
// the Signature written into the text, schema validation of the signed text). The
// project's sign + validate is read against the floor of the same run.
#include "dfe/dfe_ssl.h"
#include "nfe/model/nfe_writer.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "testsupport/test_certificates.h"

#include <benchmark/benchmark.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kItems = 100;
const char kSenha[] = "s";

// With PDV_SCHEMAS unset the path is relative, schemas/PL_009_V4/nfe_v4.00.xsd, so the program
// must then be started from the directory that holds schemas.
std::string SchemaFile() {
  const char* folder = std::getenv("PDV_SCHEMAS");
  return std::string(folder ? folder : "schemas") + "/PL_009_V4/nfe_v4.00.xsd";
}

// GerarXml leaves its result in the writer's Gerador, from which the text is copied out. The
// benchmarks that call this do so before their timed loop.
std::string WrittenNFCe() {
  pcn::TNFe nfe = pcn::testes::NFCeComCPFEItens(kItems);
  pcn::TNFeW writer(nfe);
  writer.GerarXml();
  return writer.Gerador.ArquivoFormatoXML;
}

// The PFX is made with kSenha and opened with the same password, so both setters must come before
// CarregarCertificado.
std::unique_ptr<TDFeSSL> Facade() {
  auto ssl = std::make_unique<TDFeSSL>();
  ssl->SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  ssl->SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  ssl->SetDadosPFX(testsupport::TestCertificates::Shared().eCnpj.ToPfx(kSenha));
  ssl->SetSenha(kSenha);
  ssl->CarregarCertificado();
  return ssl;
}

// The project: the facade signs the text and validates the signed text.
void SignAndValidate(TDFeSSL& ssl, const std::string& xml, const std::string& schema, benchmark::State& state) {
  const std::string signedXml = ssl.Assinar(xml, "NFe", "infNFe");
  std::string message;
  // SkipWithError marks the run as failed but does not leave the function; the benchmark's range
  // loop ends at its next step.
  if (!ssl.Validar(signedXml, schema, message)) state.SkipWithError(message.c_str());
}

void BM_WriteSignValidateNFCe100(benchmark::State& state) {
  auto ssl = Facade();
  // The document is filled once, before the loop, so the figure covers writing, signing and
  // validating but not filling.
  pcn::TNFe nfe = pcn::testes::NFCeComCPFEItens(kItems);
  pcn::TNFeW writer(nfe);
  const std::string schema = SchemaFile();
  for (auto _ : state) {
    writer.GerarXml();
    SignAndValidate(*ssl, writer.Gerador.ArquivoFormatoXML, schema, state);
  }
}

void BM_SignValidateNFCe100(benchmark::State& state) {
  auto ssl = Facade();
  const std::string xml = WrittenNFCe();
  const std::string schema = SchemaFile();
  for (auto _ : state) SignAndValidate(*ssl, xml, schema, state);
  // The bytes counted are those of the unsigned text, here and in the floor, so the two
  // throughputs compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

// --- The floor: OpenSSL and libxml2 only ---

struct FreeDoc {
  // libxml2 and OpenSSL objects must go back to their own free functions, not to delete. These
  // deleters let unique_ptr do that even when Check throws halfway.
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct FreeSchema {
  void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};
struct FreeValidCtxt {
  void operator()(xmlSchemaValidCtxt* c) const { xmlSchemaFreeValidCtxt(c); }
};
struct FreeMdCtx {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Doc = std::unique_ptr<xmlDoc, FreeDoc>;

// Nothing in these benchmarks catches the exception, so a failed step of the floor ends the
// program instead of yielding a figure for work not done.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

std::string Base64(const unsigned char* bytes, size_t size) {
  // Four characters for every three bytes, rounded up: a 20-byte SHA-1 digest gives 4 * (22 / 3) =
  // 28, a 256-byte signature 344. EVP_EncodeBlock also writes a closing zero, which lands on the
  // string's own terminator.
  std::string text(4 * ((size + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
  return text;
}

Doc Parse(const std::string& xml) {
  // Blank text nodes are kept, since XML_PARSE_NOBLANKS is not given; dropping them would change
  // the canonical form and so the digest. NONET keeps the parser off the network.
  Doc doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", XML_PARSE_NONET));
  Check(doc != nullptr, "parse");
  return doc;
}

// Visibility callback for the C14N: a node is written when it is the element or lies below it.
int InSubtree(void* element, xmlNode* node, xmlNode* parent) {
  // A namespace node is really an xmlNs, which has no parent field to follow, so the climb starts
  // at the parent handed in. That is also how the xmlns declared on NFe gets rendered on infNFe.
  for (xmlNode* n = (node != nullptr && node->type != XML_NAMESPACE_DECL) ? node : parent; n != nullptr; n = n->parent)
    if (n == element) return 1;
  return 0;
}

// The schema is parsed once in the constructor and reused by each call, while every document is
// parsed and every validation context made anew.
class Floor {
 public:
  Floor()
      : key_(testsupport::TestCertificates::Shared().eCnpj.Key()),
        certificate_(Base64FromText(testsupport::TestCertificates::Shared().eCnpj.CertDer())) {
    xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(SchemaFile().c_str());
    schema_.reset(xmlSchemaParse(parser));
    // The parsed schema outlives its parser context, which is freed before the check so that a
    // failed parse does not leak it.
    xmlSchemaFreeParserCtxt(parser);
    Check(schema_ != nullptr, "schema");
  }

  void SignAndValidate(const std::string& xml) const {
    const std::string signedXml = Sign(xml);
    Doc doc = Parse(signedXml);
    std::unique_ptr<xmlSchemaValidCtxt, FreeValidCtxt> validation(xmlSchemaNewValidCtxt(schema_.get()));
    // Zero means valid; a positive result is a schema error and -1 an internal one, and both are
    // refused here.
    Check(xmlSchemaValidateDoc(validation.get(), doc.get()) == 0, "invalid");
  }

  // The signed text, byte for byte what the project gives.
  std::string Sign(const std::string& xml) const {
    Doc doc = Parse(xml);
    // Takes the first element under the root, skipping any text before it, so infNFe must come
    // first in NFe.
    xmlNode* infNFe = xmlFirstElementChild(xmlDocGetRootElement(doc.get()));
    xmlOutputBuffer* canonical = xmlAllocOutputBuffer(nullptr);
    Check(xmlC14NExecute(doc.get(), InSubtree, infNFe, XML_C14N_1_0, nullptr, 0, canonical) >= 0, "c14n");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    // The result is kept in a variable so that the buffer, whose content the digest reads, is
    // closed before Check can throw.
    const bool digested = EVP_Digest(xmlOutputBufferGetContent(canonical), xmlOutputBufferGetSize(canonical), digest,
                                     &digestSize, EVP_sha1(), nullptr) == 1;
    xmlOutputBufferClose(canonical);
    Check(digested, "sha1");
    // xmlGetProp returns a copy owned by the caller, hence the string made from it before xmlFree.
    xmlChar* id = xmlGetProp(infNFe, BAD_CAST "Id");
    const std::string uri(reinterpret_cast<const char*>(id));
    xmlFree(id);
    // SignedInfo's content, the same in its canonical form and in the text.
    const std::string signedInfoContent =
        "<CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod><SignatureMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"></SignatureMethod><Reference URI=\"#" +
        uri +
        "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"></DigestMethod><DigestValue>" +
        Base64(digest, digestSize) + "</DigestValue></Reference></SignedInfo>";
    // What gets signed is the canonical form of SignedInfo, which carries the namespace it
    // inherits from Signature. In the text below the xmlns stands on Signature alone. The content
    // already has its empty elements as start and end tag pairs, as C14N writes them, so no second
    // canonicalisation is needed.
    const std::string signedInfo = "<SignedInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + signedInfoContent;

    std::unique_ptr<EVP_MD_CTX, FreeMdCtx> context(EVP_MD_CTX_new());
    // Room for RSA keys up to 4096 bits; a 2048-bit key fills 256 bytes. signatureSize goes in as
    // the capacity and comes out as the length used.
    unsigned char signature[512];
    size_t signatureSize = sizeof(signature);
    Check(EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, key_) == 1 &&
              EVP_DigestSign(context.get(), signature, &signatureSize,
                             reinterpret_cast<const unsigned char*>(signedInfo.data()), signedInfo.size()) == 1,
          "rsa");

    const std::string signatureElement = "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>" +
                                         signedInfoContent + "<SignatureValue>" + Base64(signature, signatureSize) +
                                         "</SignatureValue><KeyInfo><X509Data><X509Certificate>" + certificate_ +
                                         "</X509Certificate></X509Data></KeyInfo></Signature>";
    // The Signature goes in before the last closing tag, as the last child of NFe:
    // ...</infNFe><Signature>...</Signature></NFe>. It is inserted as text, so the signed bytes of
    // infNFe stay untouched.
    const size_t end = xml.rfind("</NFe>");
    return xml.substr(0, end) + signatureElement + xml.substr(end);
  }

 private:
  static std::string Base64FromText(const std::string& bytes) {
    return Base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }

  // Borrowed from the shared test certificate; Floor does not free it.
  EVP_PKEY* key_;
  std::string certificate_;
  std::unique_ptr<xmlSchema, FreeSchema> schema_;
};

void BM_FloorSignValidateNFCe100(benchmark::State& state) {
  const Floor floor;
  const std::string xml = WrittenNFCe();
  // RSA with PKCS#1 v1.5 padding is deterministic, so the two signed texts can be compared whole.
  // This runs once, before the timing, and makes sure both sides do the same work.
  if (floor.Sign(xml) != Facade()->Assinar(xml, "NFe", "infNFe")) state.SkipWithError("the floor signs otherwise");
  for (auto _ : state) floor.SignAndValidate(xml);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

}  // namespace

BENCHMARK(BM_WriteSignValidateNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignValidateNFCe100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorSignValidateNFCe100)->Unit(benchmark::kMicrosecond);
