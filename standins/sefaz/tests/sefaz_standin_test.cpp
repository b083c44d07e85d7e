// The stand-in SEFAZ's own checks and scripts, reached through the real client.
#include <gtest/gtest.h>

#include "dfe/http_curl_engine.h"
#include "dfe/tests/sefaz_test_server.h"
#include "standins/sefaz/byte_text.h"
#include "standins/sefaz/document_facts.h"
#include "standins/sefaz/replies.h"
#include "standins/sefaz/soap.h"
#include "standins/sefaz/status_codes.h"

using namespace sefaz_standin;
using dfe_test::Certs;

namespace {

// The single element inside the Body is compared literally by the test of BodyContent below, so a
// change here has to be made there too.
const std::string kEnvelope =
    "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><consStatServ "
    "versao=\"4.00\"/></soap12:Body></soap12:Envelope>";

// Gives each test a fresh server and one client with the test e-CNPJ, aimed at /ws. No handler is
// installed: a test sets its own with Handle before it sends. The directory is declared before the
// engine, so the CA bundle in it outlives the client that uses it.
class StandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Settings().CABundle = dfe_test::WriteCaBundle(dir);
    engine.SetCertificate(Certs().eCnpj.Cert(), Certs().eCnpj.Key());
    engine.SetURL(server->Url("/ws"));
  }

  // The content type is set on each call, so a test that sends a wrong one does not affect the
  // next request. An HTTP error status comes back as a normal response, to be read with
  // HttpResultCode; a broken exchange throws instead.
  std::string Send(const std::string& body, const std::string& mimeType = "application/soap+xml") {
    engine.Settings().MimeType = mimeType;
    std::string resp;
    engine.Execute(body, resp);
    return resp;
  }

  testsupport::TempDir dir;
  std::unique_ptr<SefazServer> server = dfe_test::StartServer();
  TZOViCurlReqResp engine;
};

TEST_F(StandinTest, RefusesWhatIsNoSoap12Request) {
  // The handler would answer anything with success, so the refusals below must come from the
  // checks the server makes before calling it.
  server->Handle("/ws", Always(Envelope("<r/>")));
  struct Case {
    const char* body;
    const char* mime;
    int status;
    const char* why;
  };
  // In turn: a good envelope under the wrong content type, well-formed XML that is no envelope, an
  // unfinished tag, and an envelope in the SOAP 1.1 namespace.
  const Case cases[] = {
      {kEnvelope.c_str(), "text/xml", 415, "Content-Type is not application/soap+xml"},
      {"<consStatServ/>", "application/soap+xml", 400, "not a SOAP 1.2 envelope"},
      {"<soap12:Envelope", "application/soap+xml", 400, "not well-formed"},
      {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/></s:Envelope>",
       "application/soap+xml", 400, "not a SOAP 1.2 envelope"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const std::string resp = Send(c.body, c.mime);
    EXPECT_EQ(engine.HttpResultCode(), c.status) << c.body;
    // Each refusal is a SOAP fault that blames the sender, whatever the HTTP status.
    EXPECT_NE(resp.find("<soap:Value>soap:Sender</soap:Value>"), std::string::npos);
    EXPECT_NE(resp.find(c.why), std::string::npos) << resp;
  }
  // Refused requests are counted as well, one for each of the four cases.
  EXPECT_EQ(server->RequestCount(), 4);
}

TEST_F(StandinTest, UnknownPathsAreNotFound) {
  engine.SetURL(server->Url("/ws/Nenhum"));
  Send(kEnvelope);
  EXPECT_EQ(engine.HttpResultCode(), 404);
}

TEST_F(StandinTest, FailOnceThenSucceedCountsBothRequests) {
  server->Handle("/ws", FailOnceThen(Always(Envelope("<ok/>"))));
  // The first request is cut off without a response, which the client reports as an exception. The
  // third one shows that the failure does not come back, and the count of 3 includes the failed
  // request.
  EXPECT_THROW(Send(kEnvelope), EZOViCurlReqResp);
  EXPECT_NE(Send(kEnvelope).find("<ok/>"), std::string::npos);
  EXPECT_NE(Send(kEnvelope).find("<ok/>"), std::string::npos);
  EXPECT_EQ(server->RequestCount(), 3);
}

// Each client keeps its connection open between its requests, as with the real services,
// and one client's kept connection never holds up another's.
TEST_F(StandinTest, ServesTheKeptConnectionsOfSeveralClientsAtOnce) {
  server->Handle("/ws", Always(Envelope("<ok/>")));
  TZOViCurlReqResp other;
  other.Settings().CABundle = engine.Settings().CABundle;
  other.Settings().MimeType = "application/soap+xml";
  // A different certificate makes this a second, separate client with a TLS session of its own.
  other.SetCertificate(Certs().eCpf.Cert(), Certs().eCpf.Key());
  other.SetURL(server->Url("/ws"));
  // The clients take turns, so each sends while the other's connection is open and idle. A server
  // that stayed with one connection until it closed would leave the other client waiting.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(Send(kEnvelope).find("<ok/>"), std::string::npos);
    std::string resp;
    other.Execute(kEnvelope, resp);
    EXPECT_NE(resp.find("<ok/>"), std::string::npos);
  }
  EXPECT_EQ(server->RequestCount(), 6);
  // Six requests over two handshakes prove that each client kept its first connection for all
  // three rounds.
  EXPECT_EQ(server->Handshakes(), 2);
}

TEST_F(StandinTest, AClientAskingForTheCloseGetsItsConnectionClosed) {
  server->Handle("/ws", Always(Envelope("<ok/>")));
  // Reads the headers of the latest response, so it has to be called after Send; an empty string
  // means that the server sent no Connection header.
  const auto connection = [this] {
    for (const std::string& line : engine.HeaderResp())
      if (line.starts_with("Connection:")) return line;
    return std::string();
  };
  Send(kEnvelope);
  EXPECT_EQ(connection(), "Connection: keep-alive");
  engine.AddHeader("Connection: close");
  Send(kEnvelope);
  EXPECT_EQ(connection(), "Connection: close");
}

TEST_F(StandinTest, ASequenceAnswersInOrderAndRepeatsTheLast) {
  // Two replies for three requests: the third request has to get the second reply again.
  server->Handle("/ws", Sequence({Fault("primeira"), Envelope("<segunda/>")}));
  EXPECT_NE(Send(kEnvelope).find("primeira"), std::string::npos);
  EXPECT_NE(Send(kEnvelope).find("<segunda/>"), std::string::npos);
  EXPECT_NE(Send(kEnvelope).find("<segunda/>"), std::string::npos);
}

TEST_F(StandinTest, AHandlerSeesTheBodyContentOfTheEnvelope) {
  std::string seen;
  // The lambda writes to a local of this test through a reference. That holds because Send waits
  // for the response, so the handler has run before `seen` is read.
  server->Handle("/ws", [&seen](const Request& request) {
    seen = BodyContent(request.body);
    return Envelope("<retConsStatServ><xMotivo>" + StatusText(107) + "</xMotivo></retConsStatServ>");
  });
  const std::string resp = Send(kEnvelope);
  EXPECT_EQ(seen, "<consStatServ versao=\"4.00\"/>");
  // The accented letters check that the text passes as UTF-8 from the status table to the client
  // unchanged.
  EXPECT_NE(resp.find("<xMotivo>Serviço em Operação</xMotivo>"), std::string::npos) << resp;
  EXPECT_EQ(BodyContent(resp), "<retConsStatServ><xMotivo>Serviço em Operação</xMotivo></retConsStatServ>");
}

TEST(StandinStatusCodes, ComeFromTheSefazTable) {
  EXPECT_EQ(StatusText(100), "Autorizado o uso da NF-e");
  // A code missing from the table throws, so a mistyped status cannot go out with an empty motive.
  EXPECT_THROW(StatusText(1), std::out_of_range);
}

TEST(StandinKeyDigit, IsTheModulo11DigitOfTheOther43Digits) {
  struct Case {
    const char* name;
    std::string key;
    int cStat;
  };
  // The digits are weighted 2 to 9 from the right, over and over, and the sum is taken modulo 11.
  // The first key sums to 479, remainder 6, so its digit is 11 - 6 = 5. Remainders 0 and 1 would
  // give 11 and 10, which are no single digits, and both become 0. The last three keys fail on
  // their form, whatever their digit. A cStat of 0 means that the key is accepted.
  const Case cases[] = {
      {"remainder 6 gives 5", "35240511222333000181650010000000011123456785", 0},
      {"remainder 9 gives 2", "35240511222333000181650010000000021123456782", 0},
      {"remainder 1 gives 0", "35240511222333000181650010000000031123456780", 0},
      {"remainder 0 gives 0", "35240511222333000181650010000000151123456780", 0},
      {"digit one more", "35240511222333000181650010000000011123456786", 236},
      {"digit 1 where 0 is due", "35240511222333000181650010000000151123456781", 236},
      {"43 digits", "3524051122233300018165001000000001112345678", 236},
      {"45 digits", "352405112223330001816500100000000111234567855", 236},
      {"a letter", "35240511222333000181650010000000011123456A85", 236},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckKeyDigit(c.key), c.cStat) << c.name;
}

TEST(StandinByteText, Base64AndHexOfTheStandardAlphabets) {
  struct Case {
    std::string bytes;
    std::string base64;
  };
  // One, two and three bytes cover both paddings and none. The last case gives its length because
  // a zero byte would end the literal early; its bytes 00 FF FE split into 0, 15, 63 and 62, which
  // reach the two symbols at the end of the alphabet.
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{std::string("\0\xff\xfe", 3), "AP/+"}}) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.base64) << c.base64;
    EXPECT_EQ(DecodeBase64(c.base64), c.bytes) << c.base64;
  }
  EXPECT_EQ(DecodeBase64(" Zm9v\r\nZm8=\n"), "foofo") << "blanks and line breaks are skipped";
  // Bad input gives an empty result as a whole, not the part decoded so far: "Zm9vZ" does not
  // yield "foo".
  for (const char* notBase64 : {"Zm9", "Zm9*", "Zm9vZ"}) EXPECT_EQ(DecodeBase64(notBase64), "") << notBase64;
  EXPECT_EQ(UpperHex(std::string("\x01\xab\xff", 3)), "01ABFF");
}

}  // namespace
