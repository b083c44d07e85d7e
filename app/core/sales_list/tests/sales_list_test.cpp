// The sales list on the demo shop, its NFC-e issued and cancelled against the stand-in
// SEFAZ over TLS through the checkout's issuer: cancellations registered on time (135) and
// late (155) with their receivables, stock and event file; refusals and failures that
// change nothing; a failure half way through the sale's update; sales without an
// authorised NFC-e; a document still without answer; and the reprints.
#include "app/core/sales_list/sales_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/core/tests/demo_issue_fixture.h"
#include "app/core/tests/outside_answers.h"
#include "app/core/tests/unwritable_log.h"
#include "dfe/tests/ssl_test_support.h"
#include "nfe/answer_size.h"
#include "standins/sefaz/replies.h"
#include "standins/sefaz/sefaz_time.h"
#include "standins/sefaz/service_table.h"
#include "testsupport/fake_timing.h"
#include "testsupport/pinned_time_zone.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/number_format.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace {

using sefaz_standin::Scripted;

constexpr const char* kQuestion = "Deseja Cancelar a Venda Selecionada?";
constexpr const char* kSuccess = "NFCe Cancelado com Sucesso";

// SEFAZ's refusal of the cancellation event, and the edits of its answer's entry that give it.
const std::string kRefused = "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado";
std::vector<sefaz_standin::AnswerEdit> RefusedWith222() {
  return {{"retEvento/infEvento/cStat", "222"}, {"retEvento/infEvento/xMotivo", kRefused}};
}
// The event refused, then the query's answer refused too: the operator is told both.
std::string RefusedAndQueryRefused(const std::string& why) {
  return kRefused + "; a resposta da consulta da NFC-e na SEFAZ não foi aceita: " + why;
}

class ShownLists : public app::SalesListDialog {
 public:
  void Executar(app::SalesList& lista) override { shown.push_back(lista.qLista().RowCount()); }
  std::vector<std::size_t> shown;
};

struct Sold {
  int proId;
  const char* price;
  double quantity;
};

class SalesListTest : public DemoIssueFixture {
 protected:
  explicit SalesListTest(const std::string& scenario = {}) : DemoIssueFixture(true, scenario) {}

  // The items sold and paid in cash with F2, the DANFCe not printed; with an NFC-e when
  // `nfce` (the buyer's CPF given), else without. Answers the sale's CUP_ID.
  int Sell(std::initializer_list<Sold> items, bool nfce = true) {
    const int sale = screen.venda.cupId;
    for (const Sold& item : items) Item(item.proId, item.price, item.quantity);
    screen.lblDocumento = nfce ? "52998224725" : "";
    screen.issuesNfce = nfce;
    const std::string cash = util::FormatMoneyBR(screen.total + util::Currency::FromInt(10), 2);
    payments.script = [this, cash](app::PaymentScreen& tela) {
      prompter.inputs.push_back(cash);
      tela.clbPagamentosClickCheck(0, true);  // DINHEIRO
      tela.Finalizar1Click();
    };
    prompter.answers = {false};  // Imprimir Cupom?
    finisher.btnF2Click();
    prompter.questions.clear();
    prompter.questionsDefaultNo.clear();
    return sale;
  }

  // The list opened as Ctrl+L opens it, the sale selected.
  void Select(int sale) {
    list.Abrir();
    list.linha.reset();
    for (std::size_t row = 0; row < list.qLista().RowCount(); ++row)
      if (list.qLista()(row, "CUP_ID").AsInteger() == sale) list.linha = row;
    ASSERT_TRUE(list.linha) << "sale " << sale << " not listed";
  }
  void Cancel(int sale) {
    Select(sale);
    prompter.answers = {true};
    list.btnCancelarClick();
  }

  db::ResultSet Row(int sale) {
    return connection.Execute("SELECT cup_status, cup_nota, cup_nfce_chave FROM nfce WHERE cup_id = ?", {sale});
  }
  std::string Key(int sale) { return Row(sale)(0, "CUP_NFCE_CHAVE").AsString(); }
  // What a cancellation may change, in one line: the status, the receivables, the items'
  // statuses, the stock of products 1, 3 and 4 and the "Entrada" history rows of the sale.
  std::string State(int sale) {
    std::string state = Row(sale)(0, "CUP_STATUS").AsString();
    state += " receber=" +
             connection.Execute("SELECT COUNT(*) AS n FROM receber WHERE cup_pedido = ?", {sale})(0, "N").AsString();
    const db::ResultSet items =
        connection.Execute("SELECT icu_status FROM item_nfce WHERE cup_id = ? ORDER BY icu_id", {sale});
    state += " itens=";
    for (std::size_t row = 0; row < items.RowCount(); ++row) state += items(row, "ICU_STATUS").AsString() + ",";
    state += " estoque=";
    for (const int product : {1, 3, 4}) state += util::FormatNumberBR(Stock(product), 0) + ",";
    state += " entradas=" + std::to_string(History(sale).size());
    return state;
  }
  std::vector<std::string> History(int sale) {
    const db::ResultSet rows = connection.Execute(
        "SELECT pro_id, his_saldo_anterior, his_saldo_atual, his_qtd_movimento, his_registro FROM "
        "historico_produto WHERE his_tipo_movimento = ? AND his_descricao = ? ORDER BY his_id",
        {"Entrada", "VORNPDV - " + std::to_string(sale)});
    std::vector<std::string> history;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
      history.push_back(rows(row, "PRO_ID").AsString() + ": " + rows(row, "HIS_SALDO_ANTERIOR").AsString() + " -> " +
                        rows(row, "HIS_SALDO_ATUAL").AsString() + " (" + rows(row, "HIS_QTD_MOVIMENTO").AsString() +
                        ", " + rows(row, "HIS_REGISTRO").AsString() + ")");
    }
    return history;
  }
  // Cancels the sale again, SEFAZ answering as it is: the sale is cancelled, leaving `state`.
  void CancelAgain(int sale, const std::string& state) {
    prompter.errors.clear();
    prompter.infos.clear();
    Cancel(sale);
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(prompter.infos, std::vector<std::string>{kSuccess});
    EXPECT_EQ(State(sale), state);
  }
  // The stand-in's answer to the sale's cancellation; 0 when it registered none.
  int RegisteredCancellation(int sale) {
    const std::optional<sefaz_standin::IssuedDocument> document = sefaz->Services().Document(Key(sale));
    const sefaz_standin::RegisteredEvent* cancellation = document ? document->Cancellation() : nullptr;
    return cancellation ? cancellation->cStat : 0;
  }

  ShownLists dialog;
  app::SalesList list{connection, prompter, issuer, tickets, dialog, shop.Path()};
};

TEST_F(SalesListTest, AnNfceCancelledOnTimeReturnsTheStockAndDropsTheReceivablesOfItsSale) {
  connection.Execute("UPDATE produto SET pro_nao_controla_estoque = 'T' WHERE pro_id = 4");
  const double arroz = Stock(1);
  const double cafe = Stock(3);
  const int sale = Sell({{1, "16.2", 2}, {3, "19.88", 1}, {4, "16.78", 1}});
  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  ASSERT_EQ(Row(sale)(0, "CUP_STATUS").AsString(), "Autorizado");
  ASSERT_EQ(Stock(1), arroz - 2);
  const std::string key = Key(sale);

  Cancel(sale);
  ASSERT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(prompter.questions, std::vector<std::string>{kQuestion});
  EXPECT_EQ(prompter.questionsDefaultNo, prompter.questions) << "a reflex Enter sends no cancellation to SEFAZ";
  EXPECT_EQ(prompter.infos, std::vector<std::string>{kSuccess});
  EXPECT_EQ(RegisteredCancellation(sale), 135);
  EXPECT_EQ(State(sale), "Cancelado receber=0 itens=Pendente,Pendente,Pendente, estoque=240,100,48, entradas=2");
  EXPECT_EQ(Stock(1), arroz);
  EXPECT_EQ(Stock(3), cafe);
  const std::string id = std::to_string(sale);
  EXPECT_EQ(History(sale),
            (std::vector<std::string>{"1: 238 -> 240 (2, ID " + id + ")", "3: 99 -> 100 (1, ID " + id + ")"}));
  // The list shown again: the sale cancelled, no longer in the authorised total.
  ASSERT_TRUE(list.linha);
  EXPECT_EQ(list.qLista()(*list.linha, "CUP_STATUS").AsString(), "Cancelado");
  EXPECT_EQ(list.edtTotal(), util::Currency());

  const std::string file = shop.File("NFCe/Eventos/110111" + key + "01-procEventoNFe.xml");
  ASSERT_TRUE(util::FileExists(file));
  const std::string event = util::ReadTextFile(file);
  EXPECT_NE(event.find("<xJust>Cancelamento de NFCE</xJust>"), std::string::npos) << event;
  EXPECT_NE(event.find("<cStat>135</cStat>"), std::string::npos) << event;
  std::string output;
  EXPECT_EQ(dfe_test::Executar("xmllint --noout --nonet --schema '" + std::string(PDV_SCHEMAS) +
                                   "/PL_009_V4/procEventoNFe_v1.00.xsd' '" + file + "'",
                               output),
            0)
      << output;
}

class LateCancellationTest : public SalesListTest {
 protected:
  LateCancellationTest() : SalesListTest("cancel-deadline 0\n") {}
};

// SEFAZ registers a cancellation after its deadline with 155: the NFC-e is cancelled all
// the same, and so is the sale, on that answer alone (the query of the key is down).
TEST_F(LateCancellationTest, AnNfceCancelledLateCancelsItsSaleToo) {
  const int sale = Sell({{1, "16.2", 2}});
  sefaz->Services().AddScript(demo_test::OnService(sefaz_standin::service::kConsult, Scripted::OutOfService, 108));
  Cancel(sale);
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(prompter.infos, std::vector<std::string>{kSuccess});
  EXPECT_EQ(RegisteredCancellation(sale), 155);
  EXPECT_EQ(State(sale), "Cancelado receber=0 itens=Pendente, estoque=240,100,48, entradas=1");
}

TEST_F(SalesListTest, ACancellationSefazDoesNotRegisterChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(const std::string& file)> prepare;
    const char* error;  // the message shown, or its beginning when it ends in " - "
  };
  const Case cases[] = {
      {"a protocol SEFAZ did not give",
       [](const std::string& file) {
         std::string xml = util::ReadTextFile(file);
         const std::size_t at = xml.find("<nProt>") + 7;
         xml.replace(at, 15, "135999999999999");
         util::WriteFileAtomic(file, xml);
       },
       "Rejeição: Protocolo de Autorização de Uso difere do cadastrado"},
      {"the event service out of service",
       [this](const std::string&) {
         sefaz->Services().AddScript(
             demo_test::OnService(sefaz_standin::service::kEvents, Scripted::OutOfService, 108));
       },
       "Falha ao Cancelar NFCe - "},
      {"the authorised XML gone", [](const std::string& file) { std::filesystem::remove(file); },
       "Falha ao Cancelar NFCe - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sale = Sell({{1, "16.2", 1}});
    const std::string before = State(sale);
    c.prepare(shop.File("NFCe/XML/" + Key(sale) + "-nfe.xml"));
    prompter.errors.clear();
    Cancel(sale);
    ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
    const std::string error = c.error;
    if (error.ends_with(" - "))
      EXPECT_TRUE(prompter.errors[0].starts_with(error)) << prompter.errors[0];
    else
      EXPECT_EQ(prompter.errors[0], error);
    EXPECT_TRUE(prompter.infos.empty());
    EXPECT_EQ(State(sale), before);
    EXPECT_EQ(RegisteredCancellation(sale), 0);
  }
}

// A sale is cancelled only by SEFAZ's registered cancellation of exactly its NFC-e. The
// answers a hostile or broken SEFAZ (or whoever answers at its address) could give to the
// event, forged by the stand-in after it registered the cancellation, with the query of the
// key down or forged too: none changes the sale, and each tells the operator why in a few
// hundred characters; the true answers given afterwards cancel the sale, once. Among them,
// answers any XML reader reads otherwise than a scan of their text would: a field nested in
// another, a namespace that is not the NF-e's (or its name with a blank), two entries for the
// event, a field whose form the layout refuses, bytes after a NUL, an answer in the SOAP
// Header or beside the answer, a field or group twice at its place; and the event's own answer
// where the batch's belongs. An event refused whose query's answer is refused too says both.
TEST_F(SalesListTest, NoForgedEventAnswerCancelsTheSaleAndEachSaysWhy) {
  using Kind = sefaz_standin::AnswerEdit::Kind;
  struct Forged {
    const char* name;
    std::vector<sefaz_standin::AnswerEdit> edits;
    std::string why;  // in the message shown
    // The query of the key's answer forged by these; none: the query is down.
    std::optional<std::vector<sefaz_standin::AnswerEdit>> consult = std::nullopt;
  };
  const std::string otherKey(44, '1');
  const std::string entry = "retEvento/infEvento/";
  const std::string unreadable = "Resposta da SEFAZ ao lote de eventos ilegível";
  const std::string notThisEvent = "a resposta da SEFAZ não traz o cancelamento da NFC-e ";
  // The query answering that the NF-e is authorised, not cancelled.
  const std::vector<sefaz_standin::AnswerEdit> authorised = {
      {"cStat", "100"}, {"xMotivo", "Autorizado o uso da NF-e"}, {"procEventoNFe", std::nullopt}};
  const auto with = [](std::vector<sefaz_standin::AnswerEdit> edits, const sefaz_standin::AnswerEdit& more) {
    edits.push_back(more);
    return edits;
  };
  // The event's own answer (retEvento, its entry registered) alone in place of the batch's.
  const std::string nfeNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  std::vector<sefaz_standin::AnswerEdit> eventAnswerAlone = {
      {"<retEnvEvento " + nfeNamespace + " versao=\"1.00\">", "", Kind::Envelope},
      {"</retEnvEvento>", "", Kind::Envelope},
      {"<retEvento versao=\"1.00\">", "<retEvento " + nfeNamespace + " versao=\"1.00\">", Kind::Envelope}};
  for (const char* field : {"idLote", "tpAmb", "verAplic", "cOrgao", "cStat", "xMotivo"})
    eventAnswerAlone.push_back({field, std::nullopt});
  // A batch answer whose entry refuses the cancellation of the sale's key ("@chave"), and the
  // envelope around it.
  const std::string refusedBatch =
      "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>1</idLote><tpAmb>2</tpAmb>"
      "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>"
      "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
      "<cStat>222</cStat><xMotivo>" +
      kRefused +
      "</xMotivo><chNFe>@chave</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
      "<dhRegEvento>2024-05-10T15:00:02-03:00</dhRegEvento></infEvento></retEvento></retEnvEvento>";
  const std::string fault =
      "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text "
      "xml:lang=\"pt-BR\">Servico indisponivel</soap:Text></soap:Reason></soap:Fault>";
  const std::size_t largest = nfe::MaxAnswerBytes(pcn::TLayOut::LayNFeEvento);
  // Empty elements in a SOAP Header before the Body, more than `bytes`.
  const auto emptyElementsInTheHeader = [](std::size_t bytes) {
    std::string empty;
    while (empty.size() <= bytes) empty += "<a/>";
    return std::vector<sefaz_standin::AnswerEdit>{
        {"<soap:Body>", "<soap:Header>" + empty + "</soap:Header><soap:Body>", Kind::Envelope}};
  };
  const std::string refusedEnvelope =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>" + refusedBatch +
      "</nfeResultMsg></soap:Body></soap:Envelope>";
  const Forged rows[] = {
      {"batch not processed", {{"cStat", "135"}}, "a SEFAZ não processou o lote de eventos: 135 - "},
      {"batch status with a point", {{"cStat", "1.28"}}, unreadable},
      {"batch without a status",
       {{"cStat", std::nullopt}},
       "Resposta da SEFAZ ao lote de eventos sem a situação do lote (cStat)"},
      {"answer about another key", {{entry + "chNFe", otherKey}}, notThisEvent},
      {"answer about a correction letter", {{entry + "tpEvento", "110110"}}, notThisEvent},
      {"answer about another sequence", {{entry + "nSeqEvento", "2"}}, notThisEvent},
      {"answer of production", {{entry + "tpAmb", "1"}}, notThisEvent},
      {"answer without a key", {{entry + "chNFe", std::nullopt}}, notThisEvent},
      {"key of 45 digits", {{entry + "chNFe", "{}1"}}, unreadable},
      {"key behind a path", {{entry + "chNFe", "../{}"}}, unreadable},
      {"entry read in part", {{entry + "dhRegEvento", "ontem"}}, unreadable},
      {"event status with a point", {{entry + "cStat", "1.35"}}, unreadable},
      {"registered, not linked to the NF-e",
       {{entry + "cStat", "136"}, {entry + "xMotivo", "Evento registrado, mas nao vinculado a NF-e"}},
       "Evento registrado, mas nao vinculado a NF-e"},
      {"refused without a reason",
       {{entry + "cStat", "573"}, {entry + "xMotivo", std::nullopt}},
       "SEFAZ respondeu 573 sem motivo"},
      {"refused with a reason of 100,000 characters",
       {{entry + "cStat", "573"}, {entry + "xMotivo", std::string(100000, 'x')}},
       std::string(500, 'x') + "... (resposta de 100000 bytes)"},
      {"refused, a registered status nested in its text field",
       {{entry + "verAplic", "SP<x><cStat>135</cStat></x>", Kind::Markup}, {entry + "cStat", "222"}},
       unreadable + ": Elemento <x> dentro do campo verAplic, que é um texto"},
      {"refused, the query authorised with a cancelled status nested in its text field", RefusedWith222(),
       RefusedAndQueryRefused("a SEFAZ respondeu HTTP 200 - Resposta da SEFAZ ilegível: Elemento <x> dentro do campo "
                              "verAplic, que é um texto"),
       with(authorised, {"verAplic", "SP<x><cStat>101</cStat></x>", Kind::Markup})},
      {"refused, the query of another key with this key nested before its own",
       RefusedWith222(),
       RefusedAndQueryRefused("A resposta da consulta é da chave \"" + otherKey + "\", não da chave "),
       {{{"chNFe", otherKey},
         {"<chNFe>" + otherKey, "<x><chNFe>@chave</chNFe></x><chNFe>" + otherKey, Kind::Envelope}}}},
      {"an answer in another namespace",
       {{"xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns=\"urn:outro\"", Kind::Envelope}},
       "fora do namespace da NF-e"},
      {"a registered entry, then a refused one for the same event",
       {{"retEvento", std::nullopt, Kind::Copy}, {"retEvento[2]/infEvento/cStat", "222"}},
       "mais de uma resposta para o evento"},
      {"a refused entry, then a registered one for the same event",
       {{"retEvento", std::nullopt, Kind::Copy}, {entry + "cStat", "222"}},
       "mais de uma resposta para o evento"},
      {"the event's own answer alone, not the batch's", eventAnswerAlone,
       "não a resposta ao lote de eventos (retEnvEvento)"},
      {"a key with blanks around it", {{entry + "chNFe", " {} "}}, "não segue o leiaute"},
      {"a status with blanks around it", {{entry + "cStat", " 135 "}}, "não segue o leiaute"},
      {"a refused answer, a NUL, then the registered one where the service looks first",
       {{"<nfeResultMsg", "<nfeRecepcaoEventoResult", Kind::Envelope},
        {"</nfeResultMsg>", "</nfeRecepcaoEventoResult>", Kind::Envelope},
        {"<soap:Envelope", refusedEnvelope + std::string(1, '\0') + "<soap:Envelope", Kind::Envelope}},
       "a SEFAZ respondeu HTTP 200 com uma resposta que não é XML"},
      {"the registered answer in the SOAP Header, a refused one in the Body",
       {{"<soap:Body>", "<soap:Header>", Kind::Envelope},
        {"</soap:Body>", "</soap:Header><soap:Body><nfeResultMsg>" + refusedBatch + "</nfeResultMsg></soap:Body>",
         Kind::Envelope}},
       kRefused},
      {"a refused answer beside the registered one",
       {{"</nfeResultMsg>", refusedBatch + "</nfeResultMsg>", Kind::Envelope}},
       "mais de uma resposta em <nfeResultMsg>"},
      {"a registered entry with a second, refused, infEvento",
       {{"retEvento/infEvento", std::nullopt, Kind::Copy}, {"retEvento/infEvento[2]/cStat", "222"}},
       unreadable},
      {"refused, the query's status twice, cancelled then authorised",
       RefusedWith222(),
       RefusedAndQueryRefused(
           "a SEFAZ respondeu HTTP 200 - Resposta da SEFAZ ilegível: Elemento <cStat> repetido em <retConsSitNFe>"),
       {{{"cStat", std::nullopt, Kind::Copy}, {"cStat[2]", "100"}}}},
      {"an answer in the NF-e namespace with a blank after its name",
       {{"xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns=\"http://www.portalfiscal.inf.br/nfe \"",
         Kind::Envelope}},
       "fora do namespace da NF-e"},
      // The Body holds exactly the result element.
      {"a refused answer's result inside an element before the registered answer's",
       {{"<soap:Body>", "<soap:Body><x><nfeResultMsg>" + refusedBatch + "</nfeResultMsg></x>", Kind::Envelope}},
       "com mais de um elemento em <soap:Body>: <nfeResultMsg>"},
      {"a SOAP Fault beside the registered answer's result",
       {{"<soap:Body>", "<soap:Body>" + fault, Kind::Envelope}},
       "com falha SOAP (Fault): Servico indisponivel"},
      {"the registered answer's result inside a SOAP Fault, the Body's one element",
       {{"<soap:Body>", "<soap:Body>" + util::ReplaceAll(fault, "</soap:Fault>", ""), Kind::Envelope},
        {"</soap:Body>", "</soap:Fault></soap:Body>", Kind::Envelope}},
       "com falha SOAP (Fault): Servico indisponivel"},
      {"text in the Body", {{"<soap:Body>", "<soap:Body>Rejeicao", Kind::Envelope}}, "com texto em <soap:Body>"},
      {"a result element whose prefix is bound to no namespace",
       {{"<nfeResultMsg", "<p:nfeResultMsg", Kind::Envelope}, {"</nfeResultMsg>", "</p:nfeResultMsg>", Kind::Envelope}},
       "com prefixo de namespace não permitido: p:nfeResultMsg"},
      // An answer larger than the service's largest is refused before it is read, or not read
      // to its end.
      {"an answer larger than the service's largest",
       {{entry + "xMotivo", std::string(largest, 'x')}},
       "que a maior resposta deste serviço pode ter"},
      {"empty elements in the SOAP Header, more than the service's largest answer", emptyElementsInTheHeader(largest),
       "que a maior resposta deste serviço pode ter"},
      {"empty elements in the SOAP Header, more than the transport reads", emptyElementsInTheHeader(2 * largest),
       "excede o tamanho máximo permitido"},
  };
  // The forged texts name the sale's key as "@chave".
  const auto ofTheSale = [this](std::vector<sefaz_standin::AnswerEdit> edits, int sale) {
    for (sefaz_standin::AnswerEdit& edit : edits) {
      edit.path = util::ReplaceAll(edit.path, "@chave", Key(sale));
      if (edit.text) edit.text = util::ReplaceAll(*edit.text, "@chave", Key(sale));
    }
    return edits;
  };
  for (const Forged& row : rows) {
    SCOPED_TRACE(row.name);
    const int sale = Sell({{1, "16.2", 1}});
    const std::string before = State(sale);
    sefaz_standin::Script forge = demo_test::OnService(sefaz_standin::service::kEvents, Scripted::Forge);
    forge.times = 0;
    forge.edits = ofTheSale(row.edits, sale);
    sefaz->Services().AddScript(forge);
    sefaz_standin::Script consult =
        demo_test::OnService(sefaz_standin::service::kConsult, row.consult ? Scripted::Forge : Scripted::Fault);
    consult.times = 0;
    consult.edits = ofTheSale(row.consult.value_or(std::vector<sefaz_standin::AnswerEdit>{}), sale);
    sefaz->Services().AddScript(consult);
    prompter.errors.clear();
    prompter.infos.clear();
    Cancel(sale);
    EXPECT_EQ(prompter.errors.size(), 1u) << Errors();
    EXPECT_NE(Errors().find(row.why), std::string::npos) << Errors();
    for (const std::string& error : prompter.errors) EXPECT_LT(error.size(), 1000u);
    EXPECT_TRUE(prompter.infos.empty());
    EXPECT_EQ(State(sale), before);
    EXPECT_EQ(RegisteredCancellation(sale), 135) << "SEFAZ did register it";

    sefaz->Services().ClearScripts();
    CancelAgain(sale, "Cancelado receber=0 itens=Pendente, estoque=240,100,48, entradas=1");
  }
}

// The event refused, then the query of the key answered with nothing to read: the operator is
// told the refusal and, in one line, why the query gave nothing (the HTTP status, with the
// reason of the SOAP Fault the answer holds, an answer with nothing in it, or one that is no
// XML), never the transport's text, the service's address or a web page; a Fault's reason
// holding markup stays text, one holding line breaks, controls or direction characters is one
// line in its order, one that shows nothing is no reason. The HTTP status and the answer's
// bytes, escaped, go to the error log, in one line.
TEST_F(SalesListTest, AQueryWithoutAnAnswerAfterARefusedEventIsNamedInOneLine) {
  const std::vector<demo_test::AnswerWithoutReading> cases = demo_test::AnswersWithoutReading();
  // A sale's cancellation refused, its query answered as `c` says; the sale's state before.
  const auto cancelRefused = [&](const demo_test::AnswerWithoutReading& c) {
    const int sale = Sell({{1, "16.2", 1}});
    const std::string before = State(sale);
    sefaz_standin::Script forge = demo_test::OnService(sefaz_standin::service::kEvents, Scripted::Forge);
    forge.edits = RefusedWith222();
    sefaz->Services().AddScript(forge);
    demo_test::AnswerAs(sefaz->Server(), {sefaz_standin::service::kConsult}, c);
    prompter.errors.clear();
    Cancel(sale);
    sefaz->Services().Mount(sefaz->Server());
    EXPECT_TRUE(prompter.infos.empty());
    EXPECT_EQ(State(sale), before);
  };
  const std::string logFile = shop.File("VornLogError.log");
  for (const demo_test::AnswerWithoutReading& c : cases) {
    SCOPED_TRACE(c.name);
    cancelRefused(c);
    ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
    EXPECT_EQ(prompter.errors[0], RefusedAndQueryRefused(c.cause));
    demo_test::ExpectLoggedInOneLine(logFile, "Erro Usuario [" + prompter.errors[0] + "] - Erro Sistema [", c.logged);
  }

  // An error log that cannot be written loses the query's detail, never the operator's answer;
  // the operator is told once that it was not written.
  std::filesystem::remove(logFile);
  std::filesystem::create_directory(logFile);
  cancelRefused(cases[0]);
  ASSERT_EQ(prompter.errors.size(), 2u) << Errors();
  EXPECT_TRUE(demo_test::TellsTheLogWasNotWritten(prompter.errors[0], logFile)) << prompter.errors[0];
  EXPECT_EQ(prompter.errors[1], RefusedAndQueryRefused(cases[0].cause));
}

// The cancellation event answered with nothing to read: the operator is told why in one line,
// as the query's failure is named; the HTTP status and the answer's bytes, escaped, go to the
// error log in one line; the sale stays as it was and SEFAZ registered nothing.
TEST_F(SalesListTest, AnEventWithoutAnAnswerIsNamedInOneLine) {
  const std::string logFile = shop.File("VornLogError.log");
  for (const demo_test::AnswerWithoutReading& c : demo_test::AnswersWithoutReading()) {
    // The event service keeps the reading of an answer its reader refused as its own message.
    if (c.queryOnly) continue;
    SCOPED_TRACE(c.name);
    const int sale = Sell({{1, "16.2", 1}});
    const std::string before = State(sale);
    demo_test::AnswerAs(sefaz->Server(), {sefaz_standin::service::kEvents}, c);
    prompter.errors.clear();
    Cancel(sale);
    sefaz->Services().Mount(sefaz->Server());
    EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha ao Cancelar NFCe - " + c.cause});
    EXPECT_TRUE(prompter.infos.empty());
    EXPECT_EQ(State(sale), before);
    EXPECT_EQ(RegisteredCancellation(sale), 0);
    demo_test::ExpectLoggedInOneLine(logFile, "Erro Usuario [" + c.cause + "] - Erro Sistema [", c.logged);
  }
}

// SEFAZ's reason for refusing the cancellation is shown in one line, in its order, as plain
// text; one that shows nothing is named by the refusal's status.
TEST_F(SalesListTest, TheReasonOfARefusedEventIsOneLine) {
  for (const demo_test::ReasonFromOutside& c : demo_test::ReasonsFromOutside()) {
    SCOPED_TRACE(c.name);
    const int sale = Sell({{1, "16.2", 1}});
    const std::string before = State(sale);
    sefaz_standin::Script forge = demo_test::OnService(sefaz_standin::service::kEvents, Scripted::Forge);
    forge.edits = {{"retEvento/infEvento/cStat", "222"}, {"retEvento/infEvento/xMotivo", c.xMotivo}};
    sefaz->Services().AddScript(forge);
    // The query answers that the NF-e is authorised, not cancelled.
    sefaz_standin::Script consult = demo_test::OnService(sefaz_standin::service::kConsult, Scripted::Forge);
    consult.edits = {{"cStat", "100"}, {"xMotivo", "Autorizado o uso da NF-e"}, {"procEventoNFe", std::nullopt}};
    sefaz->Services().AddScript(consult);
    prompter.errors.clear();
    Cancel(sale);
    EXPECT_EQ(prompter.errors,
              std::vector<std::string>{c.shown.empty() ? std::string("SEFAZ respondeu 222 sem motivo") : c.shown});
    EXPECT_EQ(State(sale), before);
  }
}

// The event is dated on the clock of the shop's state whatever the machine's zone: SEFAZ
// refuses an event dated ahead of its own clock, and one dated behind names a moment before
// the cancellation was asked.
TEST_F(SalesListTest, TheCancellationIsDatedOnTheShopsClockWhateverTheMachinesZone) {
  for (const char* zone : {"UTC", "Asia/Tokyo", "Pacific/Honolulu"}) {
    SCOPED_TRACE(zone);
    testsupport::PinnedTimeZone machine(zone);
    const int sale = Sell({{1, "16.2", 1}});
    prompter.errors.clear();
    prompter.infos.clear();
    Cancel(sale);
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(prompter.infos, std::vector<std::string>{kSuccess});
    const std::string file = shop.File("NFCe/Eventos/110111" + Key(sale) + "01-procEventoNFe.xml");
    const std::string event = util::FileExists(file) ? util::ReadTextFile(file) : std::string();
    const std::string dhEvento = util::ExtrairConteudoTag(event, "dhEvento", false, false, false);
    EXPECT_TRUE(dhEvento.ends_with("-03:00")) << dhEvento;
    const std::optional<sefaz_standin::EpochSeconds> dated = sefaz_standin::ParseDateTime(dhEvento);
    EXPECT_LT(std::abs(dated.value_or(0) - sefaz_standin::NowSeconds()), 120) << dhEvento;
  }
}

// The sale's update after SEFAZ registered the cancellation is one transaction: a failure
// half way leaves the sale as it was, and cancelling it again completes it on SEFAZ's word
// that the NFC-e is cancelled (the event itself is refused as a duplicate then).
TEST_F(SalesListTest, AFailureUpdatingTheSaleLeavesNothingAndTheNextTryCompletesIt) {
  const int sale = Sell({{1, "16.2", 2}, {3, "19.88", 1}});
  const std::string before = State(sale);
  connection.Execute("CREATE EXCEPTION E_TESTE 'venda bloqueada'");
  connection.Execute(
      "CREATE TRIGGER T_TESTE FOR NFCE BEFORE UPDATE AS BEGIN IF (NEW.CUP_STATUS = 'Cancelado') THEN "
      "EXCEPTION E_TESTE; END");

  Cancel(sale);
  ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
  EXPECT_TRUE(prompter.errors[0].starts_with("Falha ao Cancelar NFCe - a NFC-e está cancelada na SEFAZ"))
      << prompter.errors[0];
  EXPECT_NE(prompter.errors[0].find("venda bloqueada"), std::string::npos) << prompter.errors[0];
  EXPECT_EQ(RegisteredCancellation(sale), 135);
  EXPECT_EQ(State(sale), before);

  connection.Execute("DROP TRIGGER T_TESTE");
  CancelAgain(sale, "Cancelado receber=0 itens=Pendente,Pendente, estoque=240,100,48, entradas=2");
}

TEST_F(SalesListTest, ASaleWithoutAnAuthorisedNfceIsOnlyMarkedCancelled) {
  struct Case {
    const char* name;
    std::function<int()> sell;
  };
  const Case cases[] = {
      {"a sale without NFC-e",
       [this] {
         return Sell({{1, "16.2", 1}}, false);
       }},
      {"a sale whose NFC-e was denied",
       [this] {
         sefaz->Services().AddScript(demo_test::OnService(sefaz_standin::service::kAuthorisation, Scripted::Deny, 302));
         return Sell({{1, "16.2", 1}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int sale = c.sell();
    std::string before = State(sale);
    prompter.errors.clear();
    Cancel(sale);
    EXPECT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(prompter.questions, std::vector<std::string>{kQuestion});
    EXPECT_EQ(State(sale), before.replace(0, before.find(' '), "Cancelado"));
    EXPECT_EQ(list.qLista()(*list.linha, "CUP_STATUS").AsString(), "Cancelado");
    EXPECT_EQ(RegisteredCancellation(sale), 0);
  }
}

// A sale whose key is recorded without SEFAZ's answer may hold an authorised NFC-e: it is
// settled first, and cancelled here only through SEFAZ.
TEST_F(SalesListTest, ASaleWhoseNfceMayBeAuthorisedIsNeverCancelledHereAlone) {
  // Its answer and the query after it lost: the sale keeps its key, still "Emitido".
  sefaz->Services().AddScript(demo_test::OnService(sefaz_standin::service::kAuthorisation, Scripted::Drop));
  sefaz->Services().AddScript(demo_test::OnService(sefaz_standin::service::kConsult, Scripted::Drop));
  const int pending = Sell({{1, "16.2", 2}});
  ASSERT_EQ(Row(pending)(0, "CUP_STATUS").AsString(), "Emitido");
  ASSERT_FALSE(Key(pending).empty());
  prompter.errors.clear();
  Cancel(pending);
  EXPECT_TRUE(prompter.errors.empty()) << Errors();
  EXPECT_EQ(prompter.infos, std::vector<std::string>{kSuccess});
  EXPECT_EQ(RegisteredCancellation(pending), 135);
  EXPECT_EQ(Row(pending)(0, "CUP_STATUS").AsString(), "Cancelado");

  // Another checkout's document without answer: this one cannot settle it.
  screen.iniciar_venda();
  const int other = Sell({{1, "16.2", 1}});
  connection.Execute("UPDATE nfce SET cup_status = 'Emitido' WHERE cup_id = ?", {other});
  const std::string before = State(other);
  prompter.infos.clear();
  Cancel(other);
  ASSERT_EQ(prompter.errors.size(), 1u) << Errors();
  EXPECT_EQ(prompter.errors[0], "A NFC-e " + Key(other) +
                                    " desta venda ainda não tem resposta da SEFAZ; a venda só pode ser cancelada "
                                    "depois que a consulta dela responder");
  EXPECT_EQ(State(other), before);
  EXPECT_EQ(RegisteredCancellation(other), 0);
}

// The DANFCe is found where the issue saved it, whatever folders the settings ask for; a
// missing file is named in the failure.
TEST_F(SalesListTest, F2PrintsTheDanfceAgainWhereverItsXmlWasSaved) {
  const int missing = Sell({{1, "16.2", 1}});
  std::filesystem::remove(shop.File("NFCe/XML/" + Key(missing) + "-nfe.xml"));
  Select(missing);
  list.btnImprimirClick();
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].starts_with("Falha ")) << prompter.warnings[0];
  EXPECT_NE(prompter.warnings[0].find(Key(missing) + "-nfe.xml"), std::string::npos) << prompter.warnings[0];
  prompter.warnings.clear();

  struct Case {
    const char* name;
    const char* pathNFe;
    const char* monthly;
    bool inXmlFolder;
  };
  const Case cases[] = {
      {"in PathNFe", "NFCe/XML", "0", true},
      {"in monthly folders of the documents' folder", "", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    util::IniFile ini(shop.File("NFCe/NFCe.ini"));
    ini.WriteString("Arquivos", "PathNFe", c.pathNFe);
    ini.WriteString("Arquivos", "PastaMensal", c.monthly);
    const int sale = Sell({{1, "16.2", 1}});
    ASSERT_TRUE(prompter.errors.empty()) << Errors();
    EXPECT_EQ(util::FileExists(shop.File("NFCe/XML/" + Key(sale) + "-nfe.xml")), c.inXmlFolder);
    const std::string pdf = shop.File("pdf/" + Key(sale) + "-nfe.pdf");
    ASSERT_FALSE(util::FileExists(pdf));
    Select(sale);
    list.btnImprimirClick();
    EXPECT_TRUE(prompter.warnings.empty()) << prompter.warnings[0];
    ASSERT_TRUE(util::FileExists(pdf));
    std::string output;
    EXPECT_EQ(dfe_test::Executar("pdftotext -layout '" + pdf + "' -", output), 0);
    // The sale's own key, in groups of four as the DANFCe prints it.
    std::string key = Key(sale);
    for (std::size_t at = 40; at > 0; at -= 4) key.insert(at, " ");
    for (const std::string& expected :
         {std::string("MERCADINHO BOA VISTA"), std::string("Protocolo de Autorização"), key})
      EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
  }
}

TEST_F(SalesListTest, F2PrintsTheTicketOfASaleWithoutNfceWithTheSalesValuesAndNoPayments) {
  testsupport::ScopedFakeTiming timing;  // the ticket's wait before printing
  const int sale = Sell({{1, "16.2", 2}}, false);
  ASSERT_EQ(Row(sale)(0, "CUP_NOTA").AsInteger(), 0);
  ASSERT_TRUE(tickets.printed.empty());
  Select(sale);
  list.btnImprimirClick();
  EXPECT_TRUE(prompter.warnings.empty());
  ASSERT_EQ(tickets.printed.size(), 1u);
  const app::TicketData& ticket = tickets.printed[0];
  EXPECT_EQ(ticket.cupPedido, std::to_string(sale));
  EXPECT_TRUE(ticket.defaultClient);
  EXPECT_TRUE(ticket.paymentLines.empty());
  EXPECT_EQ(ticket.pago, "42,40");
  EXPECT_EQ(ticket.troco, "10,00");
  EXPECT_EQ(ticket.total, "32,40");
  ASSERT_EQ(ticket.itens.size(), 1u);
}

TEST_F(SalesListTest, CtrlLReadsTheSettingsAndShowsTheTenNewestSales) {
  for (int i = 0; i < 11; ++i) Sell({{1, "16.2", 1}}, false);
  list.edtPedido = "3";
  list.ListarVendas1Click();
  EXPECT_EQ(dialog.shown, std::vector<std::size_t>{10});
  EXPECT_TRUE(list.edtPedido.empty());
  EXPECT_EQ(list.linha, std::optional<std::size_t>(0));
}

}  // namespace
