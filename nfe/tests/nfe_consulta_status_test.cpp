// The status and key-query clients over TLS against the stand-in SEFAZ, and answers
// written by hand where the stand-in would never give them.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "dfe/answer_failure.h"
#include "dfe/soap_answer.h"
#include "nfe/answer_size.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_status_servico.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "standins/sefaz/replies.h"
#include "testsupport/xml_forms.h"
#include "util/datetime.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace nfe_test {
namespace {

using sefaz_standin::Always;
using sefaz_standin::Envelope;

std::string RetConsStatServ(const std::string& tMed) {
  return "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
         "<verAplic>SP_NFCE</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2024-05-10T10:00:00-03:00</dhRecbto><tMed>" +
         tMed + "</tMed><xObs>Janela de manutencao as 23h</xObs></retConsStatServ>";
}

class ConsultaStatusTest : public SefazNFCeTest {
 protected:
  // The failure of the status service answered `resposta`, which brings no answer to read.
  dfe::EAnswerFailure FailureOfTheStatusService(const sefaz_standin::Reply& resposta) {
    server->Handle(kStatus, Always(resposta));
    try {
      componente->WebServices().StatusServico().Executar();
      ADD_FAILURE() << "read";
    } catch (const dfe::EAnswerFailure& falha) {
      return falha;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    return dfe::EAnswerFailure("", {});
  }
};

TEST_F(ConsultaStatusTest, TheStatusServiceAnswersInOperationWithoutASoapHeader) {
  TNFeStatusServico& status = componente->WebServices().StatusServico();
  ASSERT_TRUE(status.Executar());
  EXPECT_EQ(status.cStat(), 107);
  EXPECT_EQ(status.TMed(), 1);
  EXPECT_EQ(status.Msg(), status.xMotivo() + "\r\n");
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
  const std::string pedido = UltimoPedido(kStatus);
  EXPECT_EQ(pedido.find("Header>"), std::string::npos);
  EXPECT_NE(pedido.find("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                        "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"),
            std::string::npos)
      << pedido;
}

// Each way a state wraps its answer is unwrapped; the average time it asks the receipt
// polling to wait first is taken, but never beyond ten seconds.
TEST_F(ConsultaStatusTest, WrappedAnswersAreReadAndTheirWaitIsCapped) {
  struct Caso {
    std::string nome;
    std::string corpo;
    std::uint32_t espera;
  };
  const std::vector<Caso> casos = {
      {"nfeResultMsg", "<nfeResultMsg xmlns=\"x\">" + RetConsStatServ("3") + "</nfeResultMsg>", 3000},
      {"com prefixo", "<ns2:nfeResultMsg xmlns:ns2=\"x\">" + RetConsStatServ("3") + "</ns2:nfeResultMsg>", 3000},
      {"resultado do servico", "<NfeStatusServicoNFResult>" + RetConsStatServ("0") + "</NfeStatusServicoNFResult>", 0},
      {"uma hora", "<nfeResultMsg>" + RetConsStatServ("3600") + "</nfeResultMsg>", 10000},
      {"quebra de linha apos o nome", "<nfeResultMsg\n xmlns=\"x\">" + RetConsStatServ("3") + "</nfeResultMsg\n>",
       3000},
  };
  TWebServicesConf& ws = componente->Configuracoes().WebServices();
  ws.AjustaAguardaConsultaRet = true;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    ws.AguardarConsultaRet = 12345;
    server->Handle(kStatus, Always(Envelope(caso.corpo)));
    TNFeStatusServico& status = componente->WebServices().StatusServico();
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(status.Msg(), "Servico em Operacao\r\nJanela de manutencao as 23h");
    EXPECT_EQ(ws.AguardarConsultaRet, caso.espera);
  }
}

// The RS virtual SEFAZ is known to answer some receipt times an hour ahead while no
// daylight-saving time is in force; such a time is taken back, any other is kept.
TEST_F(ConsultaStatusTest, AReceiptTimeAnHourAheadFromTheRsVirtualSefazIsTakenBack) {
  struct RelogioFixo {
    RelogioFixo() { util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2024, 5, 10, 10, 0, 0))); }
    ~RelogioFixo() { util::SetClock(nullptr); }
  } relogio;
  struct Caso {
    std::string nome;
    std::string url;
    std::string recebimento;
    util::DateTime esperado;
  };
  const std::string svrs = "https://nfce-homologacao.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx";
  const std::vector<Caso> casos = {
      {"SVRS, uma hora adiante", svrs, "11:00:00", util::DateTime::Encode(2024, 5, 10, 10, 0, 0)},
      {"SVRS, 40 minutos adiante", svrs, "10:40:00", util::DateTime::Encode(2024, 5, 10, 10, 40, 0)},
      {"outro endereco, uma hora adiante", "https://homologacao.nfce.fazenda.sp.gov.br/ws/NFeStatusServico4.asmx",
       "11:00:00", util::DateTime::Encode(2024, 5, 10, 11, 0, 0)},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente->Configuracoes().WebServices().DefinirParamsDeTexto("[NFCe_SP_H]\nNfeStatusServico_4.00=" + caso.url);
    componente->CarregarParametrosServicos(false);
    componente->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                                 std::string& resposta, int&, int&) {
      resposta = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>" +
                 util::ReplaceAll(RetConsStatServ("1"), "2024-05-10T10:00:00", "2024-05-10T" + caso.recebimento) +
                 "</nfeResultMsg></soap:Body></soap:Envelope>";
    };
    TNFeStatusServico& status = componente->WebServices().StatusServico();
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(status.dhRecbto().Format("dd/mm/yyyy hh:nn:ss"), caso.esperado.Format("dd/mm/yyyy hh:nn:ss"));
  }
}

// An answer is read in whatever legal form it comes, or refused with its reason: never read
// as an empty answer that nothing tells the operator about.
TEST_F(ConsultaStatusTest, AnAnswerIsReadInItsLegalFormsOrRefusedWithTheReason) {
  const std::string envelope = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"";
  const std::string corpo = "><soap:Body><nfeResultMsg>";
  const std::string fim = "</nfeResultMsg></soap:Body></soap:Envelope>";
  const std::string resposta = RetConsStatServ("1");
  const std::string prefixada = testsupport::WithPrefix(resposta, "ns2");
  const std::string declaracaoNFe = " xmlns:ns2=\"http://www.portalfiscal.inf.br/nfe\"";
  const std::string paralisado = util::ReplaceAll(resposta, "<cStat>107", "<cStat>109");
  const std::string acentuada = util::ReplaceAll(resposta, "Servico em Operacao", "Serviço em Operação");
  const auto escapada = [](const std::string& xml) { return util::ConverterEntidadesXML(xml, false, true); };
  const std::string falha =
      "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text "
      "xml:lang=\"pt-BR\">Servico indisponivel</soap:Text></soap:Reason></soap:Fault>";
  const std::size_t maior = nfe::MaxAnswerBytes(pcn::TLayOut::LayNfeStatusServico);
  std::string vazios;
  while (vazios.size() <= maior) vazios += "<a/>";
  // The largest answer the service can legally send: each text at its maxLength, each
  // character as a reference, each element on a line of its own.
  std::string referencias;
  for (int i = 0; i < 255; ++i) referencias += "&#231;";
  const std::string cedilhas = util::ReplaceAll(referencias, "&#231;", "ç");
  const std::string maiorLegal =
      util::ReplaceAll(util::ReplaceAll(util::ReplaceAll(util::ReplaceAll(resposta, "Servico em Operacao", referencias),
                                                         "Janela de manutencao as 23h", referencias),
                                        "SP_NFCE", referencias.substr(0, 20 * 6)),
                       "><", ">\n               <");
  const struct {
    const char* nome;
    std::string bytes;
    const char* xMotivo;  // nullptr: refused
    const char* motivo;   // the end of the refusal's message
  } casos[] = {
      {"as written", envelope + corpo + resposta + fim, "Servico em Operacao", ""},
      {"prefix of the answer's namespace", envelope + corpo + prefixada + fim, "Servico em Operacao", ""},
      {"prefix declared on the envelope",
       envelope + declaracaoNFe + corpo + util::ReplaceAll(prefixada, declaracaoNFe, "") + fim, "Servico em Operacao",
       ""},
      {"prefix of another namespace",
       envelope + corpo + util::ReplaceAll(prefixada, "portalfiscal.inf.br/nfe", "example.com/nfe") + fim, nullptr,
       "Resposta da SEFAZ com prefixo de namespace não permitido: ns2:retConsStatServ"},
      {"prefix never declared", envelope + corpo + util::ReplaceAll(prefixada, declaracaoNFe, "") + fim, nullptr,
       "Resposta da SEFAZ com prefixo de namespace não permitido: ns2:retConsStatServ"},
      {"declared ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + envelope + corpo +
           util::ReplaceAll(resposta, "Servico em Operacao", "Servi\xE7o em Opera\xE7\xE3o") + fim,
       "Serviço em Operação", ""},
      {"no answer element", envelope + corpo + util::ReplaceAll(resposta, "retConsStatServ", "retConsStatus") + fim,
       nullptr, "Resposta da SEFAZ ilegível: elemento retConsStatServ não encontrado"},
      {"a status that is no status",
       envelope + corpo + util::ReplaceAll(resposta, "<cStat>107</cStat>", "<cStat>1.07</cStat>") + fim, nullptr,
       "Resposta da SEFAZ ilegível: cStat inválido na resposta da SEFAZ: \"1.07\""},
      // Each field is the answer's own: a child of its root, never one nested deeper.
      {"a status nested before the answer's own",
       envelope + corpo + util::ReplaceAll(resposta, "<cStat>107", "<x><cStat>109</cStat></x><cStat>107") + fim,
       "Servico em Operacao", ""},
      {"an answer nested before the real one",
       envelope + corpo + "<x>" + util::ReplaceAll(resposta, "107", "109") + "</x>" + resposta + fim, nullptr,
       "Resposta da SEFAZ com mais de uma resposta em <nfeResultMsg>"},
      {"a status inside a text field",
       envelope + corpo + util::ReplaceAll(resposta, "SP_NFCE<", "SP_NFCE<x><cStat>109</cStat></x><") + fim, nullptr,
       "Resposta da SEFAZ ilegível: Elemento <x> dentro do campo verAplic, que é um texto"},
      // No DOCTYPE: whatever its internal subset holds is never read as the answer.
      {"a DOCTYPE whose comment holds \"]>\"",
       "<!DOCTYPE soap:Envelope [<!-- ]>" + envelope + corpo + util::ReplaceAll(resposta, "107", "109") + fim +
           " -->]>" + envelope + corpo + resposta + fim,
       nullptr, "Resposta da SEFAZ traz uma declaração DOCTYPE, que não é aceita"},
      {"a DOCTYPE whose instruction holds an apostrophe",
       "<!DOCTYPE soap:Envelope [<?x ' ?>]>" + envelope + corpo + resposta + fim, nullptr,
       "Resposta da SEFAZ traz uma declaração DOCTYPE, que não é aceita"},
      // Elements count in the NF-e namespace only, by the declaration in scope.
      {"the answer in another default namespace",
       envelope + corpo + util::ReplaceAll(resposta, "portalfiscal.inf.br/nfe", "example.com/nfe") + fim, nullptr,
       "Resposta da SEFAZ com elemento fora do namespace da NF-e: retConsStatServ"},
      {"a status of another default namespace before the answer's own",
       envelope + corpo +
           util::ReplaceAll(resposta, "<cStat>107", "<cStat xmlns=\"http://example.com/nfe\">109</cStat><cStat>107") +
           fim,
       nullptr, "Resposta da SEFAZ com elemento fora do namespace da NF-e: cStat"},
      {"the answer's prefix bound to another namespace inside it",
       envelope + corpo +
           util::ReplaceAll(prefixada, "<ns2:cStat>107",
                            "<ns2:cStat xmlns:ns2=\"http://example.com/nfe\">109</ns2:cStat><ns2:cStat>107") +
           fim,
       nullptr, "Resposta da SEFAZ com prefixo de namespace não permitido: ns2:cStat"},
      // The text read is the text libxml2 checked: it takes a NUL for the end of the text.
      {"a NUL, then an envelope libxml2 never reads",
       envelope + corpo + paralisado + fim + std::string(1, '\0') + envelope +
           "><soap:Body><nfeStatusServicoNF2Result>" + resposta + "</nfeStatusServicoNF2Result></soap:Body>" +
           "</soap:Envelope>",
       nullptr, "Resposta da SEFAZ não é XML bem formado: caractere nulo (linha 1)"},
      // The answer is the one element inside the result element of the Body.
      {"a forged answer in the SOAP Header",
       envelope + "><soap:Header><nfeResultMsg>" + paralisado + "</nfeResultMsg></soap:Header>" + corpo.substr(1) +
           resposta + fim,
       "Servico em Operacao", ""},
      {"two answers in the result element", envelope + corpo + resposta + paralisado + fim, nullptr,
       "Resposta da SEFAZ com mais de uma resposta em <nfeResultMsg>"},
      {"two result elements in the Body",
       envelope + corpo + resposta + "</nfeResultMsg><nfeResultMsg>" + paralisado + fim, nullptr,
       "Resposta da SEFAZ com mais de um elemento de resultado no Body: <nfeResultMsg>"},
      // A field an answer is decided on stands once at its place.
      {"a second status",
       envelope + corpo + util::ReplaceAll(resposta, "<cStat>107</cStat>", "<cStat>107</cStat><cStat>109</cStat>") +
           fim,
       nullptr, "Resposta da SEFAZ ilegível: Elemento <cStat> repetido em <retConsStatServ>"},
      // The NF-e namespace is its name as written: with a blank it is another one.
      {"a blank after the NF-e namespace",
       envelope + corpo + util::ReplaceAll(resposta, "portalfiscal.inf.br/nfe\"", "portalfiscal.inf.br/nfe \"") + fim,
       nullptr, "Resposta da SEFAZ com elemento fora do namespace da NF-e: retConsStatServ"},
      // An answer carried as escaped text is text already: its own declaration decodes nothing again.
      {"escaped text declared ISO-8859-1",
       envelope + corpo + escapada("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + acentuada) + fim,
       "Serviço em Operação", ""},
      {"escaped text declared UTF-16, as a .NET StringWriter writes it",
       envelope + corpo + escapada("<?xml version=\"1.0\" encoding=\"utf-16\"?>" + acentuada) + fim,
       "Serviço em Operação", ""},
      // The Body holds exactly the result element, or the operation's answer holding exactly it.
      {"the result inside the .NET operation's answer, comments around",
       envelope + "><soap:Body><!-- x --><nfeStatusServicoNFResponse>\n<nfeResultMsg>" + resposta +
           "</nfeResultMsg><?x y?></nfeStatusServicoNFResponse></soap:Body></soap:Envelope>",
       "Servico em Operacao", ""},
      {"a SOAP Fault beside the result", envelope + "><soap:Body>" + falha + "<nfeResultMsg>" + resposta + fim, nullptr,
       "Resposta da SEFAZ com falha SOAP (Fault): Servico indisponivel"},
      {"the result inside a SOAP Fault, the Body's one element",
       envelope + "><soap:Body>" + util::ReplaceAll(falha, "</soap:Fault>", "") + "<nfeResultMsg>" + resposta +
           "</nfeResultMsg></soap:Fault></soap:Body></soap:Envelope>",
       nullptr, "Resposta da SEFAZ com falha SOAP (Fault): Servico indisponivel"},
      {"a result of a stopped service inside an element before the result",
       envelope + "><soap:Body><x><nfeResultMsg>" + paralisado + "</nfeResultMsg></x><nfeResultMsg>" + resposta + fim,
       nullptr, "Resposta da SEFAZ com mais de um elemento em <soap:Body>: <nfeResultMsg>"},
      {"text in the Body", envelope + "><soap:Body>Paralisado" + corpo.substr(12) + resposta + fim, nullptr,
       "Resposta da SEFAZ com texto em <soap:Body>, onde só cabe a resposta"},
      {"a result element whose prefix is bound to no namespace",
       envelope + "><soap:Body><p:nfeResultMsg>" + resposta + "</p:nfeResultMsg></soap:Body></soap:Envelope>", nullptr,
       "Resposta da SEFAZ com prefixo de namespace não permitido: p:nfeResultMsg"},
      {"the largest legal answer, carried as escaped text", envelope + corpo + escapada(maiorLegal) + fim,
       cedilhas.c_str(), ""},
      // An answer larger than the service's largest is refused before it is read.
      {"an answer larger than the service's largest",
       envelope + corpo + util::ReplaceAll(resposta, "Janela de manutencao as 23h", std::string(maior, 'x')) + fim,
       nullptr, "que a maior resposta deste serviço pode ter"},
      {"empty elements in the SOAP Header, larger than the service's largest answer",
       envelope + "><soap:Header>" + vazios + "</soap:Header>" + corpo.substr(1) + resposta + fim, nullptr,
       "que a maior resposta deste serviço pode ter"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                                 std::string& recebido, int&, int&) { recebido = caso.bytes; };
    TNFeStatusServico& status = componente->WebServices().StatusServico();
    if (caso.xMotivo == nullptr) {
      const std::string erro = Erro([&] { status.Executar(); });
      EXPECT_TRUE(erro.ends_with(caso.motivo)) << erro;
      continue;
    }
    EXPECT_TRUE(status.Executar());
    EXPECT_EQ(status.cStat(), 107);
    EXPECT_EQ(status.xMotivo(), caso.xMotivo);
  }
}

TEST_F(ConsultaStatusTest, AStatusServiceThatFailsIsReportedAndTheComponentIsIdleAgain) {
  server->Handle(kStatus, Always(sefaz_standin::Fault("indisponivel")));
  const std::string erro = Erro([&] { componente->WebServices().StatusServico().Executar(); });
  EXPECT_TRUE(erro.starts_with("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente."))
      << erro;
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
}

// An answer that came and cannot be read fails with the reader's words, and with what the
// transport had: the HTTP status and the answer as it came, for the caller to name the cause
// and keep the answer in its log.
TEST_F(ConsultaStatusTest, AnAnswerThatCannotBeReadFailsWithTheAnswerAndItsStatus) {
  struct Caso {
    const char* nome;
    sefaz_standin::Reply resposta;
    const char* motivo;  // in the failure's text
  };
  const auto pagina = [](const std::string& html) {
    sefaz_standin::Reply resposta;
    resposta.headers = {{"Content-Type", "text/html"}};
    resposta.body = html;
    return resposta;
  };
  sefaz_standin::Reply cortada = Envelope("<nfeResultMsg>" + RetConsStatServ("3") + "</nfeResultMsg>");
  cortada.body.resize(cortada.body.find("</cStat>"));
  const Caso casos[] = {
      {"a web page", pagina("<!DOCTYPE html><html><body>Em manutenção<br></body></html>"),
       "Resposta da SEFAZ não é XML bem formado"},
      {"a web page that is well-formed XML", pagina("<html><body>Em manutenção</body></html>"),
       "Resposta da SEFAZ não é um envelope SOAP: <html>"},
      {"no byte", sefaz_standin::EmptyBody(200), "Resposta da SEFAZ não é XML bem formado"},
      {"an answer cut short", cortada, "Resposta da SEFAZ não é XML bem formado"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const dfe::EAnswerFailure falha = FailureOfTheStatusService(caso.resposta);
    EXPECT_NE(std::string(falha.what()).find(caso.motivo), std::string::npos) << falha.what();
    EXPECT_TRUE(falha.Answer().unreadable);
    EXPECT_EQ(falha.Answer().httpStatus, 200);
    EXPECT_EQ(falha.Answer().body, caso.resposta.body);
  }
}

// An answer that came is named by its HTTP status, in one line, with what it was; what the
// service's reader learnt of it when libxml2 read it comes with the failure, and is what a
// reading of the bytes alone tells, so the report reads them no more. A server's error page is
// read only when its bytes may hold a SOAP Fault, in UTF-16 too.
TEST_F(ConsultaStatusTest, EveryAnswerThatCameIsNamedByItsHttpStatusFromOneReading) {
  struct Caso {
    const char* nome;
    sefaz_standin::Reply resposta;
    std::string inicio;  // how the cause starts
    std::string fim;     // and ends
    bool lida;           // the reader read it, and its reading came with the failure
  };
  const auto com = [](int status, std::string corpo) {
    sefaz_standin::Reply resposta;
    resposta.status = status;
    resposta.body = std::move(corpo);
    return resposta;
  };
  const auto envelope = [&](int status, const std::string& conteudo) {
    return com(status, "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">" + conteudo +
                           "</soap:Envelope>");
  };
  const std::string falha =
      "<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text "
      "xml:lang=\"pt-BR\">Servico indisponivel</soap:Text></soap:Reason></soap:Fault></soap:Body>";
  // The Fault's envelope in UTF-16 (little-endian, after its byte order mark): its characters are ASCII.
  std::string utf16 = "\xFF\xFE";
  for (const char c :
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?><soap:Envelope "
       "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">" +
           falha + "</soap:Envelope>")
    utf16.append({c, '\0'});
  const std::string respondeu = "a SEFAZ respondeu HTTP ";
  const Caso casos[] = {
      {"an empty Body", envelope(200, "<soap:Body/>"), respondeu + "200 sem conteúdo (resposta vazia)", "", true},
      {"an empty result", envelope(200, "<soap:Body><nfeResultMsg/></soap:Body>"),
       respondeu + "200 sem conteúdo (resposta vazia)", "", true},
      {"an empty operation's answer", envelope(200, "<soap:Body><nfeStatusServicoResponse/></soap:Body>"),
       respondeu + "200 sem conteúdo (resposta vazia)", "", true},
      {"XHTML", com(200, "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>Em manutenção</body></html>"),
       respondeu + "200 - ", "Resposta da SEFAZ não é um envelope SOAP: <html>", true},
      {"an envelope without a Body", envelope(200, "<soap:Header/>"), respondeu + "200 - ",
       "Resposta da SEFAZ sem o Body do envelope SOAP", true},
      {"two Bodies", envelope(200, "<soap:Body/><soap:Body/>"), respondeu + "200 - ",
       "Resposta da SEFAZ com mais de um Body no envelope SOAP", true},
      {"text in the Body", envelope(200, "<soap:Body>" + std::string(4096, 'x') + "</soap:Body>"), respondeu + "200 - ",
       "Resposta da SEFAZ com texto em <soap:Body>, onde só cabe a resposta", true},
      {"no result element", envelope(200, "<soap:Body><outro><a/></outro></soap:Body>"), respondeu + "200 - ",
       "Resposta da SEFAZ sem elemento de resultado no Body: <outro>", true},
      {"a status its reader refuses",
       Envelope("<nfeResultMsg>" + util::ReplaceAll(RetConsStatServ("1"), "<cStat>107", "<cStat>1x1") +
                "</nfeResultMsg>"),
       respondeu + "200 - ", "Resposta da SEFAZ ilegível: cStat inválido na resposta da SEFAZ: \"1x1\"", true},
      {"a SOAP Fault with HTTP 200", envelope(200, falha),
       respondeu + "200 com falha SOAP (Fault): Servico indisponivel", "", true},
      {"a web page", com(200, "<html><body>Em manutenção<br></body></html>"),
       respondeu + "200 com uma resposta que não é XML", "", true},
      {"bytes in no encoding their declaration names",
       com(200, "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><soap:Envelope>\xE9</soap:Envelope>"),
       respondeu + "200 com uma resposta que não é XML", "", true},
      {"HTTP 502 with a page that names no Fault", com(502, "<html><body>" + std::string(4096, 'x') + "</body></html>"),
       respondeu + "502", "", false},
      {"HTTP 500 with a SOAP Fault in UTF-16", com(500, utf16),
       respondeu + "500 com falha SOAP (Fault): Servico indisponivel", "", false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const dfe::EAnswerFailure falha = FailureOfTheStatusService(caso.resposta);
    const std::string causa = falha.Cause();
    EXPECT_TRUE(causa.starts_with(caso.inicio) && causa.ends_with(caso.fim)) << causa;
    EXPECT_EQ(causa.find_first_of("\r\n"), std::string::npos) << causa;
    const dfe::TransportAnswer& resposta = falha.Answer();
    ASSERT_EQ(resposta.reading.has_value(), caso.lida);
    // What came with the failure is what the bytes alone tell, and names the cause alike.
    dfe::TransportAnswer semLeitura = resposta;
    semLeitura.reading.reset();
    EXPECT_EQ(dfe::EAnswerFailure(falha.what(), semLeitura).Cause(), causa);
    if (!caso.lida) continue;
    const dfe::AnswerReading releitura = dfe::ReadingOfAnswer(resposta.body);
    EXPECT_EQ(resposta.reading->wellFormed, releitura.wellFormed);
    EXPECT_EQ(resposta.reading->faultReason, releitura.faultReason);
  }
}

TEST_F(ConsultaStatusTest, AKeyIsTakenAsItsDigitsAndAnInvalidOneIsRefusedAsWritten) {
  TNFeConsulta& consulta = componente->WebServices().Consulta();
  const std::string chave = ChaveNaoEnviada(999);
  const std::string pontuada = " " + chave.substr(0, 20) + "." + chave.substr(20) + " ";
  consulta.SetNFeChave(pontuada);
  EXPECT_EQ(consulta.NFeChave(), chave);
  std::string errada = chave;
  errada.back() = errada.back() == '9' ? '0' : static_cast<char>(errada.back() + 1);
  EXPECT_EQ(Erro([&] { consulta.SetNFeChave(errada + "."); }), "Chave \"" + errada + ".\" inválida.");
  EXPECT_EQ(consulta.NFeChave(), chave);
}

TEST_F(ConsultaStatusTest, ConsultarReportsWhatTheTaxServiceAnswered) {
  EXPECT_FALSE(componente->Consultar(ChaveNaoEnviada(999)));
  EXPECT_EQ(componente->WebServices().Consulta().cStat(), 217);
  EXPECT_EQ(Erro([&] { componente->Consultar(); }), "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!");

  NotaFiscal& nota = NovaNFCe(701);
  ASSERT_TRUE(componente->Enviar("1", false, true, false));
  EXPECT_TRUE(componente->Consultar());
  EXPECT_EQ(componente->WebServices().Consulta().Protocolo(), nota.NFe.procNFe.nProt);
  EXPECT_EQ(componente->WebServices().Consulta().cStat(), 100);
}

// A protocol is attached only to the text its document's signature covers: a document loaded
// after a value in it was changed (its Id, DigestValue and signature kept) is not authorised by
// SEFAZ's answer for its key, whose digest is that of the document SEFAZ holds; the document as
// signed is.
TEST_F(ConsultaStatusTest, AProtocolIsAttachedOnlyToTheTextItsDocumentsSignatureCovers) {
  NotaFiscal& nota = NovaNFCe(704);
  componente->NotasFiscais().Assinar();
  const std::string assinado = nota.XMLAssinado();
  const std::string chave = nota.NumID();
  ASSERT_TRUE(componente->Enviar("1", false, true, false));
  const std::size_t valor = assinado.find("<vProd>");
  ASSERT_NE(valor, std::string::npos);
  const std::string alterado =
      assinado.substr(0, valor) + "<vProd>99.99" + assinado.substr(assinado.find("</vProd>", valor));
  TNotasFiscais& notas = componente->NotasFiscais();

  notas.Clear();
  ASSERT_TRUE(notas.LoadFromString(alterado));
  const std::string erro = Erro([&] { componente->Consultar(); });
  EXPECT_NE(erro.find("Protocolo recusado para o documento " + chave +
                      ": o texto do documento não confere com a assinatura dele (DigestValue não confere"),
            std::string::npos)
      << erro;
  EXPECT_TRUE(notas.Items(0).NFe.procNFe.nProt.empty());
  EXPECT_EQ(notas.Items(0).XMLOriginal().find("<protNFe"), std::string::npos);

  notas.Clear();
  ASSERT_TRUE(notas.LoadFromString(assinado));
  ASSERT_TRUE(componente->Consultar());
  EXPECT_EQ(notas.Items(0).NFe.procNFe.cStat, 100);
  EXPECT_NE(notas.Items(0).XMLOriginal().find("<protNFe"), std::string::npos);
}

TEST_F(ConsultaStatusTest, TheEventsOfAQueriedKeyAreSavedUnderTheirIds) {
  NotaFiscal& nota = NovaNFCe(702);
  ASSERT_TRUE(componente->Enviar("1", false, true, false));
  const std::string chave = nota.NumID();
  ASSERT_TRUE(componente->Cancelamento("Cliente desistiu da compra no caixa", 2));
  const std::string arquivo = componente->EventoNFe().Evento[0].RetInfEvento.NomeArquivo;
  std::filesystem::remove(arquivo);

  ASSERT_TRUE(componente->Consultar(chave, true));

  TNFeConsulta& consulta = componente->WebServices().Consulta();
  EXPECT_EQ(consulta.cStat(), 101);
  EXPECT_EQ(consulta.Protocolo(), componente->EventoNFe().Evento[0].RetInfEvento.nProt);
  ASSERT_EQ(consulta.procEventoNFe().Count(), 1);
  ASSERT_TRUE(util::FileExists(arquivo)) << "saved again under the 52 digits of its Id";
  std::string saida;
  EXPECT_EQ(Rodar("xmllint --noout --nonet --schema " + PastaSchemas() + "/procEventoNFe_v1.00.xsd " + arquivo, saida),
            0)
      << saida;
}

// The protocol of a queried key is taken from an answer in any legal form (white space after
// the names, comments, processing instructions, CDATA sections, line ends, apostrophes,
// character references, a prefix of the answer's namespace) as from the answer as written,
// and each of its texts is decoded once.
TEST_F(ConsultaStatusTest, AConsultAnswerInAnyLegalFormGivesTheSameProtocol) {
  NotaFiscal& nota = NovaNFCe(703);
  componente->NotasFiscais().Assinar();
  const std::string chave = nota.NumID();
  const std::string resposta =
      "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4\"><retConsSitNFe "
      "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFCE</verAplic>"
      "<cStat>100</cStat><xMotivo>Autorizado "
      "&amp;lt;b&amp;gt;</xMotivo><cUF>35</cUF><dhRecbto>2026-03-10T14:31:00-03:00"
      "</dhRecbto><chNFe>" +
      chave +
      "</chNFe><protNFe versao=\"4.00\"><infProt Id=\"ID135260000000703\"><tpAmb>2</tpAmb><verAplic>SP_NFCE"
      "</verAplic><chNFe>" +
      chave + "</chNFe><dhRecbto>2026-03-10T14:31:00-03:00</dhRecbto><nProt>135260000000703</nProt><digVal>" +
      nota.NFe.signature.DigestValue +
      "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></retConsSitNFe>"
      "</nfeResultMsg>";
  std::vector<std::pair<std::string, std::string>> formas = {{"as written", resposta}};
  for (const auto& forma : testsupport::kSpacesAfterNames)
    formas.emplace_back(forma.name, testsupport::WithSpaceAfterNames(resposta, forma.afterName));
  std::mt19937 random(60);
  for (const auto& forma : testsupport::kRandomForms) formas.emplace_back(forma.name, forma.make(resposta, random));
  formas.emplace_back("prefix", testsupport::WithPrefix(resposta, "ns2"));
  for (const auto& [forma, corpo] : formas) {
    SCOPED_TRACE(forma);
    server->Handle(kConsulta, Always(Envelope(corpo)));
    ASSERT_TRUE(componente->Consultar());
    TNFeConsulta& consulta = componente->WebServices().Consulta();
    EXPECT_EQ(consulta.cStat(), 100);
    EXPECT_EQ(consulta.XMotivo(), "Autorizado &lt;b&gt;");
    EXPECT_EQ(consulta.Protocolo(), "135260000000703");
    EXPECT_EQ(nota.NFe.procNFe.nProt, "135260000000703");
    EXPECT_EQ(FalhaDoArquivo(nota.NomeArq(), "infNFe", "procNFe_v4.00.xsd"), "");
  }
}

// Names of saved files come from the answer; nothing but the digits of an event Id gets
// into them, so an answer cannot write outside the events' folder.
TEST_F(ConsultaStatusTest, AnEventIdThatIsNoIdNamesNoFile) {
  const std::string chave = ChaveNaoEnviada(999);
  const std::string evento =
      "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID../../../../../../tmp/invasao"
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"><CNPJ>11222333000181</CNPJ><tpEvento>110111</tpEvento></infEvento>"
      "</evento></procEventoNFe>";
  server->Handle(kConsulta, Always(Envelope("<nfeResultMsg><retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                                            "versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
                                            "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>" +
                                            chave + "</chNFe>" + evento + "</retConsSitNFe></nfeResultMsg>")));

  ASSERT_TRUE(componente->Consultar(chave, true));

  const std::string pasta =
      componente->Configuracoes().Arquivos().GetPathEvento(pcn::TpcnTpEvento::teCancelamento, "11222333000181");
  std::vector<std::string> salvos;
  for (const auto& entrada : std::filesystem::recursive_directory_iterator(pasta))
    if (entrada.is_regular_file()) salvos.push_back(entrada.path().filename().string());
  ASSERT_EQ(salvos.size(), 1u);
  EXPECT_TRUE(salvos[0].ends_with("-1-procEventoNFe.xml")) << salvos[0];
  EXPECT_EQ(salvos[0].find(".."), std::string::npos);
}

}  // namespace
}  // namespace nfe_test
