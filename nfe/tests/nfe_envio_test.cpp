// Sending an NFC-e through the component to the stand-in SEFAZ over TLS: authorised
// synchronously and by receipt, compressed, refused, denied and lost on the way.
#include <gtest/gtest.h>

#include <filesystem>

#include "dfe/base/byte_encoding.h"
#include "nfe/nfe_consulta.h"
#include "nfe/nfe_recepcao.h"
#include "nfe/nfe_recibo.h"
#include "nfe/nfe_ret_recepcao.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "standins/sefaz/scripts.h"
#include "testsupport/fake_timing.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace nfe_test {
namespace {

using sefaz_standin::Script;
using sefaz_standin::Scripted;

constexpr const char* kServicoAutorizacao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4";

Script Roteiro(Scripted what, int cStat = 0) {
  Script script;
  script.what = what;
  script.cStat = cStat;
  script.service = "NfeAutorizacao";
  script.times = 1;
  return script;
}

// The next batch answered as the stand-in builds it, changed by `alteracoes`.
Script Forjada(std::vector<sefaz_standin::AnswerEdit> alteracoes) {
  Script script = Roteiro(Scripted::Forge);
  script.edits = std::move(alteracoes);
  return script;
}

using EnvioTest = SefazNFCeTest;

TEST_F(EnvioTest, ASynchronousNFCeIsAuthorisedSavedAsItsNfeProcAndPrinted) {
  std::vector<pcn::TStatusZOViNFe> estados;
  componente->OnStatusChange = [&] { estados.push_back(componente->Status()); };
  NotaFiscal& nota = NovaNFCe(101);

  ASSERT_TRUE(componente->Enviar("7", true, true, false));

  TNFeRecepcao& envio = componente->WebServices().Enviar();
  EXPECT_EQ(envio.cStat(), 100);
  EXPECT_EQ(nota.cStat(), 100);
  EXPECT_FALSE(envio.Protocolo().empty());
  EXPECT_EQ(nota.NFe.procNFe.nProt, envio.Protocolo());
  EXPECT_EQ(Caminhos(), std::vector<std::string>{kAutorizacao}) << "one request, no polling";
  EXPECT_EQ(estados, (std::vector{pcn::TStatusZOViNFe::stNFeRecepcao, pcn::TStatusZOViNFe::stIdle}));
  EXPECT_EQ(relatorio.chamadas, std::vector<std::string>{"ImprimirDANFE:101"});

  // The envelope: no SOAP header in layout 4.00, the batch in nfeDadosMsg of the service's
  // namespace, the action of the address table.
  const sefaz_standin::Request pedido = server->Requests().front();
  EXPECT_EQ(pedido.body.find("Header>"), std::string::npos) << pedido.body;
  EXPECT_NE(pedido.body.find("<soap12:Body><nfeDadosMsg xmlns=\"" + std::string(kServicoAutorizacao) +
                             "\"><enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>7"
                             "</idLote><indSinc>1</indSinc><NFe"),
            std::string::npos)
      << pedido.body;
  EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + std::string(kServicoAutorizacao) + "/nfeAutorizacaoLote\"");

  // The saved document is the nfeProc: its signature verifies and it is valid.
  const std::string arquivo = pasta.File("nfce/" + nota.NumID() + "-nfe.xml");
  EXPECT_EQ(nota.NomeArq(), arquivo);
  ASSERT_TRUE(util::FileExists(arquivo));
  const std::string salvo = util::ReadTextFile(arquivo);
  EXPECT_NE(salvo.find("<nfeProc versao=\"4.00\""), std::string::npos);
  EXPECT_EQ(salvo, nota.XMLOriginal());
  std::string saida;
  EXPECT_EQ(Rodar("xmlsec1 --verify --id-attr:Id infNFe --pubkey-cert-pem " + CertificadoPem() + " " + arquivo, saida),
            0)
      << saida;
  EXPECT_EQ(Rodar("xmllint --noout --nonet --schema " + PastaSchemas() + "/procNFe_v4.00.xsd " + arquivo, saida), 0)
      << saida;
}

class PorReciboTest : public SefazNFCeTest {
 protected:
  static sefaz_standin::SefazOptions DuasConsultasEmProcessamento() {
    sefaz_standin::SefazOptions opcoes;
    opcoes.pollsWhileProcessing = 2;
    return opcoes;
  }
  PorReciboTest() : SefazNFCeTest(DuasConsultasEmProcessamento()) {
    TWebServicesConf& ws = componente->Configuracoes().WebServices();
    ws.AguardarConsultaRet = 0;
    ws.SetIntervaloTentativas(200);
    ws.SetTentativas(2);
  }
  testsupport::ScopedFakeTiming relogio;
};

TEST_F(PorReciboTest, AnAsynchronousBatchIsPolledAfterEachWaitUntilProcessed) {
  NotaFiscal& nota = NovaNFCe(102);

  ASSERT_TRUE(componente->Enviar(8, false, false, false));

  EXPECT_EQ(Caminhos(), (std::vector<std::string>{kAutorizacao, kRetAutorizacao, kRetAutorizacao, kRetAutorizacao}));
  EXPECT_EQ(relogio->Elapsed(), std::chrono::milliseconds(2000)) << "two waits of the minimum second";
  EXPECT_EQ(nota.cStat(), 100);
  EXPECT_TRUE(util::FileExists(pasta.File("nfce/" + nota.NumID() + "-nfe.xml")));
  TNFeRetRecepcao& retorno = componente->WebServices().Retorno();
  EXPECT_EQ(retorno.ChaveNFe(), nota.NumID());
  EXPECT_EQ(retorno.Protocolo(), nota.NFe.procNFe.nProt);
  EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
}

TEST_F(PorReciboTest, ASynchronousBatchTheStateAnswersWithAReceiptIsPolledToo) {
  sefaz->AddScript(Roteiro(Scripted::ByReceipt));
  NotaFiscal& nota = NovaNFCe(103);

  ASSERT_TRUE(componente->Enviar("9", true, true, false));

  EXPECT_EQ(Caminhos().size(), 4u);
  EXPECT_EQ(componente->WebServices().Enviar().cStat(), 100) << "the checkout reads the batch's outcome here";
  EXPECT_EQ(componente->WebServices().Enviar().Protocolo(), nota.NFe.procNFe.nProt);
  EXPECT_EQ(relatorio.chamadas, std::vector<std::string>{"ImprimirDANFE:103"});
}

// Of a batch of two, the denied document counts as not authorised, is listed for the
// checkout and is not printed; the authorised one is.
TEST_F(PorReciboTest, APolledBatchListsTheDocumentsNotAuthorisedAndPrintsOnlyTheOthers) {
  NotaFiscal& negada = NovaNFCe(106);
  NotaFiscal& autorizada = NovaNFCe(107);
  componente->NotasFiscais().Assinar();
  Script negacao = Roteiro(Scripted::Deny, 110);
  negacao.key = negada.NumID();
  sefaz->AddScript(negacao);

  ASSERT_TRUE(componente->Enviar(12, true, false, false));

  EXPECT_EQ(negada.cStat(), 110);
  EXPECT_EQ(autorizada.cStat(), 100);
  EXPECT_EQ(componente->WebServices().Retorno().Msg(), "Nota(s) não confirmadas:\r\n106->110-" + negada.Msg() + "\r\n");
  EXPECT_EQ(relatorio.chamadas, std::vector<std::string>{"ImprimirDANFE:107"});

  // The receipt asked once more answers the same, and leaves the documents as they are.
  TNFeRecibo& recibo = componente->WebServices().Recibo();
  recibo.SetRecibo(componente->WebServices().Enviar().Recibo());
  negada.NFe.procNFe.cStat = 0;
  EXPECT_TRUE(recibo.Executar());
  EXPECT_EQ(recibo.NFeRetorno().ProtDFe.Count(), 2);
  EXPECT_EQ(negada.cStat(), 0);
}

TEST_F(PorReciboTest, ABatchStillInProcessAfterTheLastAttemptFails) {
  componente->Configuracoes().WebServices().SetTentativas(1);
  NotaFiscal& nota = NovaNFCe(104);
  EXPECT_NE(Erro([&] { componente->Enviar(10, true, false, false); }), "(nenhum erro)");
  EXPECT_EQ(Caminhos().size(), 3u);
  EXPECT_EQ(nota.cStat(), 0);
  EXPECT_TRUE(relatorio.chamadas.empty());
}

TEST_F(EnvioTest, ACompressedBatchTravelsAsGzipWithTheTaxServicesHeader) {
  NotaFiscal& nota = NovaNFCe(105);
  ASSERT_TRUE(componente->Enviar("11", false, true, true));
  EXPECT_EQ(nota.cStat(), 100);
  const sefaz_standin::Request pedido = server->Requests().front();
  EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + std::string(kServicoAutorizacao) + "/nfeAutorizacaoLoteZIP\"");
  const std::string base64 = util::ExtrairConteudoTag(pedido.body, "nfeDadosMsgZip", false, false, false);
  const std::string gzip = dfe::DecodificarBase64(base64);
  ASSERT_GE(gzip.size(), 10u) << pedido.body;
  EXPECT_EQ(dfe::BytesParaHexa(gzip.substr(0, 10)), "1F8B08000000000000FF");
}

// A document the state refuses or denies is not authorised, nothing is printed, and the
// reason reaches the checkout; a denied one keeps its protocol and its nfeProc, since its
// number is used up. The reason is the document's protocol's, never the batch's own "Lote
// processado": a protocol without one is named by its status, and a batch without the
// document's protocol says so.
TEST_F(EnvioTest, RefusedAndDeniedDocumentsAreNeverTakenForAuthorised) {
  struct Caso {
    std::string nome;
    std::function<void()> antes;
    int cStat;
    std::string motivo;
    bool salvoComoNfeProc;
  };
  const std::vector<Caso> casos = {
      {"duplicada",
       [this] {
         NovaNFCe(201);
         componente->Enviar("1", false, true, false);
         componente->NotasFiscais().Clear();
         NovaNFCe(201);
       },
       204, "Duplicidade de NF-e", false},
      {"numero ja usado",
       [this] {
         NovaNFCe(202);
         componente->Enviar("1", false, true, false);
         componente->NotasFiscais().Clear();
         NovaNFCe(202, 87654321);
       },
       539, "Duplicidade de NF-e com diferença na Chave de Acesso", false},
      {"denegada 110",
       [this] {
         sefaz->AddScript(Roteiro(Scripted::Deny, 110));
         NovaNFCe(203);
       },
       110, "Uso Denegado", true},
      {"denegada 302",
       [this] {
         sefaz->AddScript(Roteiro(Scripted::Deny, 302));
         NovaNFCe(204);
       },
       302, "Uso Denegado", true},
      {"rejeitada sem motivo",
       [this] {
         sefaz->AddScript(Forjada({{"protNFe/infProt/cStat", "539"}, {"protNFe/infProt/xMotivo", ""}}));
         NovaNFCe(205);
       },
       539, "SEFAZ respondeu 539 sem motivo", false},
      {"protocolo vazio",
       [this] {
         sefaz->AddScript(Forjada({{"protNFe", "", sefaz_standin::AnswerEdit::Kind::Markup}}));
         NovaNFCe(206);
       },
       104, "não traz o protocolo da NF-e", false},
      {"protocolo vazio na resposta do recibo",
       [this] {
         sefaz->AddScript(Roteiro(Scripted::ByReceipt));
         Script recibo = Forjada({{"protNFe", "", sefaz_standin::AnswerEdit::Kind::Markup}});
         recibo.service = "NFeRetAutorizacao";
         recibo.times = 0;  // every poll of the receipt
         sefaz->AddScript(recibo);
         NovaNFCe(207);
       },
       0, "207->a resposta do recibo (104) não traz o protocolo da NF-e", false},
  };
  testsupport::ScopedFakeTiming relogio;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente->NotasFiscais().Clear();
    caso.antes();
    relatorio.chamadas.clear();
    NotaFiscal& nota = componente->NotasFiscais().Items(0);

    const std::string erro = Erro([&] { componente->Enviar("2", true, true, false); });

    EXPECT_NE(erro.find(caso.motivo), std::string::npos) << erro;
    EXPECT_EQ(componente->WebServices().Enviar().cStat(), caso.cStat);
    EXPECT_TRUE(relatorio.chamadas.empty());
    EXPECT_EQ(nota.cStat(), caso.salvoComoNfeProc ? caso.cStat : 0);
    const std::string arquivo = pasta.File("nfce/" + nota.NumID() + "-nfe.xml");
    ASSERT_TRUE(util::FileExists(arquivo)) << "the signed document is kept";
    EXPECT_EQ(util::ReadTextFile(arquivo).find("<nfeProc") != std::string::npos, caso.salvoComoNfeProc);
  }
}

// A lost answer leaves the document unauthorised and its signed XML saved; the query of
// its key brings the authorisation the state did give back into it.
TEST_F(EnvioTest, ALostAnswerCountsNothingAsAuthorisedAndTheQueryRecoversIt) {
  struct Caso {
    std::string nome;
    Script roteiro;
    bool autorizadaNaSefaz;
  };
  Script demorada = Roteiro(Scripted::TimeOut);
  demorada.delay = std::chrono::milliseconds(1500);
  const std::vector<Caso> casos = {
      {"tempo esgotado", demorada, true},
      {"conexao derrubada", Roteiro(Scripted::Drop), true},
      {"HTTP 500", Roteiro(Scripted::Fault), false},
      {"resposta vazia", Roteiro(Scripted::Empty), false},
  };
  int numero = 300;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente->NotasFiscais().Clear();
    componente->Configuracoes().WebServices().SetTimeOut(400);
    sefaz->AddScript(caso.roteiro);
    NotaFiscal& nota = NovaNFCe(++numero);

    EXPECT_NE(Erro([&] { componente->Enviar("3", true, true, false); }), "(nenhum erro)");
    EXPECT_EQ(nota.cStat(), 0);
    EXPECT_EQ(componente->Status(), pcn::TStatusZOViNFe::stIdle);
    const std::string arquivo = pasta.File("nfce/" + nota.NumID() + "-nfe.xml");
    ASSERT_TRUE(util::FileExists(arquivo));
    EXPECT_EQ(util::ReadTextFile(arquivo).find("<nfeProc"), std::string::npos);

    componente->Configuracoes().WebServices().SetTimeOut(10000);
    EXPECT_EQ(componente->Consultar(), caso.autorizadaNaSefaz);
    EXPECT_EQ(nota.cStat(), caso.autorizadaNaSefaz ? 100 : 0);
    EXPECT_EQ(util::ReadTextFile(arquivo).find("<nfeProc") != std::string::npos, caso.autorizadaNaSefaz);
  }
  EXPECT_TRUE(relatorio.chamadas.empty());
}

// A receipt number given by the answer names the files of the exchange only when it is the
// schema's 15 digits: a path there writes nowhere else and makes no folder, whether the
// batch was authorised or refused; the answer is saved under the moment instead.
TEST_F(EnvioTest, AReceiptNumberThatIsAPathNamesNoFileAndMakesNoFolder) {
  const std::string fora = pasta.File("fora");
  struct Caso {
    std::string nome;
    std::vector<sefaz_standin::AnswerEdit> alteracoes;
  };
  const std::vector<Caso> casos = {
      {"autorizada", {{"nRec", fora + "/pasta/x"}}},
      {"rejeitada 225", {{"cStat", "225"}, {"protNFe", std::nullopt}, {"nRec", "../../fora/x"}}},
  };
  int numero = 500;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente->NotasFiscais().Clear();
    util::ForceDirectories(pasta.File("docs"));
    for (const auto& arquivo : std::filesystem::directory_iterator(pasta.File("docs")))
      std::filesystem::remove(arquivo.path());
    sefaz->AddScript(Forjada(caso.alteracoes));
    NovaNFCe(++numero);
    Erro([&] { componente->Enviar("5", true, true, false); });
    EXPECT_FALSE(util::DirectoryExists(fora));
    EXPECT_FALSE(util::FileExists(pasta.File("fora/x-pro-rec.xml")));
    int salvas = 0;
    for (const auto& arquivo : std::filesystem::directory_iterator(pasta.File("docs")))
      if (arquivo.path().filename().string().ends_with("-pro-rec.xml")) ++salvas;
    EXPECT_GE(salvas, 1) << "the answer is saved under the moment";
  }
}

// Printing comes after the authorised XML is saved; a failing printer never turns an
// authorised sale into a failure.
TEST_F(EnvioTest, APrintFailureKeepsTheAuthorisationAndItsSavedXml) {
  class RelatorioSemPapel : public RelatorioGravador {
   public:
    void ImprimirDANFE(const pcn::TNFe*) override { throw std::runtime_error("Impressora sem papel"); }
  } semPapel;
  componente->SetDANFE(&semPapel);
  NotaFiscal& nota = NovaNFCe(401);

  EXPECT_TRUE(componente->Enviar("4", true, true, false));

  EXPECT_EQ(nota.cStat(), 100);
  EXPECT_NE(componente->UltimoErroImpressao().find("Impressora sem papel"), std::string::npos);
  EXPECT_NE(util::ReadTextFile(pasta.File("nfce/" + nota.NumID() + "-nfe.xml")).find("<nfeProc"), std::string::npos);
  componente->SetDANFE(&relatorio);
}

}  // namespace
}  // namespace nfe_test
