// Scripted failures reach the client over TLS as a failing tax service would; the
// envelope checks refuse what is not meant for a service; a scenario file sets the
// stand-in up and names the line of a mistake.
#include <gtest/gtest.h>

#include "standins/sefaz/scenario_file.h"
#include "standins/sefaz/soap.h"
#include "standins/sefaz/tests/sefaz_fixture.h"
#include "testsupport/thrown_message.h"

namespace sefaz_test {
namespace {

// Builds a script that is used up by one request, since `times` is 1. Tests that need it to last
// set `times` to 0 afterwards, which keeps it until the scripts are cleared.
Script Scripting(Scripted what, std::string_view forService, std::string key = {}) {
  Script script;
  script.what = what;
  script.service = std::string(forService);
  script.key = std::move(key);
  script.times = 1;
  return script;
}

using ScriptsTest = SefazFixture;

// Each failure is scripted once, so the call after it must answer 107 again before the next one is
// added. All three go through the same client, which must recover from each.
TEST_F(ScriptsTest, FailuresBeforeHandlingReachTheClientAndStopAfterTheirTimes) {
  struct Case {
    Scripted what;
    int httpStatus;
    const char* inBody;
  };
  for (const Case& c : {Case{Scripted::Fault, 500, "<soap:Fault>"}, Case{Scripted::Empty, 200, "/></soap:Body>"},
                        Case{Scripted::Malformed, 200, "<cStat>1"}}) {
    SCOPED_TRACE(static_cast<int>(c.what));
    sefaz->AddScript(Scripting(c.what, service::kStatus));
    const ServiceAnswer failed = client.Call(service::kStatus, ConsStatServ());
    EXPECT_EQ(failed.httpStatus, c.httpStatus);
    // The fragment `<cStat>1` would also be found in a sound answer with 107, so for the malformed
    // case it is the null `Root()` on the next line that proves the answer cannot be read.
    EXPECT_NE(failed.body.find(c.inBody), std::string::npos) << failed.body;
    EXPECT_EQ(failed.Root(), nullptr) << "no answer to read";
    EXPECT_EQ(client.Call(service::kStatus, ConsStatServ()).Status(), 107);
  }
  EXPECT_EQ(client.Call(service::kStatus, ConsStatServ()).Status(), 107);
}

// In both halves the client gets an exception and no answer, although the tax service has
// authorised the document. A caller that sees such a failure cannot conclude that nothing was
// recorded.
TEST_F(ScriptsTest, ADroppedOrLateAnswerComesAfterTheBatchWasAuthorised) {
  DocumentFields dropped;
  sefaz->AddScript(Scripting(Scripted::Drop, service::kAuthorisation, AccessKey(dropped)));
  EXPECT_THROW(client.Call(service::kAuthorisation, EnviNFe({SignedDocument(dropped)})), EZOViCurlReqResp);
  ASSERT_TRUE(sefaz->Document(AccessKey(dropped)));
  // Sending the document again is refused with 204, a duplicate, because the first attempt was
  // recorded before its answer was dropped.
  EXPECT_EQ(client.Call(service::kAuthorisation, EnviNFe({SignedDocument(dropped)})).Status("protNFe/infProt/cStat"),
            204);

  DocumentFields late;
  late.nNF = 2;
  Script timeOut = Scripting(Scripted::TimeOut, service::kAuthorisation);
  // The answer is held back for 1500 ms, well beyond the `TimeOut` of 300 set for the client
  // below, so the client gives up first.
  timeOut.delay = std::chrono::milliseconds(1500);
  sefaz->AddScript(timeOut);
  client.Engine().Settings().TimeOut = 300;
  EXPECT_THROW(client.Call(service::kAuthorisation, EnviNFe({SignedDocument(late)})), EZOViCurlReqResp);
  // The document is already on record with 100 when the client has given up, so the delay falls on
  // the answer and not on the authorisation.
  EXPECT_EQ(sefaz->Document(AccessKey(late))->cStat, 100);
  // The longer limit is put back so that the consult is not cut short as well.
  client.Engine().Settings().TimeOut = 10000;
  EXPECT_EQ(client.Call(service::kConsult, ConsSitNFe(AccessKey(late))).Status(), 100);
}

TEST_F(ScriptsTest, AScriptForAKeyTouchesOnlyTheRequestsNamingIt) {
  // The document is authorised before the script is added, because a fault tied to its key would
  // hit the authorisation too.
  const std::string key = Authorise(DocumentFields{});
  Script fault = Scripting(Scripted::Fault, {}, key);
  // 0 means no limit, so the script goes on failing requests until `ClearScripts`. That is why the
  // consult is made twice with the same result.
  fault.times = 0;
  sefaz->AddScript(fault);
  DocumentFields other;
  other.nNF = 2;
  // 217 is the ordinary answer for an unknown key. A fault reaching this request would show as
  // HTTP status 500.
  EXPECT_EQ(client.Call(service::kConsult, ConsSitNFe(AccessKey(other))).Status(), 217);
  EXPECT_EQ(client.Call(service::kConsult, ConsSitNFe(key)).httpStatus, 500);
  EXPECT_EQ(client.Call(service::kConsult, ConsSitNFe(key)).httpStatus, 500) << "until cleared";
  sefaz->ClearScripts();
  EXPECT_EQ(client.Call(service::kConsult, ConsSitNFe(key)).Status(), 100);
}

// A forged answer: the request is handled (the document is recorded), then the answer
// changes as a hostile host would change it: fields set from their own text, removed, or
// added under a parent that has none.
TEST_F(ScriptsTest, AForgedAnswerChangesTheAnswerOfAHandledRequest) {
  DocumentFields fields;
  const std::string key = AccessKey(fields);
  Script forge = Scripting(Scripted::Forge, service::kAuthorisation);
  // In a new value `{}` stands for the text the element already had: `1.0{}` on the batch status
  // 104 gives `1.0104`. An edit with `std::nullopt` removes the element. A missing element is
  // added when its parent exists, so `nRec` appears under the root while `infRec/nRec` has no
  // effect.
  forge.edits = {{"cStat", "1.0{}"},
                 {"protNFe/infProt/chNFe", "../x{}"},
                 {"protNFe/infProt/digVal", std::nullopt},
                 {"infRec/nRec", "1"},
                 {"nRec", "/tmp/x"}};
  sefaz->AddScript(forge);
  const ServiceAnswer forged = client.Call(service::kAuthorisation, EnviNFe({SignedDocument(fields)}));
  EXPECT_EQ(forged.Text("cStat"), "1.0104");
  EXPECT_EQ(forged.Text("protNFe/infProt/chNFe"), "../x" + key);
  // The status beside the edited fields keeps its value, so an edit touches only the path it
  // names.
  EXPECT_EQ(forged.Text("protNFe/infProt/cStat"), "100");
  EXPECT_EQ(sefaz_standin::xml::Find(forged.Root(), "protNFe/infProt/digVal"), nullptr);
  EXPECT_EQ(forged.Text("nRec"), "/tmp/x");
  EXPECT_EQ(sefaz_standin::xml::Find(forged.Root(), "infRec"), nullptr) << "no parent, nothing added";
  ASSERT_TRUE(sefaz->Document(key));
  // The consult finds the real key with status 100: the forgery changed what was sent and not what
  // was recorded.
  EXPECT_EQ(client.Call(service::kConsult, ConsSitNFe(key)).Status(), 100) << "once used, the script is gone";
}

// An element repeated (the copy then named by its position) and content that no XML reader
// takes, written into the answer as it stands.
TEST_F(ScriptsTest, AForgedAnswerRepeatsElementsAndCarriesRawMarkup) {
  using Kind = sefaz_standin::AnswerEdit::Kind;
  Script forge = Scripting(Scripted::Forge, service::kAuthorisation);
  // The edits are applied in order, and the copy has to come first because `protNFe[2]` does not
  // exist before it. There is no `protNFe[3]`, so that edit changes nothing. `Kind::Markup` puts
  // the text in without escaping it.
  forge.edits = {{"protNFe", std::nullopt, Kind::Copy},
                 {"protNFe[2]/infProt/cStat", "539"},
                 {"protNFe[3]/infProt/cStat", "999"},
                 {"protNFe[2]/infProt/xMotivo", "<b>&naoDeclarada;</b>", Kind::Markup}};
  sefaz->AddScript(forge);
  const ServiceAnswer forged = client.Call(service::kAuthorisation, EnviNFe({SignedDocument(DocumentFields{})}));
  EXPECT_EQ(forged.Root(), nullptr) << "an undeclared entity is no XML";
  // The answer cannot be parsed, so the elements are located by their position in the raw text.
  const std::size_t first = forged.body.find("<protNFe");
  const std::size_t second = forged.body.find("<protNFe", first + 1);
  ASSERT_NE(second, std::string::npos) << forged.body;
  EXPECT_EQ(forged.body.find("<protNFe", second + 1), std::string::npos) << "no third to edit";
  // The original still has its 100, and it stands before the copy begins, so the edits of
  // `protNFe[2]` left the first one alone.
  EXPECT_LT(forged.body.find("<cStat>100</cStat>", first), second);
  EXPECT_NE(forged.body.find("<cStat>539</cStat><xMotivo><b>&naoDeclarada;</b></xMotivo>", second), std::string::npos)
      << forged.body;
}

TEST_F(ScriptsTest, AnEnvelopeNotMeantForTheServiceIsRefusedWithASoapFault) {
  struct Case {
    const char* name;
    std::string action;
    std::string envelope;
    const char* reason;
  };
  const Case cases[] = {
      {"another service's action", ActionOf(service::kConsult), Envelope(service::kStatus, ConsStatServ()),
       "SOAPAction não reconhecida"},
      {"another service's namespace", ActionOf(service::kStatus), Envelope(service::kConsult, ConsStatServ()),
       "nfeDadosMsg no namespace"},
  };
  // The engine is driven directly so that action and envelope can disagree. Each case has one of
  // the two right and the other taken from the consult service, while the path stays that of the
  // status service.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client.Engine().Settings().SOAPAction = c.action;
    client.Engine().SetURL(server->Url("/ws/NFeStatusServico4.asmx"));
    std::string body;
    client.Engine().Execute(c.envelope, body);
    EXPECT_EQ(client.Engine().HttpResultCode(), 500);
    EXPECT_NE(body.find("<soap:Value>soap:Sender</soap:Value>"), std::string::npos) << body;
    EXPECT_NE(body.find(c.reason), std::string::npos) << body;
    // The record of the request names the service of the path, even when the action or the
    // namespace belonged to another.
    EXPECT_EQ(server->Requests().back().outcome, "NfeStatusServico envelope recusado");
  }
}

TEST(ScenarioFile, ReadsTheSettingsRegisterCodesAndScripts) {
  const sefaz_standin::Scenario scenario = sefaz_standin::ReadScenario(
      "# a shop in Paraná\n"
      "state PR\n"
      "environment 2\n"
      "cancel-deadline 0   # every cancellation late\n"
      "polls-while-processing 2\n"
      "csc 11222333 3 0123456789ABCDEF0123\n"
      "taxpayer PR 11222333000181 9012345678 EMPRESA TESTE LTDA\n"
      "deny 302 key=41240511222333000181650010000000011123456781 times=1\n"
      "out-of-service 109 service=NfeStatusServico\n"
      "time-out 2500 service=NfeAutorizacao times=2\n"
      "drop\n");
  // `ApplyTo` writes the settings into the options. `state PR` becomes the code 41, and the single
  // word `cancel-deadline` sets the deadlines of both NFC-e and NF-e.
  sefaz_standin::SefazOptions options;
  scenario.ApplyTo(options);
  EXPECT_EQ(options.cUF, 41);
  EXPECT_EQ(options.cancelDeadlineNFCe.count(), 0);
  EXPECT_EQ(options.cancelDeadlineNFe.count(), 0);
  EXPECT_EQ(options.pollsWhileProcessing, 2);
  ASSERT_EQ(scenario.cscs.size(), 1u);
  EXPECT_EQ(scenario.cscs[0].first, "11222333");
  EXPECT_EQ(scenario.cscs[0].second.id, 3);
  ASSERT_EQ(scenario.taxpayers.size(), 1u);
  // The name is the last value of its line and is kept with its spaces.
  EXPECT_EQ(scenario.taxpayers[0].name, "EMPRESA TESTE LTDA");
  EXPECT_EQ(scenario.taxpayers[0].cnpj, "11222333000181");
  // The scripts stand in the order of the file: `deny`, `out-of-service`, `time-out` and `drop`.
  // The indexes below rely on that.
  ASSERT_EQ(scenario.scripts.size(), 4u);
  EXPECT_EQ(scenario.scripts[0].cStat, 302);
  EXPECT_EQ(scenario.scripts[0].times, 1);
  EXPECT_EQ(scenario.scripts[1].service, "NfeStatusServico");
  EXPECT_EQ(scenario.scripts[2].delay.count(), 2500);
  EXPECT_EQ(scenario.scripts[3].what, Scripted::Drop);
  // A script without `times` gets 0, so it has no limit, whereas the denial above asked for 1.
  EXPECT_EQ(scenario.scripts[3].times, 0);
}

TEST(ScenarioFile, NamesTheLineOfAMistake) {
  struct Case {
    const char* text;
    const char* message;
  };
  for (const Case& c :
       {Case{"state XX", "scenario line 1: 'XX' is no number"}, Case{"\nstate 99", "scenario line 2: '99' is no state"},
        Case{"environment 3", "scenario line 1: the environment is 1 or 2"},
        Case{"deny 100", "scenario line 1: a denial is 110, 301 or 302"},
        Case{"out-of-service 107", "scenario line 1: out of service is 108 or 109"},
        Case{"fault when=now", "scenario line 1: unknown option 'when=now'"},
        Case{"drop times=many", "scenario line 1: 'many' is no number"},
        Case{"taxpayer SP 123 IE NOME", "scenario line 1: '123' is no CNPJ or CPF"},
        Case{"csc 11222333", "scenario line 1: 'csc' lacks a value"},
        Case{"# ok\n\nexplode", "scenario line 3: unknown word 'explode'"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(testsupport::ThrownMessage<std::runtime_error>([&] { sefaz_standin::ReadScenario(c.text); }, "(none)"),
              c.message);
  }
}

TEST(ScenarioFile, AppliedToAStandInItTakesEffect) {
  const sefaz_standin::Scenario scenario = sefaz_standin::ReadScenario(
      "state PR\n"
      "deny 110 service=NfeAutorizacao times=1\n"
      "out-of-service 108 service=NfeStatusServico times=1\n");
  sefaz_standin::SefazOptions options;
  scenario.ApplyTo(options);
  auto sefaz = dfe_test::MakeSefaz(options);
  scenario.ApplyTo(*sefaz);
  auto server = StartMounted(*sefaz);
  SefazClient client(server->Url(""));
  // The requests name state 41 to match `state PR`, as the document below does through `cUF`. The
  // outage is limited to one time, so the second request gets 107.
  EXPECT_EQ(client.Call(service::kStatus, ConsStatServ(2, 41)).Status(), 108);
  EXPECT_EQ(client.Call(service::kStatus, ConsStatServ(2, 41)).Status(), 107);
  DocumentFields fields;
  fields.cUF = 41;
  EXPECT_EQ(client.Call(service::kAuthorisation, EnviNFe({SignedDocument(fields)})).Status("protNFe/infProt/cStat"),
            110);
}

}  // namespace
}  // namespace sefaz_test
