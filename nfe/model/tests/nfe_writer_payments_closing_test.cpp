// Payments, intermediary, additional information, export, purchase, sugar cane and the
// technical responsible; documents that break the layout are caught by the schema.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "nfe/model/tests/fixtures/nfe_writer_full_documents.h"
#include "nfe/model/tests/fixtures/schema_check.h"

namespace pcn::testes {
namespace {

TEST_F(EscritorNFeTeste, PagamentoEmDinheiro) {
  TNFe nfe = NFCeComCPF();
  // The fixture already carries a payment; without clearing it the new one would be second and the
  // match on a single detPag would fail.
  nfe.pag.Clear();
  TpagCollectionItem& dinheiro = nfe.pag.New();
  dinheiro.tPag = TpcnFormaPagamento::fpDinheiro;
  dinheiro.vPag = V("10.00");
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "</transp><pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag></pag></infNFe>"));
}

// One payment scenario: the fields that decide whether a card group is written, and the complete
// detPag expected for them.
struct CasoCartao {
  const char* nome;
  TpcnFormaPagamento forma;
  TtpIntegra tpIntegra;
  const char* CNPJ;
  TpcnBandeiraCartao bandeira;
  const char* detPag;
};

// The card group needs two things: a card payment form, and either a CNPJ or an integration type.
// The first two cases meet both and also show that an uninformed brand or an empty CNPJ is left
// out without an empty tag. The third lacks CNPJ and type, the fourth is not a card form, and both
// lose the group although a brand is set.
const CasoCartao kCasosCartao[] = {
    {"CreditoNaoIntegradoSemBandeira", TpcnFormaPagamento::fpCartaoCredito, TtpIntegra::tiPagNaoIntegrado,
     "01027058000191", TpcnBandeiraCartao::bcNaoInformado,
     "<detPag><tPag>03</tPag><vPag>10.00</vPag><card><tpIntegra>2</tpIntegra><CNPJ>01027058000191</CNPJ>"
     "<cAut>AUT1</cAut></card></detPag>"},
    {"DebitoSoComTipoDeIntegracao", TpcnFormaPagamento::fpCartaoDebito, TtpIntegra::tiPagIntegrado, "",
     TpcnBandeiraCartao::bcMasterCard,
     "<detPag><tPag>04</tPag><vPag>10.00</vPag><card><tpIntegra>1</tpIntegra><tBand>02</tBand><cAut>AUT1</cAut>"
     "</card></detPag>"},
    {"CreditoSemCNPJNemTipoNaoTemCartao", TpcnFormaPagamento::fpCartaoCredito, TtpIntegra::tiNaoInformado, "",
     TpcnBandeiraCartao::bcVisa, "<detPag><tPag>03</tPag><vPag>10.00</vPag></detPag>"},
    {"OutraFormaNaoTemCartao", TpcnFormaPagamento::fpPagamentoInstantaneo, TtpIntegra::tiPagIntegrado, "01027058000191",
     TpcnBandeiraCartao::bcVisa, "<detPag><tPag>17</tPag><vPag>10.00</vPag></detPag>"},
};

class GrupoCartao : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoCartao> {};

TEST_P(GrupoCartao, SoParaCartaoComCredenciadoraOuIntegracao) {
  const CasoCartao& caso = GetParam();
  TNFe nfe = NFCeComCPF();
  nfe.pag.Clear();
  TpagCollectionItem& pagamento = nfe.pag.New();
  pagamento.tPag = caso.forma;
  pagamento.vPag = V("10");
  pagamento.tpIntegra = caso.tpIntegra;
  pagamento.CNPJ = caso.CNPJ;
  pagamento.tBand = caso.bandeira;
  // Set for all cases, so its absence from the last two expected texts shows that the whole group
  // is dropped, not just its empty fields.
  pagamento.cAut = "AUT1";
  Gerar(nfe);
  // Comparing the complete pag element also rules out a second payment or a change value beside
  // the one under test.
  EXPECT_EQ(Elemento(xml_, "pag"), std::string("<pag>") + caso.detPag + "</pag>");
}

INSTANTIATE_TEST_SUITE_P(Casos, GrupoCartao, ::testing::ValuesIn(kCasosCartao), PeloNome());

// In 3.10 the payments have no detPag level: each one becomes a pag of its own, here 20.00 in cash
// and 13.47 by card. The change value, the intermediary and the technical responsible are not
// written in this layout.
TEST_F(EscritorNFeTeste, Versao310NFCeUmPagPorPagamentoENFeNenhum) {
  TNFe nfe = NFCeCompleta();
  nfe.infNFe.SetVersao(3.10);
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_,
                     "</transp><pag><tPag>01</tPag><vPag>20.00</vPag></pag><pag><tPag>03</tPag><vPag>13.47"
                     "</vPag><card><tpIntegra>2</tpIntegra><CNPJ>01027058000191</CNPJ><cAut>000123</cAut></card>"
                     "</pag><infAdic>"))
      << xml_;
  EXPECT_FALSE(Contem(xml_, "<vTroco>"));
  EXPECT_FALSE(Contem(xml_, "<infIntermed>"));
  EXPECT_FALSE(Contem(xml_, "<infRespTec>"));
  // The same object, payments included, is turned into an NF-e. It must lose the pag groups
  // because of its model, not because the list is empty.
  TornarNFe(nfe);
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<pag>"));
}

TEST_F(EscritorNFeTeste, MaisDeCemPagamentosTodosEscritosComAlerta) {
  TNFe nfe = NFCeComCPF();
  // These hundred are added to what the fixture already holds, which takes the list over the
  // maximum.
  for (int i = 0; i < 100; ++i) nfe.pag.New().vPag = V("0.01");
  Gerar(nfe);
  EXPECT_TRUE(TemAlerta(alertas_, "YA01/pag - Número de ocorrências maior que o máximo permitido - Máximo 100"));
  // Clearing first makes the list exactly 100, the largest size without an alert. The empty list
  // checked afterwards also shows that Gerar replaces the alerts of the previous run instead of
  // adding to them.
  nfe.pag.Clear();
  for (int i = 0; i < 100; ++i) nfe.pag.New().vPag = V("0.01");
  Gerar(nfe);
  EXPECT_TRUE(alertas_.empty());
}

TEST_F(EscritorNFeTeste, IntermediadorSoComCNPJOuIdentificacao) {
  TNFe nfe = NFCeComCPF();
  nfe.infIntermed.CNPJ = "  ";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<infIntermed>"));
  // The identification alone is enough to open the group. The blank CNPJ is then written as an
  // empty tag rather than omitted.
  nfe.infIntermed.idCadIntTran = "LOJA";
  Gerar(nfe);
  // An empty element may be written in either form, and both mean the same in XML, so the test
  // accepts both.
  EXPECT_TRUE(Contem(xml_, "</pag><infIntermed><CNPJ></CNPJ><idCadIntTran>LOJA</idCadIntTran></infIntermed>") ||
              Contem(xml_, "</pag><infIntermed><CNPJ/><idCadIntTran>LOJA</idCadIntTran></infIntermed>"))
      << Elemento(xml_, "infIntermed");
}

// obsCont keeps the blanks of xCampo, obsFisco trims them; both are escaped.
TEST_F(EscritorNFeTeste, CampoDasObservacoesDoDocumento) {
  TNFe nfe = NFCeComCPF();
  TobsItem& contribuinte = nfe.InfAdic.obsCont.New();
  contribuinte.xCampo = " A&B ";
  contribuinte.xTexto = "X";
  TobsItem& fisco = nfe.InfAdic.obsFisco.New();
  // The outer blanks go and the quotes stay, written as entities because the value sits between
  // double quotes in the attribute.
  fisco.xCampo = " \"C\" ";
  fisco.xTexto = "Y";
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "infAdic"),
            "<infAdic><obsCont xCampo=\" A&amp;B \"><xTexto>X</xTexto></obsCont>"
            "<obsFisco xCampo=\"&quot;C&quot;\"><xTexto>Y</xTexto></obsFisco></infAdic>");
  EXPECT_TRUE(alertas_.empty());
  EXPECT_TRUE(ErrosDeLeitura(xml_).empty());
}

// One scenario for the field name of an observation. fisco picks the list that receives it,
// obsFisco or obsCont, and with it the code that the alert starts with.
struct CasoCampoObs {
  const char* nome;
  bool fisco;
  const char* xCampo;
  const char* alerta;
};

class AlertaDoCampoDaObservacao : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoCampoObs> {};

TEST_P(AlertaDoCampoDaObservacao, TamanhoEVazio) {
  TNFe nfe = NFCeComCPF();
  TobsItem& obs = GetParam().fisco ? nfe.InfAdic.obsFisco.New() : nfe.InfAdic.obsCont.New();
  obs.xCampo = GetParam().xCampo;
  // Filled so that the field name alone can be at fault; the exact comparison below allows no
  // second alert.
  obs.xTexto = "T";
  Gerar(nfe);
  EXPECT_EQ(alertas_, std::vector<std::string>{GetParam().alerta});
}

// The long names have 21 characters. A name of blanks counts as empty even in obsCont, which keeps
// blanks when it writes the attribute. The alert codes are compared character by character: ZO5
// and ZO8 have a capital O, while the list alert Z04 further down has a zero.
INSTANTIATE_TEST_SUITE_P(Casos, AlertaDoCampoDaObservacao,
                         ::testing::Values(CasoCampoObs{"ContribuinteLongo", false, "123456789012345678901",
                                                        "ZO5/xCampo - Tamanho maior que o máximo permitido"},
                                           CasoCampoObs{"ContribuinteBranco", false, "   ",
                                                        "ZO5/xCampo - Nenhum valor informado"},
                                           CasoCampoObs{"FiscoLongo", true, "123456789012345678901",
                                                        "ZO8/xCampo - Tamanho maior que o máximo permitido"},
                                           CasoCampoObs{"FiscoVazio", true, "", "ZO8/xCampo - Nenhum valor informado"}),
                         PeloNome());

TEST_F(EscritorNFeTeste, ObservacoesAlemDeDezComUmAlerta) {
  TNFe nfe = NFCeComCPF();
  // One item over the maximum of ten. Names and texts are short and filled, so the alert about the
  // number of items is the only one.
  for (int i = 0; i < 11; ++i) {
    TobsItem& obs = nfe.InfAdic.obsCont.New();
    obs.xCampo = "C";
    obs.xTexto = "T";
  }
  Gerar(nfe);
  EXPECT_EQ(alertas_,
            std::vector<std::string>{"Z04/obsCont - Número de ocorrências maior que o máximo permitido - Máximo 10"});
}

// Both processes store the same act type, so the difference in the output comes from indProc
// alone: 0 keeps tpAto as 12, and 9 leaves it out.
TEST_F(EscritorNFeTeste, TipoDoAtoSoParaProcessoDaSEFAZ) {
  TNFe nfe = NFCeComCPF();
  TprocRefCollectionItem& sefaz = nfe.InfAdic.procRef.New();
  sefaz.nProc = "1";
  sefaz.indProc = TpcnIndicadorProcesso::ipSEFAZ;
  sefaz.tpAto = TtpAto::taAutorizacaoEspecifica;
  TprocRefCollectionItem& outros = nfe.InfAdic.procRef.New();
  outros.nProc = "2";
  outros.indProc = TpcnIndicadorProcesso::ipOutros;
  outros.tpAto = TtpAto::taAutorizacaoEspecifica;
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "infAdic"),
            "<infAdic><procRef><nProc>1</nProc><indProc>0</indProc><tpAto>12</tpAto>"
            "</procRef><procRef><nProc>2</nProc><indProc>9</indProc></procRef></infAdic>");
}

TEST_F(EscritorNFeTeste, ExportacaoPorVersao) {
  TNFe nfe = NFCeComCPF();
  TornarNFe(nfe);
  // This pair belongs to the older layout. Filled alone it must not open the group in the
  // fixture's version, which looks at UFSaidaPais and xLocExporta.
  nfe.exporta.UFembarq = "PR";
  nfe.exporta.xLocEmbarq = "PARANAGUA";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<exporta>"));
  // A value that is not accepted but is still written, together with its alert.
  nfe.exporta.UFSaidaPais = "ZZ";
  nfe.exporta.xLocExporta = "SANTOS";
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "exporta"),
            "<exporta><UFSaidaPais>ZZ</UFSaidaPais><xLocExporta>SANTOS</xLocExporta>"
            "</exporta>");
  EXPECT_TRUE(TemAlerta(alertas_, "ZA02/UFSaidaPais - Conteúdo inválido"));
  // From here the object holds both pairs, and the version alone selects which one is written: the
  // embarkation fields appear and the exit fields vanish.
  nfe.infNFe.SetVersao(3.00);
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "exporta"), "<exporta><UFEmbarq>PR</UFEmbarq><xLocEmbarq>PARANAGUA</xLocEmbarq></exporta>");
}

TEST_F(EscritorNFeTeste, CompraSoComAlgumCampo) {
  TNFe nfe = NFCeComCPF();
  // A blank field neither opens the group nor appears in it: once xCont is set, the group holds
  // xCont only.
  nfe.compra.xNEmp = " ";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<compra>"));
  nfe.compra.xCont = "C1";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "<compra><xCont>C1</xCont></compra>"));
}

// dias is how many daily supplies to add, and alerta says whether that number must raise the limit
// alert. The two cases sit on either side of the maximum: 31 passes and 32 does not.
struct CasoFornecimentos {
  const char* nome;
  int dias;
  bool alerta;
};

class FornecimentoDiario : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoFornecimentos> {};

TEST_P(FornecimentoDiario, AlertaAPartirDe32) {
  TNFe nfe = NFCeComCPF();
  // Days are numbered from 1 because the number becomes the dia attribute. Day 32 exists just to
  // take the list one past its maximum.
  for (int dia = 1; dia <= GetParam().dias; ++dia) {
    TForDiaCollectionItem& fornecimento = nfe.cana.fordia.New();
    fornecimento.dia = dia;
    fornecimento.qtde = V("1");
  }
  Gerar(nfe);
  // Quantities carry ten decimals, so 1 becomes 1.0000000000. Checking the first entry and the
  // start of the second is enough for both cases and does not depend on how many follow.
  EXPECT_TRUE(Contem(xml_, "<cana><forDia dia=\"1\"><qtde>1.0000000000</qtde></forDia><forDia dia=\"2\">"));
  // Comparing the search result with the expected flag lets one body check both the presence and
  // the absence of the alert.
  EXPECT_EQ(TemAlerta(alertas_, "ZC04/forDia - Número de ocorrências maior que o máximo permitido - Máximo 31"),
            GetParam().alerta);
}

INSTANTIATE_TEST_SUITE_P(Casos, FornecimentoDiario,
                         ::testing::Values(CasoFornecimentos{"TrintaEUmDias", 31, false},
                                           CasoFornecimentos{"TrintaEDoisDias", 32, true}),
                         PeloNome());

// The CNPJ decides whether the group exists: contact, e-mail and phone are all filled and still
// nothing is written.
TEST_F(EscritorNFeTeste, ResponsavelTecnicoSoComCNPJ) {
  TNFe nfe = NFCeComCPF();
  nfe.infRespTec.xContato = "SUPORTE";
  nfe.infRespTec.email = "a@b.com.br";
  nfe.infRespTec.fone = "1130304040";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<infRespTec>"));
}

// The hash is SHA-1 of the CSRT followed by the access key, in Base64 (computed with
// `openssl dgst -sha1 -binary | base64`).
TEST_F(EscritorNFeTeste, ResponsavelTecnicoComCSRTDoEscritor) {
  TNFe nfe = NFCeCompleta();
  // The identifier and hash stored in the document are decoys. The first output has neither,
  // because the writer takes this pair from its own fields, which are still unset.
  nfe.infRespTec.idCSRT = 5;
  nfe.infRespTec.hashCSRT = "guardado";
  TNFeW escritor(nfe);
  escritor.GerarXml();
  EXPECT_EQ(Elemento(escritor.Gerador.ArquivoFormatoXML, "infRespTec"),
            "<infRespTec><CNPJ>03217045000100</CNPJ><xContato>SUPORTE PDV</xContato><email>suporte@exemplo.com.br"
            "</email><fone>1130304040</fone></infRespTec>");
  // Both fields are set on the writer before it generates again. The identifier 1 is written with
  // two digits, as 01, and the hash is computed, so the stored "guardado" does not appear.
  escritor.IdCSRT = 1;
  escritor.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
  escritor.GerarXml();
  EXPECT_TRUE(Contem(escritor.Gerador.ArquivoFormatoXML,
                     "<fone>1130304040</fone><idCSRT>01</idCSRT><hashCSRT>73tdPdlrFjpyqH4ZiQeW+X8Y8AU=</hashCSRT>"
                     "</infRespTec>"));
  // This document is generated without asking for a signature element, so exactly one schema error
  // is expected. Any other count means that something besides the signature is wrong.
  EXPECT_TRUE(ErrosDeSchema(escritor.Gerador.ArquivoFormatoXML, "nfe_v4.00.xsd").size() == 1)
      << "só a assinatura ausente";
}

// Documents the writer writes in full, with at most alerts, that the official schema refuses.
struct CasoForaDoSchema {
  const char* nome;
  // Applied to a complete document that has just passed the schema, so it should introduce a
  // single defect.
  std::function<void(TNFe&)> estragar;
};

const CasoForaDoSchema kCasosForaDoSchema[] = {
    {"PagamentoVazio", [](TNFe& nfe) { nfe.pag.Clear(); }},
    {"SeisReboques",
     [](TNFe& nfe) {
       for (int i = 0; i < 6; ++i) nfe.Transp.Reboque.New().placa = "ABC1234";
     }},
    {"CampoDaObservacaoLongo",
     [](TNFe& nfe) {
       TobsItem& obs = nfe.InfAdic.obsCont.New();
       obs.xCampo = "123456789012345678901";
       obs.xTexto = "T";
     }},
    {"CampoDaObservacaoVazio",
     [](TNFe& nfe) {
       // xCampo is left unset on purpose; the text is filled so that the name is the only thing
       // missing.
       TobsItem& obs = nfe.InfAdic.obsFisco.New();
       obs.xTexto = "T";
     }},
    {"DoisMedicamentos",
     [](TNFe& nfe) {
       // Each entry is complete by itself, with the exemption word and its reason, so the
       // repetition on one item is what the schema has to refuse.
       for (int i = 0; i < 2; ++i) {
         TmedCollectionItem& med = nfe.Det[0].Prod.med.New();
         med.cProdANVISA = "ISENTO";
         med.xMotivoIsencao = "MOTIVO";
       }
     }},
};

class DocumentoForaDoSchema : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoForaDoSchema> {};

// Compares the same document before and after the damage. The damaged version must still be
// readable XML and must fail only when it is validated, which shows that the writer alone does not
// stop such documents.
TEST_P(DocumentoForaDoSchema, RecusadoNaValidacao) {
  TNFe nfe = NFCeCompleta();
  // The signature element is requested in both runs; without it the schema would report its
  // absence and the refusal would prove nothing about the damage.
  Gerar(nfe, TpcnTagAssinatura::taSempre);
  // An assertion and not an expectation: if the undamaged document already fails the schema, the
  // rest of the test has no meaning and must not run.
  ASSERT_EQ(ErrosDeSchema(xml_, "nfe_v4.00.xsd"), std::vector<std::string>());
  GetParam().estragar(nfe);
  Gerar(nfe, TpcnTagAssinatura::taSempre);
  EXPECT_TRUE(ErrosDeLeitura(xml_).empty());
  EXPECT_FALSE(ErrosDeSchema(xml_, "nfe_v4.00.xsd").empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, DocumentoForaDoSchema, ::testing::ValuesIn(kCasosForaDoSchema), PeloNome());

// Attribute values with quotes, ampersands and angle brackets stay inside the attribute.
TEST_F(EscritorNFeTeste, CampoDaObservacaoNaoInjetaAtributo) {
  TNFe nfe = NFCeCompleta();
  // Written without escaping, the first quote would close xCampo after the letter a, and outro
  // would be read as a second attribute. The index 0 relies on the complete fixture having at
  // least one obsCont.
  nfe.InfAdic.obsCont[0].xCampo = "a\" outro=\"b";
  Gerar(nfe, TpcnTagAssinatura::taSempre);
  EXPECT_TRUE(Contem(xml_, "<obsCont xCampo=\"a&quot; outro=&quot;b\">"));
  EXPECT_EQ(ErrosDeSchema(xml_, "nfe_v4.00.xsd"), std::vector<std::string>());
}

}  // namespace
}  // namespace pcn::testes
