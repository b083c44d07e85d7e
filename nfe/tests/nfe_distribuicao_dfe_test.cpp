// The national distribution of documents over TLS against the stand-in SEFAZ: summaries
// and events after the last NSU, the whole document by key, what is saved under which
// name, and names of answers that hold no key.
#include <gtest/gtest.h>

#include <regex>

#include "dfe/base/byte_encoding.h"
#include "nfe/distribuicao_dfe.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "standins/sefaz/gzip.h"
#include "standins/sefaz/replies.h"
#include "util/files.h"

namespace nfe_test {
namespace {

using sefaz_standin::Always;
using sefaz_standin::Envelope;

constexpr const char* kDistribuicao = "/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx";
// The expected request further down spells these digits out again, so a change here must be made
// there too.
constexpr const char* kCNPJ = "11222333000181";

class DistribuicaoTest : public SefazNFCeTest {
 protected:
  // The outcome belongs to the service object, not to the call: a reference kept across two
  // queries shows the second one's answer.
  TDistribuicaoDFe& Servico() { return componente->WebServices().DistribuicaoDFe(); }
  std::string Docs(const std::string& nome) const { return pasta.File("docs") + "/" + nome; }

  // An NFC-e of the test issuer that names the issuer among those allowed to download it,
  // authorised and then cancelled; its key.
  std::string AutorizadaECancelada(int nNF) {
    // EXPECT rather than ASSERT below, because a fatal assertion cannot be used in a function that
    // returns a value.
    NotaFiscal& nota = NovaNFCe(nNF);
    nota.NFe.autXML.New().CNPJCPF = kCNPJ;
    EXPECT_TRUE(componente->Enviar(std::to_string(nNF), false, true, false));
    EXPECT_TRUE(componente->Cancelamento("Cliente desistiu da compra no caixa", nNF));
    // The key is copied before Clear() empties the list that nota refers into.
    const std::string chave = nota.NumID();
    componente->NotasFiscais().Clear();
    return chave;
  }
};

TEST_F(DistribuicaoTest, SummariesAfterTheLastNsuAreListedAndOnlyTheDocumentsSaved) {
  const std::string chave = AutorizadaECancelada(801);

  // Starting from 0, both records of the sale come back: the summary first, then the cancellation
  // event.
  ASSERT_TRUE(componente->DistribuicaoDFePorUltNSU(35, kCNPJ, "0"));

  TDistribuicaoDFe& servico = Servico();
  EXPECT_EQ(servico.retDistDFeInt().cStat, 138);
  const std::string resumo = chave + "-resNFe.xml";
  // Event type 110111, the 44-digit key and the two-digit sequence 01 make up the name.
  const std::string evento = "110111" + chave + "01-resEventoNFe.xml";
  // ListaArqs() gives bare names, while NomeArq carries the folder. The event is listed although
  // it is not written to disk.
  EXPECT_EQ(servico.ListaArqs(), (std::vector<std::string>{resumo, evento}));
  ASSERT_EQ(servico.retDistDFeInt().docZip.Count(), 2);
  EXPECT_EQ(servico.retDistDFeInt().docZip[0].NomeArq, Docs(resumo));
  EXPECT_EQ(servico.retDistDFeInt().docZip[1].NomeArq, Docs(evento));
  // After several documents the service's own NomeArq() is that of the last one.
  EXPECT_EQ(servico.NomeArq(), Docs(evento));
  EXPECT_TRUE(util::FileExists(Docs(resumo)));
  EXPECT_FALSE(util::FileExists(Docs(evento))) << "events are saved only with SalvarEvento";
  std::string saida;
  // Exit status 0 means the saved file is valid; the tool's output is printed otherwise.
  EXPECT_EQ(Rodar("xmllint --noout --nonet --schema " + PastaSchemas() + "/resNFe_v1.01.xsd " + Docs(resumo), saida), 0)
      << saida;

  // The national service's address whatever the model, and its operation's element.
  const std::string pedido = UltimoPedido(kDistribuicao);
  // Searching without a prefix catches a Header element whatever its namespace prefix.
  EXPECT_EQ(pedido.find("Header>"), std::string::npos);
  // The "0" passed in travels padded to the 15 digits of an NSU.
  EXPECT_NE(pedido.find("<soap12:Body><nfeDistDFeInteresse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                        "NFeDistribuicaoDFe\"><nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                        "versao=\"1.01\"><tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>11222333000181</CNPJ><distNSU>"
                        "<ultNSU>000000000000000</ultNSU></distNSU></distDFeInt></nfeDadosMsg></nfeDistDFeInteresse>"),
            std::string::npos)
      << pedido;

  // Nothing after the last NSU handed out: 137 is an answer too.
  const std::string ultimo = servico.retDistDFeInt().ultNSU;
  // The second query goes through the same service object, so the empty lists below also show that
  // the first answer's names are dropped.
  ASSERT_TRUE(componente->DistribuicaoDFePorUltNSU(35, kCNPJ, ultimo));
  EXPECT_EQ(servico.retDistDFeInt().cStat, 137);
  EXPECT_TRUE(servico.ListaArqs().empty());
  EXPECT_TRUE(servico.NomeArq().empty());
}

TEST_F(DistribuicaoTest, WithSalvarEventoTheEventsAreSavedToo) {
  componente->Configuracoes().Arquivos().SalvarEvento = true;
  // With both settings on, the event's path gains the Evento/Cancelamento folders checked below.
  componente->Configuracoes().Arquivos().AdicionarLiteral = true;
  const std::string chave = AutorizadaECancelada(802);

  // The summary took NSU 1 and the cancellation NSU 2, so this asks for the event alone.
  ASSERT_TRUE(componente->DistribuicaoDFePorNSU(35, kCNPJ, "2"));

  // Fatal, since the next line reads the first entry.
  ASSERT_EQ(Servico().ListaArqs().size(), 1u);
  const std::string& arquivo = Servico().retDistDFeInt().docZip[0].NomeArq;
  EXPECT_EQ(arquivo, Docs("Evento/Cancelamento/110111" + chave + "01-resEventoNFe.xml"));
  EXPECT_TRUE(util::FileExists(arquivo));
}

TEST_F(DistribuicaoTest, ADocumentAskedByKeyIsSavedWholeAlsoInContingency) {
  const std::string chave = AutorizadaECancelada(803);
  // Set after the sale and its cancellation, so that the query alone runs in contingency; it must
  // still reach the national address.
  componente->Configuracoes().Geral().FormaEmissao = pcn::TpcnTipoEmissao::teSVCAN;

  ASSERT_TRUE(componente->DistribuicaoDFePorChaveNFe(35, kCNPJ, chave));

  EXPECT_EQ(Caminhos().back(), kDistribuicao);
  EXPECT_EQ(Servico().ListaArqs(), std::vector<std::string>{chave + "-nfe.xml"});
  ASSERT_TRUE(util::FileExists(Docs(chave + "-nfe.xml")));
  std::string saida;
  // This schema describes the document together with its protocol, so a file holding just the
  // signed NF-e would fail.
  EXPECT_EQ(
      Rodar("xmllint --noout --nonet --schema " + PastaSchemas() + "/procNFe_v4.00.xsd " + Docs(chave + "-nfe.xml"),
            saida),
      0)
      << saida;
}

TEST_F(DistribuicaoTest, ARefusalGoesThroughTheErrorRoad) {
  // Nothing was issued in this test, so 999 is past every NSU and is refused with 589. The error
  // text must equal the answer's reason exactly.
  const std::string erro = Erro([&] { componente->DistribuicaoDFePorUltNSU(35, kCNPJ, "999"); });
  EXPECT_EQ(erro, Servico().retDistDFeInt().xMotivo);
  EXPECT_EQ(Servico().retDistDFeInt().cStat, 589);
  // With the log handler taking the error, the same refusal returns false instead of raising.
  tratarLog = true;
  EXPECT_FALSE(componente->DistribuicaoDFePorUltNSU(35, kCNPJ, "999"));
}

// Names come from the answer: a key or an Id that is not all digits of its size names the
// file by the moment instead, so nothing reaches another folder.
TEST_F(DistribuicaoTest, KeysAndIdsThatAreNoneNameNoFile) {
  componente->Configuracoes().Arquivos().SalvarEvento = true;
  // Packs a document as the service does: gzip first, then Base64. Both entries carry NSU 1, so
  // the 1 and 2 expected in the names follow their order in the answer.
  auto docZip = [](const std::string& schema, const std::string& xml) {
    return "<docZip NSU=\"000000000000001\" schema=\"" + schema + "\">" +
           dfe::CodificarBase64(sefaz_standin::GzipCompress(xml)) + "</docZip>";
  };
  const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  const std::string resumo = "<resNFe " + ns + " versao=\"1.01\"><chNFe>../../../../../../tmp/invasao" +
                             std::string(30, '1') +
                             "</chNFe><CNPJ>11222333000181</CNPJ><xNome>X</xNome>"
                             "<IE>1</IE><cSitNFe>1</cSitNFe></resNFe>";
  const std::string evento = "<procEventoNFe " + ns +
                             " versao=\"1.00\"><evento versao=\"1.00\"><infEvento "
                             "Id=\"ID/../../../tmp/x11111111111111111111111111111111111111111111111111\"><cOrgao>35"
                             "</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><tpEvento>110111</tpEvento>"
                             "</infEvento></evento></procEventoNFe>";
  server->Handle(kDistribuicao,
                 Always(Envelope("<nfeDistDFeInteresseResponse><nfeDistDFeInteresseResult><retDistDFeInt " + ns +
                                 " versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>AN</verAplic><cStat>138</cStat>"
                                 "<xMotivo>Documento localizado</xMotivo><ultNSU>000000000000002</ultNSU><maxNSU>"
                                 "000000000000002</maxNSU><loteDistDFeInt>" +
                                 docZip("resNFe_v1.01.xsd", resumo) + docZip("procEventoNFe_v1.00.xsd", evento) +
                                 "</loteDistDFeInt></retDistDFeInt></nfeDistDFeInteresseResult>"
                                 "</nfeDistDFeInteresseResponse>")));

  ASSERT_TRUE(componente->DistribuicaoDFePorUltNSU(35, kCNPJ, "0"));

  const std::vector<std::string>& nomes = Servico().ListaArqs();
  // Without this check an empty list would skip the loop and pass.
  ASSERT_EQ(nomes.size(), 2u);
  // Fourteen digits of date and time, the position, then the schema's name without its version.
  // regex_match covers the whole name, so a folder in front fails it.
  const std::regex momento("\\d{14}-(1-resNFe|2-procEventoNFe)\\.xml");
  for (const std::string& nome : nomes) {
    SCOPED_TRACE(nome);
    EXPECT_TRUE(std::regex_match(nome, momento));
    // The documents must still be kept in the usual folder, not discarded for their bad keys.
    EXPECT_TRUE(util::FileExists(Docs(nome)));
  }
}

}  // namespace
}  // namespace nfe_test
