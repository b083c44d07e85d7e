// Parties and places: issuer, tax-office issuer, recipient, pick-up and delivery places and
// the parties authorised to download the XML.
#include <gtest/gtest.h>

#include <functional>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace pcn::testes {
namespace {

using Alertas = std::vector<std::string>;

// One recipient scenario: preparar changes a document that starts without a buyer, dest is the
// complete element expected afterwards, and alertas is the complete list of alerts in the order
// they are raised. An empty list therefore asserts that no alert appears at all.
struct CasoDest {
  const char* nome;
  std::function<void(TNFe&)> preparar;
  std::string dest;
  Alertas alertas;
};

class GrupoDest : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoDest> {};

// Both checks are exact. A tag that is added, lost or moved inside dest fails the case, and so
// does an extra alert or a different alert order, so a change in the writer's check order shows up
// here too.
TEST_P(GrupoDest, CamposEAlertas) {
  TNFe nfe = NFCeSemComprador();
  GetParam().preparar(nfe);
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "dest"), GetParam().dest);
  EXPECT_EQ(alertas_, GetParam().alertas);
}

void SoCPF(TNFe& nfe) {
  nfe.Dest.CNPJCPF = kCPFComprador;
  nfe.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
}

// Leaves cMun, xMun and the buyer's document unset on purpose. The expected text shows the writer
// supplying 9999999 and EXTERIOR for a foreign country, and writing an empty idEstrangeiro tag
// without an alert.
void Estrangeiro(TNFe& nfe) {
  TenderDest& ender = nfe.Dest.EnderDest;
  ender.xLgr = "MAIN STREET";
  ender.nro = "1";
  ender.xBairro = "DOWNTOWN";
  ender.UF = "EX";
  ender.cPais = 2496;
  ender.xPais = "ESTADOS UNIDOS";
  nfe.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, GrupoDest,
    ::testing::Values(
        CasoDest{"NFCeSoComCPF", SoCPF, "<dest><CPF>11144477735</CPF><indIEDest>9</indIEDest></dest>", {}},
        CasoDest{"NFCeSoComCPFEmHomologacao",
                 [](TNFe& nfe) {
                   // The stored name is filled in so that the case proves a replacement: in the
                   // homologation environment the fixed notice is written in place of JOSE DA
                   // SILVA.
                   SoCPF(nfe);
                   nfe.Dest.xNome = "JOSE DA SILVA";
                   nfe.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
                 },
                 "<dest><CPF>11144477735</CPF><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
                 "<indIEDest>9</indIEDest></dest>",
                 {}},
        CasoDest{
            "NFeSemDadosDoDestinatario",
            [](TNFe& nfe) { nfe.Ide.modelo = 55; },
            "<dest><CNPJ>00000000000000</CNPJ><xNome/><enderDest><xLgr/><nro/><xBairro/><cMun>0</cMun><xMun/>"
            "<UF/><cPais>1058</cPais><xPais>BRASIL</xPais></enderDest><indIEDest>1</indIEDest></dest>",
            {"E02/CNPJ - Conteúdo inválido", "E04/xNome - Nenhum valor informado", "E06/xLgr - Nenhum valor informado",
             "E07/nro - Nenhum valor informado", "E09/xBairro - Nenhum valor informado", "E10/cMun - Conteúdo inválido",
             "E11/xMun - Nenhum valor informado", "E12/UF - Nenhum valor informado", "E12/UF - Conteúdo inválido"}},
        CasoDest{"Estrangeiro",
                 Estrangeiro,
                 "<dest><idEstrangeiro/><enderDest><xLgr>MAIN STREET</xLgr><nro>1</nro><xBairro>DOWNTOWN</xBairro>"
                 "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><cPais>2496</cPais>"
                 "<xPais>ESTADOS UNIDOS</xPais></enderDest><indIEDest>9</indIEDest></dest>",
                 {}},
        CasoDest{"PaisInvalido",
                 [](TNFe& nfe) {
                   // Starts from the valid foreign buyer and moves the country code from 2496,
                   // which raises no alert, to 2497, which does. The rejected code is still
                   // written, so an alert reports the problem without stopping or correcting the
                   // output.
                   Estrangeiro(nfe);
                   nfe.Dest.idEstrangeiro = "P1234567";
                   nfe.Dest.EnderDest.cPais = 2497;
                 },
                 "<dest><idEstrangeiro>P1234567</idEstrangeiro><enderDest><xLgr>MAIN STREET</xLgr><nro>1</nro>"
                 "<xBairro>DOWNTOWN</xBairro><cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF><cPais>2497</cPais>"
                 "<xPais>ESTADOS UNIDOS</xPais></enderDest><indIEDest>9</indIEDest></dest>",
                 {"E14/cPais - Conteúdo inválido"}},
        CasoDest{"ContribuinteComIEPontuadaEContatos",
                 [](TNFe& nfe) {
                   // Punctuation is removed before writing: this CNPJ comes out as 01027058000191
                   // and the IE as 110042490114. With no address or name set, the NFC-e leaves out
                   // those tags and raises no alert, unlike the model 55 case above.
                   nfe.Dest.CNPJCPF = "01.027.058/0001-91";
                   nfe.Dest.IE = "110.042.490.114";
                   nfe.Dest.ISUF = "123456789";
                   nfe.Dest.IM = "12345";
                   nfe.Dest.Email = "compras@cliente.com.br";
                 },
                 "<dest><CNPJ>01027058000191</CNPJ><indIEDest>1</indIEDest><IE>110042490114</IE>"
                 "<ISUF>123456789</ISUF><IM>12345</IM><email>compras@cliente.com.br</email></dest>",
                 {}},
        CasoDest{"IsentoEscritoComoEsta",
                 [](TNFe& nfe) {
                   nfe.Dest.CNPJCPF = "01027058000191";
                   // The upper-case word survives the digit clean-up and is written as it is.
                   nfe.Dest.IE = "ISENTO";
                 },
                 "<dest><CNPJ>01027058000191</CNPJ><indIEDest>1</indIEDest><IE>ISENTO</IE></dest>",
                 {}},
        CasoDest{"IsentoMinusculoViraVazio",
                 [](TNFe& nfe) {
                   nfe.Dest.CNPJCPF = "01027058000191";
                   // The exemption word is matched with its case. In lower case it is treated like
                   // any other IE, loses all its letters to the digit clean-up and ends as an
                   // empty tag, still without an alert.
                   nfe.Dest.IE = "isento";
                 },
                 "<dest><CNPJ>01027058000191</CNPJ><indIEDest>1</indIEDest><IE/></dest>",
                 {}},
        CasoDest{"IndicadorIsentoSemIE",
                 [](TNFe& nfe) {
                   nfe.Dest.CNPJCPF = "01027058000191";
                   nfe.Dest.IE = "110042490114";
                   // The exempt indicator wins over the stored number: IE is filled here, yet no
                   // IE tag is written.
                   nfe.Dest.indIEDest = TpcnindIEDest::inIsento;
                 },
                 "<dest><CNPJ>01027058000191</CNPJ><indIEDest>2</indIEDest></dest>",
                 {}},
        CasoDest{"NFCeComIEEmBranco",
                 [](TNFe& nfe) {
                   nfe.Dest.CNPJCPF = "01027058000191";
                   // Blanks count as not informed, so the NFC-e omits the tag. The result differs
                   // from lower-case "isento", which has text before the clean-up and so still
                   // gets an empty tag.
                   nfe.Dest.IE = "   ";
                 },
                 "<dest><CNPJ>01027058000191</CNPJ><indIEDest>1</indIEDest></dest>",
                 {}},
        CasoDest{"Versao300",
                 [](TNFe& nfe) {
                   // The indicator tag does not exist in this layout, so the value set by SoCPF
                   // must not reach the XML.
                   nfe.infNFe.SetVersao(3.00);
                   SoCPF(nfe);
                 },
                 "<dest><CPF>11144477735</CPF></dest>",
                 {}},
        CasoDest{"Versao200NFCeSemIE",
                 [](TNFe& nfe) {
                   // Counterpart of the model 55 test for the same version further down: there an
                   // empty IE tag is written, here none.
                   nfe.infNFe.SetVersao(2.00);
                   SoCPF(nfe);
                 },
                 "<dest><CPF>11144477735</CPF></dest>",
                 {}}),
    PeloNome());

// Generating an older layout changes the caller's document: the non-contributor value set by SoCPF
// is overwritten with contributor. Code that later writes the same object in a newer layout has to
// set the indicator again.
TEST_F(EscritorNFeTeste, AntesDe310OIndicadorDaIEPassaAContribuinte) {
  TNFe nfe = NFCeSemComprador();
  nfe.infNFe.SetVersao(3.00);
  SoCPF(nfe);
  Gerar(nfe);
  EXPECT_EQ(nfe.Dest.indIEDest, TpcnindIEDest::inContribuinte);
}

// Below 3.00 a model 55 document keeps the IE tag even when there is nothing to put in it. The
// match includes the closing tags on both sides, which pins the empty tag to the end of dest,
// right after the address.
TEST_F(EscritorNFeTeste, AntesDe300ANFeEscreveIEVazia) {
  TNFe nfe = NFCeSemComprador();
  nfe.infNFe.SetVersao(2.00);
  nfe.Ide.modelo = 55;
  nfe.Dest.CNPJCPF = "01027058000191";
  Gerar(nfe);
  EXPECT_TRUE(Contem(xml_, "</enderDest><IE/></dest>")) << Elemento(xml_, "dest");
}

// The homologation notice is put in the XML and not in the object, so the same document can be
// written for another environment with its real name.
TEST_F(EscritorNFeTeste, NomeDeHomologacaoNaoMudaODocumento) {
  TNFe nfe = NFCeSemComprador();
  SoCPF(nfe);
  nfe.Dest.xNome = "JOSE DA SILVA";
  nfe.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
  Gerar(nfe);
  EXPECT_EQ(nfe.Dest.xNome, "JOSE DA SILVA");
}

// One issuer scenario. trecho is a fragment, not the whole element: it takes in the tags next to
// the field under test, so that order and omissions are checked while the rest of the issuer data
// may change. Alerts are not compared here.
struct CasoEmitente {
  const char* nome;
  std::function<void(TEmit&)> ajustar;
  std::string trecho;
};

class GrupoEmit : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoEmitente> {};

// The search is limited to the emit element because the recipient has tags of the same names, and
// a match there would hide a failure.
TEST_P(GrupoEmit, Campos) {
  TNFe nfe = NFCeSemComprador();
  GetParam().ajustar(nfe.Emit);
  Gerar(nfe);
  EXPECT_TRUE(Contem(Elemento(xml_, "emit"), GetParam().trecho)) << Elemento(xml_, "emit");
}

// The fragments carry their neighbours for a reason. With IE directly followed by CRT, for
// instance, nothing can have been written between them. A country code of 0 is written as 1058.
INSTANTIATE_TEST_SUITE_P(
    Casos, GrupoEmit,
    ::testing::Values(
        CasoEmitente{"PaisZeroEscrito1058", [](TEmit& emit) { emit.EnderEmit.cPais = 0; },
                     "<CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"},
        CasoEmitente{"IEPontuadaSoDigitos", [](TEmit& emit) { emit.IE = "110.042.490-114"; },
                     "</enderEmit><IE>110042490114</IE><CRT>"},
        CasoEmitente{"IEIsento", [](TEmit& emit) { emit.IE = "ISENTO"; }, "</enderEmit><IE>ISENTO</IE><CRT>"},
        CasoEmitente{"IEIsentoMinusculo", [](TEmit& emit) { emit.IE = "isento"; }, "</enderEmit><IE/><CRT>"},
        CasoEmitente{"CNAESoComIM",
                     [](TEmit& emit) {
                       // CNAE depends on IM: with both filled it is written after IM, while the
                       // next case sets CNAE alone and expects it to be dropped.
                       emit.IEST = "123456";
                       emit.IM = "998877";
                       emit.CNAE = "4711302";
                     },
                     "<IE>110042490114</IE><IEST>123456</IEST><IM>998877</IM><CNAE>4711302</CNAE><CRT>1</CRT></emit>"},
        CasoEmitente{"CNAESemIM", [](TEmit& emit) { emit.CNAE = "4711302"; },
                     "<IE>110042490114</IE><CRT>1</CRT></emit>"},
        CasoEmitente{"EmitentePessoaFisica", [](TEmit& emit) { emit.CNPJCPF = "111.444.777-35"; },
                     "<emit><CPF>11144477735</CPF><xNome>"}),
    PeloNome());

TEST_F(EscritorNFeTeste, GrupoAvulsaSoComCNPJDoOrgao) {
  TNFe nfe = NFCeSemComprador();
  // A CNPJ made of blanks is the same as none, and without it the whole group is left out.
  nfe.Avulsa.CNPJ = "   ";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<avulsa>"));
  TAvulsa& avulsa = nfe.Avulsa;
  avulsa.CNPJ = "01027058000191";
  avulsa.xOrgao = "SEFAZ SP";
  avulsa.matr = "123";
  avulsa.xAgente = "FISCAL";
  // Written with digits only, as 1155550000.
  avulsa.fone = "(11) 5555-0000";
  // Lower case is neither converted nor accepted: "sp" goes out unchanged and is the source of the
  // single D07 alert expected below.
  avulsa.UF = "sp";
  avulsa.dEmi = util::DateTime::Encode(2026, 3, 1);
  avulsa.vDAR = util::Currency::Parse("15.5");
  avulsa.repEmi = "DRT-1";
  Gerar(nfe);
  EXPECT_EQ(Elemento(xml_, "avulsa"),
            "<avulsa><CNPJ>01027058000191</CNPJ><xOrgao>SEFAZ SP</xOrgao><matr>123</matr><xAgente>FISCAL</xAgente>"
            "<fone>1155550000</fone><UF>sp</UF><dEmi>2026-03-01</dEmi><vDAR>15.50</vDAR><repEmi>DRT-1</repEmi>"
            "</avulsa>");
  EXPECT_EQ(alertas_, Alertas{"D07/UF - Conteúdo inválido"});
}

// Fills a complete domestic place that raises no alert. Tests then change single fields, so the
// values here and the text in kCorpoLocal have to be edited together.
void PreencherLocal(TLocal& local) {
  local.CNPJCPF = "01027058000191";
  local.xNome = "DEPOSITO CENTRAL";
  local.xLgr = "AV BRASIL";
  local.nro = "500";
  local.xBairro = "JARDIM";
  local.cMun = 3550308;
  local.xMun = "SAO PAULO";
  local.UF = "SP";
  // Held as a number, which loses the leading zero; the writer pads it back to eight digits,
  // 01311000.
  local.CEP = 1311000;
  local.cPais = 1058;
  local.xPais = "BRASIL";
  local.IE = "ISENTO";
}

// Inner tags only, without the enclosing element, so that one text serves both the pick-up and the
// delivery place.
const std::string kCorpoLocal =
    "<CNPJ>01027058000191</CNPJ><xNome>DEPOSITO CENTRAL</xNome><xLgr>AV BRASIL</xLgr><nro>500</nro>"
    "<xBairro>JARDIM</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01311000</CEP>"
    "<cPais>1058</cPais><xPais>BRASIL</xPais><IE>ISENTO</IE>";

// A single long match proves order as well as content: recipient, pick-up, delivery and then the
// first item, with nothing in between.
TEST_F(EscritorNFeTeste, RetiradaEEntregaDepoisDoDestinatario) {
  TNFe nfe = NFCeComCPF();
  PreencherLocal(nfe.Retirada);
  PreencherLocal(nfe.Entrega);
  Gerar(nfe);
  EXPECT_TRUE(Contem(
      xml_, "</dest><retirada>" + kCorpoLocal + "</retirada><entrega>" + kCorpoLocal + "</entrega><det nItem=\"1\">"));
  EXPECT_TRUE(alertas_.empty());
}

// The two places follow different rules. Pick-up has its municipality normalised by the issuer's
// country, although its own cPais is 1058; delivery is written with what it stores.
TEST_F(EscritorNFeTeste, RetiradaNormalizadaPeloPaisDoEmitenteEntregaComoGuardada) {
  TNFe nfe = NFCeComCPF();
  PreencherLocal(nfe.Retirada);
  PreencherLocal(nfe.Entrega);
  // The issuer's own group would write this 0 as 1058, but the pick-up place is judged by the
  // stored 0 and becomes 9999999, EXTERIOR and EX.
  nfe.Emit.EnderEmit.cPais = 0;
  // One above the accepted 3550308. It is written unchanged and gives the only alert, since the
  // replaced pick-up code raises none.
  nfe.Entrega.cMun = 3550309;
  nfe.Entrega.IE = "12.345.678";
  Gerar(nfe);
  EXPECT_TRUE(Contem(Elemento(xml_, "retirada"), "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"));
  EXPECT_TRUE(Contem(Elemento(xml_, "entrega"), "<cMun>3550309</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"));
  EXPECT_TRUE(Contem(Elemento(xml_, "entrega"), "<IE>12345678</IE></entrega>"));
  EXPECT_EQ(alertas_, Alertas{"G07/cMun - Conteúdo inválido"});
}

TEST_F(EscritorNFeTeste, LocalSemLogradouroNaoEscrito) {
  TNFe nfe = NFCeComCPF();
  PreencherLocal(nfe.Entrega);
  // The street decides whether the place exists. Blanks count as empty, and the group disappears
  // even though the other fields are filled.
  nfe.Entrega.xLgr = "  ";
  Gerar(nfe);
  EXPECT_FALSE(Contem(xml_, "<entrega>"));
}

TEST_F(EscritorNFeTeste, OnzeAutorizadosSaoEscritosComUmAlerta) {
  TNFe nfe = NFCeComCPF();
  // Exactly the maximum of ten, which must pass without an alert before the eleventh is added.
  for (int i = 0; i < 10; ++i) nfe.autXML.New().CNPJCPF = "01027058000191";
  Gerar(nfe);
  EXPECT_TRUE(alertas_.empty());
  // The eleventh also shows how the tag is chosen: eleven digits remain after the clean-up, so it
  // is written as CPF and not CNPJ.
  nfe.autXML.New().CNPJCPF = "111.444.777-35";
  Gerar(nfe);
  EXPECT_EQ(alertas_, Alertas{"G50/autXML - Número de ocorrências maior que o máximo permitido - Máximo 10"});
  EXPECT_TRUE(Contem(xml_,
                     "<autXML><CNPJ>01027058000191</CNPJ></autXML><autXML><CPF>11144477735</CPF></autXML>"
                     "<det nItem=\"1\">"));
  // The match above shows just the last two entries, so the tags are counted to prove that none
  // was cut at the limit. Searching again from pos + 1 keeps the loop from finding the same tag
  // forever.
  std::size_t escritos = 0;
  for (std::size_t pos = xml_.find("<autXML>"); pos != std::string::npos; pos = xml_.find("<autXML>", pos + 1))
    ++escritos;
  EXPECT_EQ(escritos, 11u);
}

TEST_F(EscritorNFeTeste, MunicipiosCompletadosPeloArquivo) {
  testsupport::TempDir pasta;
  // The writer is given the folder and not the file, so the file must have the name it looks for
  // there. Each row holds code, state and name.
  util::WriteFileAtomic(pasta.File("ZOViIBGE.txt"), "3550308;SP;São Paulo\n3304557;RJ;Rio de Janeiro\n");
  TNFe nfe = NFCeComCPF();
  // The issuer goes from name to code: code 0 with "São Paulo" is resolved to 3550308, and the
  // name is written without its accent.
  nfe.Emit.EnderEmit.cMun = 0;
  nfe.Emit.EnderEmit.xMun = "São Paulo";
  nfe.Dest.EnderDest.xLgr = "RUA A";
  nfe.Dest.EnderDest.nro = "1";
  nfe.Dest.EnderDest.xBairro = "CENTRO";
  // The recipient goes the other way: from 3304557 alone come the name and RJ. Street, number and
  // district are filled because an address that lacks them raises alerts.
  nfe.Dest.EnderDest.cMun = 3304557;
  // The writer is created directly here because its options have to be set before GerarXml runs.
  TNFeW escritor(nfe);
  escritor.Opcoes.NormatizarMunicipios = true;
  escritor.Opcoes.PathArquivoMunicipios = pasta.Path();
  escritor.GerarXml();
  const std::string& xml = escritor.Gerador.ArquivoFormatoXML;
  EXPECT_TRUE(Contem(xml, "<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF>"));
  EXPECT_TRUE(Contem(xml, "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF>"));
  EXPECT_TRUE(escritor.Gerador.ListaDeAlertas.empty());
}

}  // namespace
}  // namespace pcn::testes
