// Correction letters over TLS against the stand-in SEFAZ, and the event batch written out
// and mailed with the event's PDF.
#include <gtest/gtest.h>

#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "util/files.h"
#include "util/xml_tag.h"

namespace nfe_test {
namespace {

constexpr const char* kCorrecao = "Endereco do destinatario: Rua das Flores, 100";

// A report whose event PDF is a file it names.
class RelatorioEventoPDF : public TZOViDFeDANFeReport {
 public:
  explicit RelatorioEventoPDF(std::string arquivo) : arquivo_(std::move(arquivo)) {}
  std::string NomeClasse() const override { return "RelatorioEventoPDF"; }
  using TZOViDFeDANFeReport::ImprimirEVENTOPDF;
  // Writes no file and only names its path, which is enough for the mailing to list it as an
  // attachment. The using line above keeps the other overloads visible, as overriding one of them
  // hides the rest.
  void ImprimirEVENTOPDF(const pcn::TNFe*) override { SetArquivoPDF(arquivo_); }

 private:
  std::string arquivo_;
};

class CartaCorrecaoTest : public SefazNFCeTest {
 protected:
  // A correction letter for `chave`, prepared the way a host prepares one.
  nfe::TInfEvento& Carta(const std::string& chave) {
    // Goes into the batch of the correction letters, which is separate from the event batch the
    // component sends.
    nfe::TInfEvento& carta = componente->CartaCorrecao().CCe.Evento.New().InfEvento;
    carta.chNFe = chave;
    carta.CNPJ = "11222333000181";
    carta.dhEvento = componente->EventTimeFor(chave);
    carta.nSeqEvento = 1;
    carta.detEvento.xCorrecao = kCorrecao;
    return carta;
  }
};

// The letters replace the event batch and go as correction letters; the tax service does
// not take them for an NFC-e, and its answer reaches the event.
TEST_F(CartaCorrecaoTest, TheLettersReplaceTheBatchAndGoAsCorrections) {
  NotaFiscal& nota = NovaNFCe(901);
  ASSERT_TRUE(componente->Enviar("1", false, true, false));
  const std::string chave = nota.NumID();
  // A leftover cancellation in the event batch and a wrong type on the letter: sending must drop
  // the first and correct the second.
  componente->EventoNFe().Evento.New().InfEvento.tpEvento = pcn::TpcnTpEvento::teCancelamento;
  Carta(chave).tpEvento = pcn::TpcnTpEvento::teCancelamento;

  ASSERT_TRUE(componente->EnviarCartaCorrecao(91));

  ASSERT_EQ(componente->EventoNFe().Evento.Count(), 1);
  const nfe::TInfEventoCollectionItem& evento = componente->EventoNFe().Evento[0];
  EXPECT_EQ(evento.InfEvento.tpEvento, pcn::TpcnTpEvento::teCCe);
  // The Id is "ID", the event type, the access key and the sequence number in two digits, so 1
  // gives 01.
  EXPECT_EQ(evento.InfEvento.id, "ID110110" + chave + "01");
  // The refusal is recorded on the event, while the send itself returned true; callers have to
  // look at both.
  EXPECT_EQ(evento.RetInfEvento.cStat, 784);
  const std::string pedido = UltimoPedido(kEvento);
  EXPECT_NE(pedido.find("<tpEvento>110110</tpEvento>"), std::string::npos) << pedido;
  EXPECT_NE(pedido.find("<xCorrecao>" + std::string(kCorrecao) +
                        "</xCorrecao><xCondUso>A Carta de Correcao e "
                        "disciplinada"),
            std::string::npos)
      << pedido;
  // The evento element is cut out of the request as it was sent, and an empty result means its
  // signature holds.
  EXPECT_EQ(FalhaDaAssinatura(util::ExtrairConteudoTag(pedido, "evento", true, false, false), "infEvento"), "");
}

TEST_F(CartaCorrecaoTest, TheBatchIsMailedWithItsPdfUnderTheFirstEventsId) {
  const std::string chave = ChaveNaoEnviada(902);
  nfe::TInfEvento& evento = componente->EventoNFe().Evento.New().InfEvento;
  // Copies the letter into the event batch by hand. EnviarCartaCorrecao is not called in this
  // test, so the type and the environment are set here as well.
  evento = Carta(chave);
  evento.tpEvento = pcn::TpcnTpEvento::teCCe;
  evento.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  CorreioGravador correio;
  componente->SetMAIL(&correio);
  RelatorioEventoPDF relatorioPDF(pasta.File("evento.pdf"));
  componente->SetDANFE(&relatorioPDF);
  const std::vector<std::string> anexos{pasta.File("leiame.txt")};

  componente->EnviarEmailEvento("cliente@exemplo.com", "Carta de correção", nullptr, nullptr, &anexos);

  std::string lote;
  // Gives the batch as text, to be compared with the content of the attachment.
  EXPECT_TRUE(componente->GravarStream(lote));
  EXPECT_NE(lote.find("<envEvento"), std::string::npos);
  EXPECT_EQ(correio.enviados, 1);
  EXPECT_EQ(correio.para, "cliente@exemplo.com");
  // The order is fixed: the batch, the caller's own files, then the PDF. The first name is the
  // event's Id without "ID".
  EXPECT_EQ(correio.anexos, (std::vector<std::string>{"110110" + chave + "01-procEventoNFe.xml=" + lote,
                                                      pasta.File("leiame.txt"), pasta.File("evento.pdf")}));

  // With no event the mailing is refused, and the counter staying at 1 shows that nothing went
  // out.
  componente->EventoNFe().Evento.Clear();
  EXPECT_EQ(Erro([&] { componente->EnviarEmailEvento("cliente@exemplo.com", "Carta"); }),
            "ERRO: Nenhum Evento adicionado ao Lote");
  EXPECT_EQ(correio.enviados, 1);
  // The report and the mailer are locals of this test, so the component must let go of both before
  // they are destroyed.
  componente->SetDANFE(&relatorio);
  componente->SetMAIL(nullptr);
}

}  // namespace
}  // namespace nfe_test
