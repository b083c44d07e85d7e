// What SEFAZ or whoever answers in its place writes reaches the operator as one plain line and
// the error log as one line with the HTTP status and the answer's bytes, escaped, on F2's
// authorisation and on the settling of a pending NFC-e alike: answers with nothing to read (web
// pages, SOAP Faults, no byte, NULs, terminal escapes, stray bytes around direction controls, a
// status no reader takes) and reasons with line breaks, controls, direction characters, markup
// or nothing that shows.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/core/nfce/tests/nfce_issue_fixture.h"
#include "app/core/tests/outside_answers.h"
#include "util/ini_file.h"

namespace nfce_test {
namespace {

// The user text of every report of the NFC-e's issue, and the dialog's line break after it.
const std::string kFalha = "Falha na Imprimir NFCe\r\n";

class NfceAnswerTextTest : public NfceIssueTest {
 protected:
  // Every request of the authorisation and of the query gets `answer`, until AnswerAsSefaz.
  void AnswerAs(const demo_test::AnswerWithoutReading& answer) {
    demo_test::AnswerAs(sefaz->Server(), {sefaz_standin::service::kAuthorisation, sefaz_standin::service::kConsult},
                        answer);
  }
  void AnswerAsSefaz() { sefaz->Services().Mount(sefaz->Server()); }
  // The report of a query that brought no answer to read, `why`.
  static std::string Unanswered(const std::string& key, const std::string& why) {
    return "NFC-e " + key + " sem resposta da SEFAZ; será consultada de novo: " + why;
  }
  // The report of a query whose answer came and was not taken, `why`.
  static std::string NotTaken(const std::string& key, const std::string& why) {
    return "NFC-e " + key + ": a SEFAZ respondeu à consulta, e a resposta não foi aceita: " + why +
           "; será consultada de novo";
  }
  std::string Key(int sale) { return Row(sale)(0, "CUP_NFCE_CHAVE").AsString(); }
};

TEST_F(NfceAnswerTextTest, AnAnswerWithoutReadingIsNamedInOneLineAtF2AndAtTheSettling) {
  const std::vector<demo_test::AnswerWithoutReading> answers = demo_test::AnswersWithoutReading();
  for (const demo_test::AnswerWithoutReading& c : answers) {
    SCOPED_TRACE(c.name);
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    AnswerAs(c);
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    // The service's own answer, which its reader refuses, came: SEFAZ answered.
    const std::string queried = c.queryOnly ? NotTaken(Key(sale), c.cause) : Unanswered(Key(sale), c.cause);
    EXPECT_EQ(prompter.errors, (std::vector<std::string>{kFalha + queried, kFalha + c.cause, "Falha ao Emitir NFCe!"}));
    demo_test::ExpectLoggedInOneLine(errorLog.FileName(), "Erro Sistema [" + queried + " - ", c.logged);
    demo_test::ExpectLoggedInOneLine(errorLog.FileName(), "Erro Sistema [" + c.cause + " - ", c.logged);

    // The settling's query answered so too.
    util::WriteFileAtomic(errorLog.FileName(), "");
    prompter.errors.clear();
    issuer.ResolverPendentes();
    EXPECT_EQ(prompter.errors, std::vector<std::string>{kFalha + queried});
    demo_test::ExpectLoggedInOneLine(errorLog.FileName(), "Erro Sistema [" + queried + " - ", c.logged);

    // SEFAZ itself: the document it never had goes, and the sale ends with another.
    AnswerAsSefaz();
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  }
}

class NfceReasonTextTest : public NfceAnswerTextTest {
 protected:
  // The next answer of `service` with `edits`.
  void Forge(std::string_view service, std::vector<sefaz_standin::AnswerEdit> edits) {
    sefaz_standin::Script script = OnService(service, Scripted::Forge);
    script.edits = std::move(edits);
    sefaz->Services().AddScript(script);
  }
  // The reason of `c` as shown, or what says that an answer of `status` gave none.
  static std::string Shown(const demo_test::ReasonFromOutside& c, const std::string& status) {
    return c.shown.empty() ? "SEFAZ respondeu " + status + " sem motivo" : c.shown;
  }
};

// SEFAZ's reason for refusing the document at F2 is shown in one line in its order, as plain
// text; one that shows nothing is named by the refusal's status.
TEST_F(NfceReasonTextTest, TheReasonOfARefusalAtF2IsOneLine) {
  util::IniFile ini(shop.File("NFCe/NFCe.ini"));
  const std::string csc = ini.ReadString("Geral", "Token");
  for (const demo_test::ReasonFromOutside& c : demo_test::ReasonsFromOutside()) {
    SCOPED_TRACE(c.name);
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    // Refused for a QR code of another CSC.
    ini.WriteString("Geral", "Token", "OUTRO0123456789ABCDEF0123456789ABCD");
    Forge(sefaz_standin::service::kAuthorisation, {{"protNFe/infProt/xMotivo", c.xMotivo}});
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    ini.WriteString("Geral", "Token", csc);
    sefaz->Services().ClearScripts();
    ASSERT_EQ(prompter.errors.size(), 2u) << Errors();
    if (c.shown.empty())
      EXPECT_TRUE(std::regex_match(prompter.errors[0], std::regex(kFalha + "SEFAZ respondeu [0-9]{3} sem motivo")))
          << prompter.errors[0];
    else
      EXPECT_EQ(prompter.errors[0], kFalha + c.shown);

    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  }
}

// A denial's reason, as its protocol may carry it, is shown in one line as plain text; one that
// shows nothing is named by the denial's status.
TEST_F(NfceReasonTextTest, TheReasonOfADenialAtF2IsOneLine) {
  for (const demo_test::ReasonFromOutside& c : demo_test::ReasonsFromOutside()) {
    if (!c.inLayout) continue;
    SCOPED_TRACE(c.name);
    Item(1, "16.2", 1);
    const int sale = screen.venda.cupId;
    sefaz->Services().AddScript(OnAuthorisation(Scripted::Deny, 302));
    Forge(sefaz_standin::service::kAuthorisation, {{"protNFe/infProt/xMotivo", c.xMotivo}});
    prompter.errors.clear();
    FinishWithCpf("DINHEIRO", "16,20");
    sefaz->Services().ClearScripts();
    const std::string denial = "NFC-e denegada: 302 - " + Shown(c, "302");
    ASSERT_FALSE(prompter.errors.empty());
    EXPECT_EQ(prompter.errors[0], kFalha + denial);
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Denegado");
    demo_test::ExpectLoggedInOneLine(errorLog.FileName(), "Erro Sistema [" + denial + "]", {});
  }
}

// The reason of a query's answer that settles nothing is shown in one line as plain text; one
// that shows nothing is named by the answer's status.
TEST_F(NfceReasonTextTest, TheReasonOfAQueryThatSettlesNothingIsOneLine) {
  for (const demo_test::ReasonFromOutside& c : demo_test::ReasonsFromOutside()) {
    SCOPED_TRACE(c.name);
    const int sale = SellPending();
    Forge(sefaz_standin::service::kConsult, {{"cStat", "999"}, {"xMotivo", c.xMotivo}});
    prompter.errors.clear();
    issuer.ResolverPendentes();
    sefaz->Services().ClearScripts();
    const std::string unsettled = "NFC-e " + Key(sale) + ": a SEFAZ respondeu à consulta 999" +
                                  (c.shown.empty() ? " sem motivo" : " - " + c.shown) + "; será consultada de novo";
    EXPECT_EQ(prompter.errors, std::vector<std::string>{kFalha + unsettled});
    demo_test::ExpectLoggedInOneLine(errorLog.FileName(), "Erro Sistema [" + unsettled + "]", {});

    prompter.errors.clear();
    issuer.ResolverPendentes();
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  }
}

// A query's answer that came is told as SEFAZ's, never as none: the service stopped (108, 109)
// by its status and reason; an answer its reader refuses (two protocols for the key, a protocol
// without status or with one of four digits) as SEFAZ's answer not taken, with why. The sale stays
// pending, and SEFAZ's next answer settles it.
TEST_F(NfceReasonTextTest, AQueryAnswerThatCameIsToldAsSefazs) {
  using Kind = sefaz_standin::AnswerEdit::Kind;
  const auto stopped = [](int cStat) {
    return OnService(sefaz_standin::service::kConsult, Scripted::OutOfService, cStat);
  };
  const auto forged = [](std::vector<sefaz_standin::AnswerEdit> edits) {
    Script script = OnService(sefaz_standin::service::kConsult, Scripted::Forge);
    script.edits = std::move(edits);
    return script;
  };
  const struct {
    const char* name;
    Script script;
    std::string told;  // what the report says after the key
    std::string why;   // why the answer was not taken, which ends the report; none for one that decides nothing
  } rows[] = {
      {"108", stopped(108), ": a SEFAZ respondeu à consulta 108 - Serviço Paralisado Momentaneamente (curto prazo)",
       ""},
      {"109", stopped(109), ": a SEFAZ respondeu à consulta 109 - Serviço Paralisado sem Previsão", ""},
      {"two protocols for the key", forged({{"protNFe", std::nullopt, Kind::Copy}}),
       ": a SEFAZ respondeu à consulta, e a resposta não foi aceita: ", "mais de um protocolo (protNFe) para a NF-e"},
      {"a protocol without status", forged({{"protNFe/infProt/cStat", std::nullopt}}),
       ": a SEFAZ respondeu à consulta, e a resposta não foi aceita: ", "Protocolo sem cStat na resposta da SEFAZ"},
      {"a protocol status of four digits", forged({{"protNFe/infProt/cStat", "0100"}}),
       ": a SEFAZ respondeu à consulta, e a resposta não foi aceita: ",
       "cStat inválido na resposta da SEFAZ: \"0100\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const int sale = SellPending();
    sefaz->Services().AddScript(row.script);
    prompter.errors.clear();
    issuer.ResolverPendentes();
    sefaz->Services().ClearScripts();
    ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
    const std::string& told = prompter.errors[0];
    EXPECT_TRUE(told.starts_with(kFalha + "NFC-e " + Key(sale) + row.told)) << told;
    EXPECT_TRUE(told.ends_with(row.why + "; será consultada de novo")) << told;
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Emitido");
    EXPECT_EQ(Pending(), std::vector<std::string>{Key(sale)});

    prompter.errors.clear();
    issuer.ResolverPendentes();
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  }
}

}  // namespace
}  // namespace nfce_test
