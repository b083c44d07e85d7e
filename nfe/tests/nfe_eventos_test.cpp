// Cancelling an authorised NFC-e through the component's events, over TLS against the
// stand-in SEFAZ: the request signed per event, the answers matched per event, the
// registered events saved as "-procEventoNFe.xml".
#include <gtest/gtest.h>

#include "nfe/nfe_envio_evento.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "standins/sefaz/scripts.h"
#include "util/files.h"
#include "util/xml_tag.h"

namespace nfe_test {
namespace {

constexpr const char* kJustificativa = "Cliente desistiu da compra no caixa";

class EventosTest : public SefazNFCeTest {
 protected:
  using SefazNFCeTest::SefazNFCeTest;

  // An NFC-e authorised by the stand-in, left loaded in the list.
  NotaFiscal& Autorizada(int nNF) {
    NotaFiscal& nota = NovaNFCe(nNF);
    EXPECT_TRUE(componente->Enviar(std::to_string(nNF), false, true, false));
    return nota;
  }

  // A cancellation filled the way the checkout fills it, dated on the clock of the state of
  // the test's NFC-e: the rest comes from the document.
  nfe::TInfEventoCollectionItem& Cancelamento(int nSeqEvento = 0) {
    nfe::TInfEventoCollectionItem& item = componente->EventoNFe().Evento.New();
    item.InfEvento.dhEvento = componente->EventTimeFor(ChaveNaoEnviada(1));
    item.InfEvento.tpEvento = pcn::TpcnTpEvento::teCancelamento;
    item.InfEvento.nSeqEvento = nSeqEvento;
    item.InfEvento.detEvento.xJust = kJustificativa;
    return item;
  }

  // Runs xmlsec1 and xmllint over a saved registered event; "" when both accept it.
  std::string ConferirProcEvento(const std::string& arquivo) {
    return FalhaDoArquivo(arquivo, "infEvento", "procEventoNFe_v1.00.xsd");
  }
};

TEST_F(EventosTest, ACancellationIsCompletedFromItsDocumentSignedSentAndSavedRegistered) {
  NotaFiscal& nota = Autorizada(601);
  const std::string chave = nota.NumID();
  Cancelamento();

  ASSERT_TRUE(componente->EnviarEvento(77));

  // The request carries the document's key, issuer and protocol, and its event's own
  // signature holds on its own.
  const std::string pedido = UltimoPedido(kEvento);
  EXPECT_NE(pedido.find("<idLote>77</idLote>"), std::string::npos);
  EXPECT_NE(pedido.find("<CNPJ>11222333000181</CNPJ><chNFe>" + chave + "</chNFe>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<nProt>" + nota.NFe.procNFe.nProt + "</nProt>"), std::string::npos) << pedido;
  EXPECT_EQ(FalhaDaAssinatura(util::ExtrairConteudoTag(pedido, "evento", true, false, false), "infEvento"), "");

  const nfe::TInfEventoCollectionItem& evento = componente->EventoNFe().Evento[0];
  EXPECT_EQ(evento.InfEvento.id, "ID110111" + chave + "01");
  EXPECT_EQ(evento.RetInfEvento.cStat, 135);
  EXPECT_FALSE(evento.RetInfEvento.nProt.empty());
  const nfe::TRetEventoNFe& retorno = componente->WebServices().EnvEvento().EventoRetorno();
  EXPECT_EQ(retorno.cStat, 128);
  EXPECT_EQ(retorno.retEvento[0].RetInfEvento.cStat, 135);

  const std::string& arquivo = evento.RetInfEvento.NomeArquivo;
  EXPECT_EQ(util::ExtractFileName(arquivo), "110111" + chave + "01-procEventoNFe.xml");
  EXPECT_TRUE(arquivo.starts_with(pasta.File("eventos"))) << arquivo;
  ASSERT_TRUE(util::FileExists(arquivo));
  EXPECT_EQ(util::ReadTextFile(arquivo), evento.RetInfEvento.XML);
  EXPECT_EQ(ConferirProcEvento(arquivo), "");
  EXPECT_EQ(Caminhos(), (std::vector<std::string>{kAutorizacao, kEvento}));
}

class EventoAtrasadoTest : public EventosTest {
 protected:
  static sefaz_standin::SefazOptions PrazoEsgotado() {
    sefaz_standin::SefazOptions opcoes;
    opcoes.cancelDeadlineNFCe = std::chrono::minutes(0);
    return opcoes;
  }
  EventoAtrasadoTest() : EventosTest(PrazoEsgotado()) {}
};

TEST_F(EventoAtrasadoTest, ALateCancellationIsRegisteredAndSavedLikeAnOnTimeOne) {
  const std::string chave = Autorizada(602).NumID();
  Cancelamento();
  ASSERT_TRUE(componente->EnviarEvento(78));
  const nfe::TRetInfEvento& resposta = componente->EventoNFe().Evento[0].RetInfEvento;
  EXPECT_EQ(resposta.cStat, 155);
  EXPECT_EQ(util::ExtractFileName(resposta.NomeArquivo), "110111" + chave + "01-procEventoNFe.xml");
  EXPECT_EQ(ConferirProcEvento(resposta.NomeArquivo), "");
}

// Two events of one key get their own answers: the second cancellation is refused, so it
// gets neither the first one's protocol nor a registered event file.
TEST_F(EventosTest, EachEventTakesTheAnswerOfItsOwnTypeAndSequence) {
  const std::string chave = Autorizada(603).NumID();
  Cancelamento(1);
  Cancelamento(2);

  ASSERT_TRUE(componente->EnviarEvento(79));

  const nfe::TRetInfEvento& primeiro = componente->EventoNFe().Evento[0].RetInfEvento;
  const nfe::TRetInfEvento& segundo = componente->EventoNFe().Evento[1].RetInfEvento;
  EXPECT_EQ(primeiro.cStat, 135);
  EXPECT_NE(segundo.cStat, 135);
  EXPECT_NE(segundo.nProt, primeiro.nProt);
  EXPECT_TRUE(segundo.XML.empty());
  EXPECT_TRUE(segundo.NomeArquivo.empty());
  EXPECT_FALSE(
      util::FileExists(util::ExtractFilePath(primeiro.NomeArquivo) + "110111" + chave + "02-procEventoNFe.xml"));

  // The same cancellation again is refused as a duplicate and saves nothing either.
  componente->EventoNFe().Evento.Clear();
  Cancelamento(1);
  ASSERT_TRUE(componente->EnviarEvento(80));
  const nfe::TRetInfEvento& repetido = componente->EventoNFe().Evento[0].RetInfEvento;
  EXPECT_EQ(repetido.cStat, 573);
  EXPECT_FALSE(repetido.xMotivo.empty());
  EXPECT_TRUE(repetido.XML.empty());
}

TEST_F(EventosTest, ADocumentLoadedWithoutItsProtocolIsQueriedFirst) {
  const std::string nfeProc = Autorizada(604).XMLOriginal();
  const std::string protocolo = componente->NotasFiscais().Items(0).NFe.procNFe.nProt;
  componente->NotasFiscais().Clear();
  componente->NotasFiscais().LoadFromString(util::ExtrairConteudoTag(nfeProc, "NFe", true, false, false));
  ASSERT_TRUE(componente->NotasFiscais().Items(0).NFe.procNFe.nProt.empty());
  Cancelamento();

  ASSERT_TRUE(componente->EnviarEvento(81));

  EXPECT_EQ(Caminhos(), (std::vector<std::string>{kAutorizacao, kConsulta, kEvento}));
  EXPECT_EQ(componente->EventoNFe().Evento[0].InfEvento.detEvento.nProt, protocolo);
  EXPECT_EQ(componente->EventoNFe().Evento[0].RetInfEvento.cStat, 135);
}

TEST_F(EventosTest, BatchesThatCannotBeSentAreRefusedBeforeAnythingGoesOut) {
  struct Caso {
    std::string nome;
    std::function<void()> preparar;
    std::string mensagem;
  };
  const std::string outraChave = "35240511222333000181650010000001231123456780";
  const std::vector<Caso> casos = {
      {"sem eventos", [] {}, "ERRO: Nenhum Evento adicionado ao Lote"},
      {"21 eventos",
       [this] {
         for (int i = 1; i <= 21; ++i) Cancelamento(i);
       },
       "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"},
      {"chave nao carregada",
       [&] {
         NovaNFCe(605);
         Cancelamento().InfEvento.chNFe = outraChave;
       },
       "Não existe NFe com a chave [" + outraChave + "] carregada"},
      {"tipo desconhecido",
       [&] {
         nfe::TInfEvento& evento = Cancelamento().InfEvento;
         evento.tpEvento = pcn::TpcnTpEvento::teEncerramento;
         evento.chNFe = outraChave;
         evento.CNPJ = "11222333000181";
       },
       "Falha na validação da Mensagem do Evento: Schema do Evento não foi definido"},
  };
  for (const Caso& caso : casos) {
    for (const bool tratado : {false, true}) {
      SCOPED_TRACE(caso.nome + (tratado ? ", tratado pelo log" : ""));
      componente->NotasFiscais().Clear();
      componente->EventoNFe().Evento.Clear();
      caso.preparar();
      tratarLog = tratado;
      bool resultado = true;
      const std::string erro = Erro([&] { resultado = componente->EnviarEvento(1); });
      // Schema failures are raised as they are; the component's own checks go through the log.
      const bool peloLog = caso.mensagem.rfind("Falha", 0) != 0;
      EXPECT_EQ(erro, tratado && peloLog ? "(nenhum erro)" : caso.mensagem);
      if (tratado && peloLog) {
        EXPECT_FALSE(resultado);
      }
      EXPECT_EQ(server->RequestCount(), 0);
    }
  }
}

TEST_F(EventosTest, CancelamentoQueriesEachDocumentThenCancelsIt) {
  const std::string chave = Autorizada(606).NumID();
  EXPECT_TRUE(componente->Cancelamento(kJustificativa, 82));
  EXPECT_EQ(Caminhos(), (std::vector<std::string>{kAutorizacao, kConsulta, kEvento}));
  const nfe::TInfEventoCollectionItem& evento = componente->EventoNFe().Evento[0];
  EXPECT_EQ(evento.InfEvento.chNFe, chave);
  EXPECT_EQ(evento.RetInfEvento.cStat, 135);

  // Cancelled already: the query now answers the cancellation, and the event is refused.
  EXPECT_FALSE(componente->Cancelamento(kJustificativa, 83));
}

TEST_F(EventosTest, ACancellationLostOnTheWayKeepsTheCauseOfItsFailure) {
  Autorizada(607);
  sefaz_standin::Script falha;
  falha.what = sefaz_standin::Scripted::Fault;
  falha.service = "RecepcaoEvento";
  falha.times = 1;
  sefaz->AddScript(falha);

  const std::string erro = Erro([&] { componente->Cancelamento(kJustificativa, 84); });

  EXPECT_NE(erro.find("500"), std::string::npos) << erro;
}

}  // namespace
}  // namespace nfe_test
