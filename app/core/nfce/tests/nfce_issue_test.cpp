// A sale on the demo shop finished with F2 and issued as an NFC-e against the stand-in
// SEFAZ over TLS, through the real NF-e component: authorised, refused, denied, with
// SEFAZ unreachable or its answer lost, with the checkout killed after the send, and
// with weighed items; each time the sale row, the numbers, the saved XML and the stock.
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <thread>

#include "app/core/finish/unfinished_sales.h"
#include "app/core/nfce/tests/nfce_issue_fixture.h"
#include "dfe/base/byte_encoding.h"
#include "dfe/tests/ssl_test_support.h"
#include "testsupport/child_process.h"
#include "testsupport/cutting_relay.h"
#include "testsupport/firebird_db.h"
#include "testsupport/firebird_server.h"
#include "testsupport/pinned_time_zone.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/xml_tag.h"

namespace nfce_test {
namespace {

TEST_F(NfceIssueTest, ASaleWithTheBuyersCpfEndsInAnAuthorisedNfceSavedSignedValidAndPrinted) {
  Item(1, "16.2", 2);
  Item(50, "10.27", 1);
  const int sale = screen.venda.cupId;
  const double arroz = Stock(1);
  FinishWithCpf("DINHEIRO", "50,00");

  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  const db::ResultSet row = Row(sale);
  EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(row(0, "CUP_NOTA").AsInteger(), 1);
  EXPECT_EQ(row(0, "CUP_TOT_TROCO").AsCurrency(), util::Currency::Parse("7.33"));
  const std::string key = row(0, "CUP_NFCE_CHAVE").AsString();
  ASSERT_EQ(key.size(), 44u);
  EXPECT_EQ(NextNumber(), 2);
  EXPECT_EQ(Stock(1), arroz - 2);
  EXPECT_GT(screen.venda.cupId, sale);
  EXPECT_EQ(screen.memHistorico, std::vector<std::string>{"NFCe Gerada - 1"});
  EXPECT_TRUE(Pending().empty());
  ASSERT_TRUE(sefaz->Services().Document(key));
  EXPECT_TRUE(sefaz->Services().Document(key)->Authorised());

  const std::string file = shop.File("NFCe/XML/" + key + "-nfe.xml");
  const std::string xml = SavedXml(key);
  EXPECT_NE(xml.find("<nfeProc versao=\"4.00\""), std::string::npos);
  EXPECT_NE(xml.find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_NE(xml.find("<dest><CPF>52998224725</CPF>"), std::string::npos);
  EXPECT_NE(xml.find("<detPag><tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>7.33</vTroco>"), std::string::npos);
  std::string output;
  const std::string certificate = shop.File("ecnpj.pem");
  ASSERT_EQ(dfe_test::Executar("openssl pkcs12 -in '" + shop.File("NFCe/Certificados/ecnpj.pfx") +
                                   "' -passin pass:1234 -nokeys -clcerts -out '" + certificate + "'",
                               output),
            0)
      << output;
  EXPECT_EQ(dfe_test::Executar(
                "xmlsec1 --verify --id-attr:Id infNFe --pubkey-cert-pem '" + certificate + "' '" + file + "'", output),
            0)
      << output;
  EXPECT_EQ(dfe_test::Executar("xmllint --noout --nonet --schema '" + std::string(PDV_SCHEMAS) +
                                   "/PL_009_V4/procNFe_v4.00.xsd' '" + file + "'",
                               output),
            0)
      << output;

  // The QR code's hash is the SHA-1 of its parameters followed by the shop's CSC.
  const std::string qrCode = util::ExtrairConteudoTag(xml, "qrCode", false, false, false);
  const std::string parameters = qrCode.substr(qrCode.find("p=") + 2);
  const std::string prefix = parameters.substr(0, parameters.rfind('|'));
  EXPECT_EQ(prefix, key + "|2|2|1");
  const std::string csc = util::IniFile(shop.File("NFCe/NFCe.ini")).ReadString("Geral", "Token");
  const std::string signed_ = prefix + csc;
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(signed_.data()), signed_.size(), digest);
  EXPECT_EQ(parameters.substr(parameters.rfind('|') + 1),
            dfe::BytesParaHexa(std::string(reinterpret_cast<char*>(digest), SHA_DIGEST_LENGTH)));

  const std::string pdf = shop.File("pdf/" + key + "-nfe.pdf");
  ASSERT_TRUE(util::FileExists(pdf));
  EXPECT_EQ(dfe_test::Executar("pdftotext -layout '" + pdf + "' -", output), 0);
  for (const char* expected : {"MERCADINHO BOA VISTA", "529.982.247-25", "NOTA FISCAL EMITIDA EM AMBIENTE DE",
                               "CAFÉ TORRADO", "42,67", "Protocolo de Autorização"})
    EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}

// The DANFCe's texts of a date-time ("10/03/2026 18:16:09") on the receipt, in order.
std::vector<util::DateTime> DateTimes(const std::string& text) {
  static const std::regex kDateTime(R"((\d\d)/(\d\d)/(\d{4}) (\d\d):(\d\d):(\d\d))");
  std::vector<util::DateTime> found;
  for (std::sregex_iterator it(text.begin(), text.end(), kDateTime), end; it != end; ++it) {
    const std::smatch& m = *it;
    found.push_back(util::DateTime::Encode(std::stoi(m[3]), std::stoi(m[2]), std::stoi(m[1]), std::stoi(m[4]),
                                           std::stoi(m[5]), std::stoi(m[6])));
  }
  return found;
}

// On a machine whose clock is UTC the demo shop's document is written in SP's zone, and its
// DANFCe shows the emission and SEFAZ's authorisation (answered in SP's zone) on one clock.
TEST_F(NfceIssueTest, OnAUtcMachineTheDocumentAndItsDanfceKeepTheShopsZone) {
  testsupport::PinnedTimeZone utc("UTC");
  Item(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  FinishWithCpf("DINHEIRO", "20,00");
  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();

  const std::string xml = SavedXml(key);
  const std::string dhEmi = util::ExtrairConteudoTag(xml, "dhEmi", false, false, false);
  const std::string dhRecbto = util::ExtrairConteudoTag(xml, "dhRecbto", false, false, false);
  EXPECT_TRUE(dhEmi.ends_with("-03:00")) << dhEmi;
  EXPECT_TRUE(dhRecbto.ends_with("-03:00")) << dhRecbto;

  std::string receipt;
  ASSERT_EQ(dfe_test::Executar("pdftotext -layout '" + shop.File("pdf/" + key + "-nfe.pdf") + "' -", receipt), 0);
  const std::vector<util::DateTime> moments = DateTimes(receipt);
  ASSERT_EQ(moments.size(), 2u) << receipt;  // the emission, then the authorisation
  const double seconds = (moments[1].Value() - moments[0].Value()) * 86400;
  EXPECT_GE(seconds, -1) << receipt;
  EXPECT_LT(seconds, 120) << receipt;
  EXPECT_EQ(moments[0].Format("yyyy-mm-dd") + "T" + moments[0].Format("hh:nn:ss") + "-03:00", dhEmi);
}

// The payments group declares what the buyer gave with each method, the change on its own;
// the receivables are the shop's ledger (installments, the operator's fee), not the
// buyer's payments.
TEST_F(NfceIssueTest, ThePaymentsAreWhatTheBuyerGaveNotTheShopsNetReceivables) {
  Item(1, "50", 2);
  const int sale = screen.venda.cupId;
  const int pedido = screen.venda.cupPedido;
  FinishWithCpf({{"CREDITO", {"60,00", "3"}}, {"DINHEIRO", {"50,00"}}});
  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  ASSERT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  const db::ResultSet receivables = connection.Execute(
      "SELECT COUNT(*) AS n, SUM(cre_vlr_receber) AS total FROM receber WHERE cup_pedido = ?", {pedido});
  const std::string xml = SavedXml(Row(sale)(0, "CUP_NFCE_CHAVE").AsString());
  EXPECT_NE(xml.find("<detPag><tPag>03</tPag><vPag>60.00</vPag><card><tpIntegra>2</tpIntegra>"
                     "<CNPJ>01027058000191</CNPJ><tBand>01</tBand><cAut>111</cAut></card></detPag>"
                     "<detPag><tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>10.00</vTroco>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<vNF>100.00</vNF>"), std::string::npos);
  // 60.00 of card with the operator's 2.5 % in three installments, and the 40.00 of cash
  // that paid the sale.
  EXPECT_EQ(receivables(0, "N").AsInteger(), 4);
  EXPECT_DOUBLE_EQ(receivables(0, "TOTAL").AsDouble(), 101.5);
}

// Two sales in a row take consecutive numbers; a document SEFAZ refuses gives its number
// back to the next NFC-e, so no number is left unused.
TEST_F(NfceIssueTest, ARefusedDocumentGivesItsNumberToTheNextNfce) {
  struct Case {
    const char* name;
    std::function<void()> refuse;
    const char* reason;
  };
  util::IniFile ini(shop.File("NFCe/NFCe.ini"));
  const std::string csc = ini.ReadString("Geral", "Token");
  const Case cases[] = {
      {"out of service", [this] { sefaz->Services().AddScript(OnAuthorisation(Scripted::OutOfService, 108)); },
       "Paralisado"},
      {"QR code of another CSC", [&ini] { ini.WriteString("Geral", "Token", "OUTRO0123456789ABCDEF0123456789ABCD"); },
       "QR-Code"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Item(1, "16.2", 1);
    FinishWithCpf("DINHEIRO", "16,20");
    ASSERT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(screen.venda.cupId - 1)(0, "CUP_NOTA").AsInteger(), ++number);

    c.refuse();
    Item(1, "16.2", 1);
    const int refused = screen.venda.cupId;
    FinishWithCpf("DINHEIRO", "16,20");
    ASSERT_EQ(prompter.errors.size(), 2u);
    EXPECT_NE(prompter.errors[0].find(c.reason), std::string::npos) << prompter.errors[0];
    EXPECT_EQ(prompter.errors[1], "Falha ao Emitir NFCe!");
    EXPECT_EQ(screen.venda.cupId, refused) << "the sale stays open";
    EXPECT_EQ(Row(refused)(0, "CUP_STATUS").AsString(), "Emitido");
    EXPECT_TRUE(Row(refused)(0, "CUP_NFCE_CHAVE").IsNull());
    EXPECT_EQ(FreeNumbers(), 1);
    EXPECT_TRUE(Pending().empty());
    prompter.errors.clear();

    ini.WriteString("Geral", "Token", csc);
    FinishWithCpf("DINHEIRO", "16,20");
    ASSERT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(refused)(0, "CUP_STATUS").AsString(), "Autorizado");
    EXPECT_EQ(Row(refused)(0, "CUP_NOTA").AsInteger(), ++number) << "the number given back";
    EXPECT_EQ(FreeNumbers(), 0);
    EXPECT_EQ(NextNumber(), number + 1);
  }
}

TEST_F(NfceIssueTest, ADeniedDocumentKeepsItsNumberAndXmlAndEndsTheSaleAsDenied) {
  Item(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  const double arroz = Stock(1);
  sefaz->Services().AddScript(OnAuthorisation(Scripted::Deny, 302));
  FinishWithCpf("DINHEIRO", "16,20");

  ASSERT_EQ(prompter.errors.size(), 2u) << Errors();
  EXPECT_NE(prompter.errors[0].find("NFC-e denegada: 302"), std::string::npos) << prompter.errors[0];
  EXPECT_EQ(prompter.errors[1], "NFCe Denegada pela SEFAZ! A venda foi encerrada com a nota denegada.");
  const db::ResultSet row = Row(sale);
  EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Denegado");
  EXPECT_EQ(row(0, "CUP_NOTA").AsInteger(), 1);
  const std::string key = row(0, "CUP_NFCE_CHAVE").AsString();
  EXPECT_NE(SavedXml(key).find("<cStat>302</cStat>"), std::string::npos);
  EXPECT_EQ(NextNumber(), 2);
  EXPECT_EQ(FreeNumbers(), 0) << "a denied number is used up";
  EXPECT_FALSE(util::FileExists(shop.File("pdf/" + key + "-nfe.pdf"))) << "no DANFCe for a denied document";
  EXPECT_EQ(Stock(1), arroz - 1);
  EXPECT_GT(screen.venda.cupId, sale);
  EXPECT_TRUE(screen.memHistorico.empty());
}

// The files written whole into a folder while it is watched, with how many times each was.
class FolderWrites {
 public:
  explicit FolderWrites(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    util::ForceDirectories(folder);
    if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
      throw std::runtime_error("inotify: " + folder);
  }
  ~FolderWrites() { close(fd_); }
  FolderWrites(const FolderWrites&) = delete;
  FolderWrites& operator=(const FolderWrites&) = delete;

  // The writes since the last call (a file written to a temporary name and renamed counts
  // once, under its final name).
  std::map<std::string, int> Take() {
    alignas(inotify_event) char buffer[64 * 1024];
    std::map<std::string, int> writes;
    for (ssize_t length; (length = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        const std::string name = event->len > 0 ? event->name : "";
        if (name.ends_with("-nfe.xml")) ++writes[name];
        at += sizeof(inotify_event) + event->len;
      }
    }
    return writes;
  }

 private:
  int fd_;
};

// The shop's XML folder is where the accountant reads the issued documents: a document
// SEFAZ authorised or denied is saved there once, with its protocol; one SEFAZ refused or
// never got, whose number goes back, leaves nothing there.
TEST_F(NfceIssueTest, OnlyWhatSefazAuthorisedOrDeniedReachesTheXmlFolderSavedOnce) {
  struct Case {
    const char* name;
    std::function<void()> script;
    const char* protocolStatus;  // nullptr: nothing saved
  };
  util::IniFile ini(shop.File("NFCe/NFCe.ini"));
  const std::string csc = ini.ReadString("Geral", "Token");
  const Case cases[] = {
      {"authorised", [] {}, "<cStat>100</cStat>"},
      {"denied", [this] { sefaz->Services().AddScript(OnAuthorisation(Scripted::Deny, 302)); }, "<cStat>302</cStat>"},
      {"refused for its QR code", [&ini] { ini.WriteString("Geral", "Token", "OUTRO0123456789ABCDEF0123456789ABCD"); },
       nullptr},
      {"service out of order", [this] { sefaz->Services().AddScript(OnAuthorisation(Scripted::OutOfService, 108)); },
       nullptr},
      {"a fault: SEFAZ never got it", [this] { sefaz->Services().AddScript(OnAuthorisation(Scripted::Fault)); },
       nullptr},
  };
  FolderWrites xmlFolder(shop.File("NFCe/XML"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (screen.total == util::Currency()) Item(1, "16.2", 1);  // else the sale a refusal left open
    const int sale = screen.venda.cupId;
    c.script();
    FinishWithCpf("DINHEIRO", "16,20");
    ini.WriteString("Geral", "Token", csc);
    prompter.errors.clear();
    const std::map<std::string, int> writes = xmlFolder.Take();
    if (!c.protocolStatus) {
      EXPECT_TRUE(writes.empty()) << writes.begin()->first;
      EXPECT_TRUE(Row(sale)(0, "CUP_NFCE_CHAVE").IsNull());
      EXPECT_TRUE(Pending().empty());
      continue;
    }
    const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
    EXPECT_EQ(writes, (std::map<std::string, int>{{key + "-nfe.xml", 1}}));
    EXPECT_NE(SavedXml(key).find(c.protocolStatus), std::string::npos);
  }
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(shop.File("NFCe/XML")))
    kept.push_back(entry.path().filename().string());
  EXPECT_EQ(kept.size(), 2u);
}

TEST_F(NfceIssueTest, ALostAnswerIsSettledByTheQueryOfItsKey) {
  Item(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  sefaz->Services().AddScript(OnAuthorisation(Scripted::Drop));
  FinishWithCpf("DINHEIRO", "16,20");
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_NE(SavedXml(Row(sale)(0, "CUP_NFCE_CHAVE").AsString()).find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_GT(screen.venda.cupId, sale);
}

TEST_F(NfceIssueTest, ThreeWeighedItemsWhoseLinesRoundUpAreAuthorised) {
  Item(341, "9.89", 0.755);   // 7.46695
  Item(353, "6.86", 1.125);   // 7.7175
  Item(389, "31.28", 0.255);  // 7.9764
  ASSERT_EQ(screen.total, util::Currency::Parse("23.17"));
  const int sale = screen.venda.cupId;
  FinishWithCpf("PIX", "23,17");
  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  const std::string xml = SavedXml(Row(sale)(0, "CUP_NFCE_CHAVE").AsString());
  for (const char* expected :
       {"<qCom>0.7550</qCom>", "<vProd>7.47</vProd>", "<vProd>7.72</vProd>", "<vProd>7.98</vProd>", "<vNF>23.17</vNF>",
        "<tPag>17</tPag><vPag>23.17</vPag>", "<cStat>100</cStat>"})
    EXPECT_NE(xml.find(expected), std::string::npos) << expected;
}

// The settings are read at every issue; a wrong environment falls back to homologation
// and is reported once, not at every sale.
TEST_F(NfceIssueTest, ASettingsProblemIsReportedOnceAndTheSalesGoOn) {
  util::IniFile(shop.File("NFCe/NFCe.ini")).WriteString("WebService", "Ambiente", "H");
  for (int i = 0; i < 2; ++i) {
    Item(1, "16.2", 1);
    FinishWithCpf("DINHEIRO", "16,20");
  }
  ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
  EXPECT_NE(prompter.errors[0].find("Ambiente"), std::string::npos);
  EXPECT_NE(util::ReadTextFile(errorLog.FileName()).find("Falha Ler Configuracao NFCe"), std::string::npos);
  EXPECT_EQ(NextNumber(), 3);
}

// "In one transaction": a failure recording the number and key on the sale row leaves
// the number unused and sends nothing.
TEST_F(NfceIssueTest, AFailureRecordingTheNumberGivesNothingAwayAndSendsNothing) {
  FailSaleUpdatesWhen("NEW.CUP_NFCE_CHAVE IS NOT NULL", "chave recusada");
  Item(1, "16.2", 1);
  FinishWithCpf("DINHEIRO", "16,20");
  ASSERT_EQ(prompter.errors.size(), 2u) << Errors();
  EXPECT_NE(prompter.errors[0].find("chave recusada"), std::string::npos);
  EXPECT_EQ(NextNumber(), 1);
  EXPECT_EQ(FreeNumbers(), 0);
  EXPECT_EQ(sefaz->Server().RequestCount(), 0);

  connection.Execute("DROP TRIGGER T_TESTE");
  FinishWithCpf("DINHEIRO", "16,20");
  ASSERT_EQ(prompter.errors.size(), 2u) << Errors();
  EXPECT_EQ(Row(screen.venda.cupId - 1)(0, "CUP_NOTA").AsInteger(), 1);
  EXPECT_TRUE(Pending().empty()) << "the journal entry of the failed attempt is gone";
}

// An authorised document whose answer cannot be recorded is reported, never lost: the sale
// ends (SEFAZ authorised it), the signed document stays in the journal, byte for byte, through
// a settling whose record fails too, and the next settling records the row and saves the
// nfeProc from the query of its key.
TEST_F(NfceIssueTest, AnAuthorisationThatCannotBeRecordedIsSettledLater) {
  FailSaleUpdatesWhen("NEW.CUP_STATUS = 'Autorizado'", "situacao recusada");
  Item(1, "16.2", 2);
  const int sale = screen.venda.cupId;
  const double arroz = Stock(1);
  FinishWithCpf("DINHEIRO", "32,40");
  ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
  EXPECT_NE(prompter.errors[0].find("situacao recusada"), std::string::npos) << prompter.errors[0];
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_GT(screen.venda.cupId, sale) << "SEFAZ authorised it: the sale is done";
  EXPECT_EQ(Stock(1), arroz - 2);
  const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
  EXPECT_EQ(Pending(), std::vector<std::string>{key});
  const std::string journaled = util::ReadFileBytes(shop.File("NFCe/Pendentes/" + key + "-nfe.xml"));

  prompter.errors.clear();
  issuer.ResolverPendentes();
  EXPECT_NE(Errors().find("situacao recusada"), std::string::npos) << Errors();
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_TRUE(util::ReadFileBytes(shop.File("NFCe/Pendentes/" + key + "-nfe.xml")) == journaled)
      << "the journal keeps the text its row names";

  connection.Execute("DROP TRIGGER T_TESTE");
  prompter.errors.clear();
  issuer.ResolverPendentes();
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), 1);
  EXPECT_NE(SavedXml(key).find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(NextNumber(), 2);
  EXPECT_EQ(Stock(1), arroz - 2) << "the stock is posted once";
}

class SefazDownTest : public NfceIssueTest {
 protected:
  SefazDownTest() : NfceIssueTest(false) {}
};

// With SEFAZ unreachable the document's fate is unknown: the sale stays open with its
// number held, and once SEFAZ answers that it does not know the key, the same number
// goes to the document sent then.
TEST_F(SefazDownTest, UnreachableThenBackTheSameNumberIsSentWithoutAGap) {
  Item(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  FinishWithCpf("DINHEIRO", "16,20");
  ASSERT_FALSE(prompter.errors.empty());
  EXPECT_EQ(prompter.errors.back(), "Falha ao Emitir NFCe!");
  EXPECT_EQ(screen.venda.cupId, sale);
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
  EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), 1);
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0], Row(sale)(0, "CUP_NFCE_CHAVE").AsString());

  // Still unreachable: no second document for the sale while its first is unsettled.
  prompter.errors.clear();
  FinishWithCpf("DINHEIRO", "16,20");
  EXPECT_EQ(prompter.errors.back(), "Falha ao Emitir NFCe!");
  EXPECT_EQ(Pending().size(), 1u);

  sefaz.emplace(shop.Path());
  prompter.errors.clear();
  FinishWithCpf("DINHEIRO", "16,20");
  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), 1);
  EXPECT_EQ(NextNumber(), 2);
  EXPECT_EQ(FreeNumbers(), 0);
  EXPECT_TRUE(Pending().empty());
}

// SEFAZ unreachable, then the checkout stopped with the sale paid and its NFC-e unsent: at
// the next start the unsent document's number comes back, the sale is named, and its NFC-e
// is issued then with the buyer's CPF under the number reserved before the stop.
TEST_F(SefazDownTest, APaidSaleLeftWithoutItsNfceIsIssuedAtTheNextStartWithItsNumber) {
  Item(1, "16.2", 2);
  const int sale = screen.venda.cupId;
  const double arroz = Stock(1);
  FinishWithCpf("DINHEIRO", "50,00");
  ASSERT_EQ(prompter.errors.back(), "Falha ao Emitir NFCe!");
  ASSERT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), 1);

  // The next start, SEFAZ back: the start-up road of the sale screen.
  sefaz.emplace(shop.Path());
  RecordingPrompter restart;
  restart.answers = {true, false};  // issue the NFC-e now; "Imprimir Cupom?"
  ErrorLog log{shop.Path(), restart};
  TZOViNFeDANFCeFortes report;
  app::ZOViNfceIssuer nfce{connection, log, shop.Path(), report};
  nfce.ResolverPendentes();
  EXPECT_EQ(FreeNumbers(), 1) << "never reached SEFAZ: its number is free again";
  std::vector<std::string> historico;
  app::UnfinishedSales(connection, log, restart, nfce, shop.Path()).Oferecer(operador, historico);
  SaleScreen next{connection, log, restart, chooser, operador};
  app::SaleFinisher(next, connection, log, restart, shop.Path(), {payments, tickets, nfce, tef}).PostPendingStock(1);

  ASSERT_EQ(restart.questions.size(), 2u);
  EXPECT_TRUE(restart.questions[0].starts_with("A venda " + std::to_string(sale) + " (R$ 32,40, paga em "))
      << restart.questions[0];
  EXPECT_TRUE(restart.errors.empty()) << restart.errors[0];
  const db::ResultSet row = Row(sale);
  EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(row(0, "CUP_NOTA").AsInteger(), 1);
  EXPECT_EQ(NextNumber(), 2);
  EXPECT_EQ(FreeNumbers(), 0);
  EXPECT_EQ(historico, std::vector<std::string>{"NFCe Gerada - 1"});
  const std::string xml = SavedXml(row(0, "CUP_NFCE_CHAVE").AsString());
  EXPECT_NE(xml.find("<dest><CPF>52998224725</CPF>"), std::string::npos);
  EXPECT_NE(xml.find("<detPag><tPag>01</tPag><vPag>50.00</vPag></detPag><vTroco>17.60</vTroco>"), std::string::npos);
  EXPECT_EQ(Stock(1), arroz - 2) << "the stock is posted once";
  EXPECT_TRUE(Pending().empty());
}

// The checkout killed while SEFAZ's answer is on its way: at the next start the key is
// queried, the sale is completed with the number it had, and the next NFC-e takes the
// next number.
TEST_F(NfceIssueTest, ACrashAfterTheSendIsSettledAtTheNextStartWithoutReusingOrLosingTheNumber) {
  Item(1, "16.2", 2);
  const int sale = screen.venda.cupId;
  SaleRecord venda = screen.venda;
  venda.status = "Emitido";
  venda.totCupom = screen.total;
  venda.totRecebido = screen.total;
  venda.Post(connection);
  const double arroz = Stock(1);
  connection.Close();
  Script slow = OnAuthorisation(Scripted::TimeOut);
  slow.delay = std::chrono::seconds(60);
  sefaz->Services().AddScript(slow);

  {
    testsupport::ChildProcess checkout(
        {NFCE_ISSUE_CHILD, shop.Path(), std::to_string(sale), kCpf, "DINHEIRO", "32.40"});
    std::optional<std::string> sent;
    for (int i = 0; i < 400 && !sent; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::vector<std::string> pending = Pending();
      if (!pending.empty() && sefaz->Services().Document(pending[0])) sent = pending[0];
    }
    ASSERT_TRUE(sent) << "the stand-in never received the document";
    checkout.Stop(SIGKILL);
  }
  // The stand-in serves one connection at a time: the one still holding back the dead
  // checkout's answer goes with it, and the stand-in starts again from its records.
  sefaz.reset();
  sefaz.emplace(shop.Path());

  connection.Open(shop.Database());
  TZOViNFeDANFCeFortes restartedDanfce;
  app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
  restarted.ResolverPendentes();
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  const db::ResultSet row = Row(sale);
  EXPECT_EQ(row(0, "CUP_STATUS").AsString(), "Autorizado");
  EXPECT_EQ(row(0, "CUP_NOTA").AsInteger(), 1);
  EXPECT_NE(SavedXml(row(0, "CUP_NFCE_CHAVE").AsString()).find("<cStat>100</cStat>"), std::string::npos);
  EXPECT_EQ(Stock(1), arroz - 2);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(NextNumber(), 2);

  screen.iniciar_venda();
  Item(1, "16.2", 1);
  FinishWithCpf("DINHEIRO", "16,20");
  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(Row(screen.venda.cupId - 1)(0, "CUP_NOTA").AsInteger(), 2);
}

// The shop's database on a Firebird server, the checkout reaching it through a relay that
// loses the link right after the server committed the transaction recording the sale's NFC-e
// number and key, before the commit's answer reaches the checkout.
class LostCommitAnswerTest : public NfceIssueTest {
 protected:
  LostCommitAnswerTest()
      : database(server.CreateDatabase(shop.File("SERVIDOR.FDB"), {testsupport::FirebirdDb::DemoScript()})),
        relay(ServerPort(), [this] {
          return !watcher
                      .Execute("SELECT cup_id FROM nfce WHERE cup_id = ? AND cup_nfce_chave IS NOT NULL",
                               {watchedSale.load()})
                      .Empty();
        }) {
    db::ConnectionParams throughRelay = database;
    throughRelay.database =
        "127.0.0.1/" + std::to_string(relay.Port()) + database.database.substr(database.database.find(':'));
    connection.Open(throughRelay);
    screen.iniciar_venda();
  }
  // The server may stop with this fixture: the checkout's connection closes first.
  ~LostCommitAnswerTest() override { connection.Close(); }

  int ServerPort() {
    watcher.Open(database);
    return std::stoi(server.Host().substr(server.Host().find('/') + 1));
  }

  testsupport::FirebirdServer server;
  db::ConnectionParams database;
  db::Connection watcher;  // the relay's, straight to the server
  std::atomic<int> watchedSale{0};
  testsupport::CuttingRelay relay;
};

// The commit went through: the sale holds its number and key, so the signed document, never
// sent, stays in the journal; the next start asks SEFAZ, which does not know the key, and
// gives the number back to the next NFC-e.
TEST_F(LostCommitAnswerTest, TheDocumentOfACommittedNumberStaysAndTheNextStartGivesTheNumberBack) {
  Item(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  watchedSale = sale;
  FinishWithCpf("DINHEIRO", "16,20");
  ASSERT_TRUE(relay.Cut());
  EXPECT_NE(Errors().find("Sem resposta do banco de dados ao gravar o número da NFC-e"), std::string::npos) << Errors();
  EXPECT_EQ(sefaz->Server().RequestCount(), 0) << "nothing is sent while the number's record is unknown";

  connection.Open(database);
  const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
  ASSERT_EQ(key.size(), 44u);
  EXPECT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), 1);
  EXPECT_EQ(Pending(), std::vector<std::string>{key}) << "the committed number's document is kept";

  prompter.errors.clear();
  TZOViNFeDANFCeFortes restartedDanfce;
  app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
  restarted.ResolverPendentes();
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_TRUE(Row(sale)(0, "CUP_NFCE_CHAVE").IsNull());
  EXPECT_EQ(FreeNumbers(), 1);
  EXPECT_TRUE(Pending().empty());
  EXPECT_TRUE(std::filesystem::is_empty(shop.File("NFCe/Pendentes"))) << "the entry goes with its note";
}

// A pending entry whose key no sale row holds: one noted as a commit left without answer goes
// when its sale is there (that commit never happened, the document was never sent); any other
// stays, reported once, as a document this database does not know.
TEST_F(NfceIssueTest, AnEntryNoSaleHoldsGoesOnlyWhenItsCommitIsKnownNotToHaveHappened) {
  Item(1, "16.2", 1);
  const int sale = screen.venda.cupId;
  FinishWithCpf("DINHEIRO", "16,20");
  const std::string key = Row(sale)(0, "CUP_NFCE_CHAVE").AsString();
  const std::string document = SavedXml(key);
  ASSERT_FALSE(document.empty()) << Errors();
  const std::string otherKey = key.substr(0, 43) + (key.back() == '0' ? "1" : "0");
  const struct {
    const char* name;
    std::optional<std::string> note;  // <key>-venda.txt
    bool goes;
  } rows[] = {
      {"noted, its sale there", std::to_string(sale), true},
      {"not noted", std::nullopt, false},
      {"noted, a sale this database does not have", "999999", false},
      {"noted with no sale's id", "abc", false},
  };
  const app::NfcePendingJournal journal(shop.Path());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    journal.Gravar(otherKey, document);
    if (row.note) util::WriteFileAtomic(shop.File("NFCe/Pendentes/" + otherKey + "-venda.txt"), *row.note);
    prompter.errors.clear();
    TZOViNFeDANFCeFortes restartedDanfce;
    app::ZOViNfceIssuer restarted(connection, errorLog, shop.Path(), restartedDanfce);
    restarted.ResolverPendentes();
    if (row.goes) {
      EXPECT_TRUE(Pending().empty());
      EXPECT_TRUE(prompter.errors.empty()) << Errors();
    } else {
      EXPECT_EQ(Pending(), std::vector<std::string>{otherKey});
      EXPECT_NE(Errors().find("não é de nenhuma venda deste banco de dados; ele fica onde está"), std::string::npos)
          << Errors();
    }
    journal.Remover(otherKey);
  }
  EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
}

}  // namespace
}  // namespace nfce_test
