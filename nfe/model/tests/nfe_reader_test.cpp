// NF-e reader: the authorised NFC-e read back whole, the document frame (Id, version,
// quotes, fresh start) and the identification and party groups.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "dfe/layout/pcn_error.h"
#include "nfe/model/codes_payments.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/model/tests/nfe_reader_support.h"
#include "util/errors.h"

namespace pcn::teste {
namespace {

using util::DateTime;

// Checks the reader against literal values, not against the writer's output, so an error that
// reader and writer share still shows here. The literals belong to the fixture that NfceAutorizada
// loads. Other tests in this file swap exact pieces of the same text, so changing the fixture
// means updating their search strings too.
TEST(NFeReader, AuthorisedNfceReadsBackKeyPartiesItemsTaxesPaymentsAndProtocol) {
  const TNFe nfe = Ler(NfceAutorizada());

  EXPECT_EQ(nfe.infNFe.ID, "NFe" + std::string(teste::kChave));
  EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 4.0);
  EXPECT_EQ(nfe.Ide.cUF, 35);
  // Codes held as integers lose leading zeros: the fixture's <cNF>01234567</cNF> compares as
  // 1234567. The CEP below, an eight-digit code, likewise compares as the seven-digit 1001000.
  EXPECT_EQ(nfe.Ide.cNF, 1234567);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA AO CONSUMIDOR");
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_EQ(nfe.Ide.serie, 1);
  EXPECT_EQ(nfe.Ide.nNF, 123);
  EXPECT_EQ(nfe.Ide.dEmi, DateTime::Encode(2023, 10, 10, 14, 30, 0));
  EXPECT_EQ(nfe.Ide.fusoEmi, "-03:00");  // the clock time as written, with the offset it was written with
  EXPECT_EQ(nfe.Ide.tpNF, TpcnTipoNFe::tnSaida);
  EXPECT_EQ(nfe.Ide.tpImp, TpcnTipoImpressao::tiNFCe);
  EXPECT_EQ(nfe.Ide.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(nfe.Ide.cDV, 1);
  EXPECT_EQ(nfe.Ide.indFinal, TpcnConsumidorFinal::cfConsumidorFinal);
  EXPECT_EQ(nfe.Ide.indPres, TpcnPresencaComprador::pcPresencial);
  EXPECT_EQ(nfe.Ide.indIntermed, TindIntermed::iiOperacaoSemIntermediador);
  EXPECT_EQ(nfe.Ide.verProc, "PDV 1.0");

  EXPECT_EQ(nfe.Emit.CNPJCPF, "12345678000195");
  EXPECT_EQ(nfe.Emit.xNome, "MERCADO BOA VISTA LTDA");
  EXPECT_EQ(nfe.Emit.IE, "111222333444");
  EXPECT_EQ(nfe.Emit.CRT, TpcnCRT::crtSimplesNacional);
  EXPECT_EQ(nfe.Emit.EnderEmit.xLgr, "RUA DAS FLORES");
  EXPECT_EQ(nfe.Emit.EnderEmit.cMun, 3550308);
  EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Dest.indIEDest, TpcnindIEDest::inNaoContribuinte);

  // An ASSERT, because the items are indexed straight after it: with fewer than two the test has
  // to stop here.
  ASSERT_EQ(nfe.Det.Count(), 2);
  const TDetCollectionItem& pao = nfe.Det[0];
  EXPECT_EQ(pao.Prod.nItem, 1);
  EXPECT_EQ(pao.Prod.cProd, "789");
  EXPECT_EQ(pao.Prod.cEAN, "7891000100103");
  EXPECT_EQ(pao.Prod.CFOP, "5102");
  // Quantities and amounts are compared as Currency, so "2" matches however many decimals the
  // document writes. The unit price is a double, hence EXPECT_DOUBLE_EQ.
  EXPECT_EQ(pao.Prod.qCom, C("2"));
  EXPECT_DOUBLE_EQ(pao.Prod.vUnCom, 4.99);
  EXPECT_EQ(pao.Prod.vProd, C("9.98"));
  EXPECT_EQ(pao.Prod.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
  EXPECT_EQ(pao.Imposto.vTotTrib, C("2.85"));
  EXPECT_EQ(pao.Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosn102);
  EXPECT_EQ(pao.Imposto.PIS.CST, TpcnCstPis::pis99);
  EXPECT_EQ(pao.Imposto.COFINS.CST, TpcnCstCofins::cof99);
  const TDetCollectionItem& queijo = nfe.Det[1];
  EXPECT_EQ(queijo.Prod.nItem, 2);
  EXPECT_EQ(queijo.Prod.qCom, C("0.345"));
  EXPECT_DOUBLE_EQ(queijo.Prod.vUnCom, 39.9);
  EXPECT_EQ(queijo.Prod.vDesc, C("0.77"));
  EXPECT_EQ(queijo.Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosn500);
  EXPECT_EQ(queijo.Imposto.ICMS.pST, C("18"));
  // The ampersand is the decoded character; in the XML text it has to be escaped.
  EXPECT_EQ(queijo.infAdProd, "PESADO NA BALANCA & ETIQUETADO");

  // The totals are read from their own elements, but the figures agree with the items: 0.345 x
  // 39.90 = 13.7655, rounded to 13.77; 9.98 + 13.77 = 23.75; less the 0.77 discount, 22.98. Keep
  // them consistent when changing the fixture.
  EXPECT_EQ(nfe.Total.ICMSTot.vProd, C("23.75"));
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, C("22.98"));
  EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, C("6.36"));
  EXPECT_EQ(nfe.Transp.modFrete, TpcnModalidadeFrete::mfSemFrete);

  ASSERT_EQ(nfe.pag.Count(), 2);
  // The change belongs to the payment list as a whole, not to one payment: 12.98 by card + 20.00
  // in cash - 10.00 of change = 22.98, the invoice total.
  EXPECT_EQ(nfe.pag.vTroco, C("10"));
  EXPECT_EQ(nfe.pag[0].tPag, TpcnFormaPagamento::fpCartaoCredito);
  EXPECT_EQ(nfe.pag[0].vPag, C("12.98"));
  EXPECT_EQ(nfe.pag[0].tpIntegra, TtpIntegra::tiPagIntegrado);
  EXPECT_EQ(nfe.pag[0].CNPJ, "01425787000104");
  EXPECT_EQ(nfe.pag[0].tBand, TpcnBandeiraCartao::bcMasterCard);
  EXPECT_EQ(nfe.pag[0].cAut, "A1B2C3");
  EXPECT_EQ(nfe.pag[1].tPag, TpcnFormaPagamento::fpDinheiro);
  EXPECT_EQ(nfe.pag[1].vPag, C("20"));
  // A cash payment must not inherit the brand of the card payment read just before it.
  EXPECT_EQ(nfe.pag[1].tBand, TpcnBandeiraCartao::bcNaoInformado);

  EXPECT_EQ(nfe.InfAdic.infCpl, "Trib aprox R$ 6,36 Fonte: IBPT. Caixa 01 - Operador MARIA");
  EXPECT_EQ(nfe.infRespTec.CNPJ, "98765432000198");
  EXPECT_EQ(nfe.infRespTec.email, "suporte@pdv.com.br");
  // The QR code stands in a CDATA section, so the value must come out without the CDATA markers.
  EXPECT_EQ(nfe.infNFeSupl.qrCode, "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" +
                                       std::string(teste::kChave) + "|2|2|1|3A1F0E5B");
  EXPECT_EQ(nfe.infNFeSupl.urlChave, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");

  // The signature points at the signed element by its Id, so the URI is "#" followed by the whole
  // infNFe Id, "NFe" prefix included.
  EXPECT_EQ(nfe.signature.URI, "#NFe" + std::string(teste::kChave));
  EXPECT_EQ(nfe.signature.DigestValue, "x5Jm3Qm1dC2z0kq9bq6vZ4Y8r0E=");
  EXPECT_EQ(nfe.signature.SignatureValue, "TmFvIGUgdW1hIGFzc2luYXR1cmEgZGUgdmVyZGFkZQ==");
  EXPECT_EQ(nfe.signature.X509Certificate, "MIIBszCCARygAwIBAgIJAO5z");

  EXPECT_EQ(nfe.procNFe.tpAmb, TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(nfe.procNFe.verAplic, "SP_NFCE_PL_009_V400");
  // The protocol carries the bare 44-digit key, while infNFe.ID keeps the "NFe" prefix; code that
  // compares the two has to strip it first.
  EXPECT_EQ(nfe.procNFe.chNFe, teste::kChave);
  EXPECT_EQ(nfe.procNFe.dhRecbto, DateTime::Encode(2023, 10, 10, 14, 30, 5));
  EXPECT_EQ(nfe.procNFe.fusoRecbto, "-03:00");
  EXPECT_EQ(nfe.procNFe.nProt, "135230000123456");
  EXPECT_EQ(nfe.procNFe.digVal, "x5Jm3Qm1dC2z0kq9bq6vZ4Y8r0E=");
  EXPECT_EQ(nfe.procNFe.cStat, 100);
  EXPECT_EQ(nfe.procNFe.xMotivo, "Autorizado o uso da NF-e");
}

// SemProtocolo cuts from "<NFe " to "</NFe>", so the signature stays and the protocol goes.
// Without a protocol its fields keep their defaults, an empty number and status 0, and reading
// raises no error.
TEST(NFeReader, BareNFeReadsTheSameDocumentWithoutProtocol) {
  const TNFe nfe = Ler(SemProtocolo(NfceAutorizada()));
  EXPECT_EQ(nfe.infNFe.ID, "NFe" + std::string(teste::kChave));
  EXPECT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.signature.DigestValue, "x5Jm3Qm1dC2z0kq9bq6vZ4Y8r0E=");
  EXPECT_EQ(nfe.procNFe.nProt, "");
  EXPECT_EQ(nfe.procNFe.cStat, 0);
}

// An Id that is absent, empty or just "NFe" counts as missing, and so does a version that is
// absent or not a number. The version cases use "NFe1" as Id, which passes the Id check although
// it is no full key, so the version message is the one reached.
TEST(NFeReader, MissingIdOrVersionRaisesItsMessage) {
  const std::string xml = NfceAutorizada();
  const std::string infNFe = "<infNFe versao=\"4.00\" Id=\"NFe" + std::string(teste::kChave) + "\">";
  const struct {
    std::string infNFe;
    const char* mensagem;
  } casos[] = {
      {"<infNFe versao=\"4.00\" Id=\"NFe\">", "Não encontrei o atributo: Id"},
      {"<infNFe versao=\"4.00\">", "Não encontrei o atributo: Id"},
      {"<infNFe versao=\"4.00\" Id=\"\">", "Não encontrei o atributo: Id"},
      {"<infNFe versao=\"abc\" Id=\"NFe1\">", "Não encontrei o atributo: versao"},
      {"<infNFe Id=\"NFe1\">", "Não encontrei o atributo: versao"},
  };
  for (const auto& caso : casos) {
    TNFe nfe;
    try {
      // The start tag is swapped as a whole, so the search string built above must match the
      // fixture's attribute order and spacing exactly.
      nfe.SetXMLString(Trocar(SemProtocolo(xml), infNFe, caso.infNFe));
      ADD_FAILURE() << caso.infNFe;
    } catch (const Error& erro) {
      EXPECT_STREQ(erro.what(), caso.mensagem) << caso.infNFe;
    }
    // The refusal comes before any item is stored, although the text still holds two.
    EXPECT_EQ(nfe.Det.Count(), 0) << caso.infNFe;
  }
}

// The wrapper has a version of its own, and here it disagrees: 3.10 on nfeProc, 4.00 on infNFe,
// and the latter must win. The second case turns every double quote of the text into an
// apostrophe, so the items' nItem attributes are tested as well as the frame's.
TEST(NFeReader, VersionComesFromInfNFeWhateverTheQuotes) {
  const std::string embrulho310 = Trocar(NfceAutorizada(), "<nfeProc versao=\"4.00\"", "<nfeProc versao=\"3.10\"");
  const std::string apostrofos = Trocar(NfceAutorizada(), "\"", "'");
  const std::pair<const char*, std::string> casos[] = {{"nfeProc 3.10", embrulho310}, {"apóstrofos", apostrofos}};
  for (const auto& [nome, xml] : casos) {
    SCOPED_TRACE(nome);
    const TNFe nfe = Ler(xml);
    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 4.0);
    EXPECT_EQ(nfe.infNFe.ID, "NFe" + std::string(teste::kChave));
    ASSERT_EQ(nfe.Det.Count(), 2);
    EXPECT_EQ(nfe.Det[1].Prod.nItem, 2);
    EXPECT_EQ(nfe.pag.Count(), 2);
  }
  // A decimal comma is accepted in the version: "3,10" reads as 3.1.
  EXPECT_DOUBLE_EQ(Ler(Trocar(Documento(""), "versao=\"4.00\"", "versao=\"3,10\"")).infNFe.GetVersao(), 3.1);
}

// A code of all zeros and an absent element both read as -2, not 0, so they cannot be told apart
// after reading. Other codes read as their number.
TEST(NFeReader, NumericCodeZeroIsKeptAsZeros) {
  const struct {
    const char* cNF;
    int lido;
  } casos[] = {{"<cNF>00000000</cNF>", -2}, {"<cNF>01234567</cNF>", 1234567}, {"", -2}};
  for (const auto& caso : casos)
    EXPECT_EQ(Ler(Trocar(NfceAutorizada(), "<cNF>01234567</cNF>", caso.cNF)).Ide.cNF, caso.lido) << caso.cNF;
}

// The default for indIEDest depends on what is missing: with no dest group at all the buyer is a
// non-contributor, but a dest group without the element gives a contributor.
TEST(NFeReader, RecipientAndCountryDefaults) {
  const std::string xml = NfceAutorizada();
  const std::string dest =
      "<dest><CPF>12345678909</CPF><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR "
      "FISCAL</xNome><indIEDest>9</indIEDest></dest>";
  EXPECT_EQ(Ler(Trocar(xml, dest, "")).Dest.indIEDest, TpcnindIEDest::inNaoContribuinte);
  EXPECT_EQ(Ler(Trocar(xml, "<indIEDest>9</indIEDest>", "")).Dest.indIEDest, TpcnindIEDest::inContribuinte);

  // With the country removed, the issuer and the recipient fall back to 1058 BRASIL. The pickup
  // place gets no such default and stays at 0 and empty, and the delivery place, which names a
  // country, keeps its own.
  const std::string semPais = Trocar(xml, "<cPais>1058</cPais><xPais>BRASIL</xPais>", "");
  const std::string comLocais =
      Trocar(semPais, "</dest>",
             "<enderDest><xLgr>AV B</xLgr><cMun>3304557</cMun><UF>RJ</UF></enderDest></dest>"
             "<retirada><CNPJ>11222333000181</CNPJ><xLgr>RUA A</xLgr><nro>1</nro><cMun>3550308</cMun>"
             "<xMun>SAO PAULO</xMun><UF>SP</UF></retirada>"
             "<entrega><CPF>12345678909</CPF><xNome>ANA</xNome><xLgr>RUA C</xLgr><CEP>20000000</CEP>"
             "<cPais>1600</cPais><xPais>CHINA</xPais><email>ana@x.com</email><IE>ISENTO</IE></entrega>");
  const TNFe nfe = Ler(comLocais);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.xLgr, "AV B");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");
  EXPECT_EQ(nfe.Retirada.CNPJCPF, "11222333000181");
  EXPECT_EQ(nfe.Retirada.xMun, "SAO PAULO");
  EXPECT_EQ(nfe.Retirada.cPais, 0);
  EXPECT_EQ(nfe.Retirada.xPais, "");
  EXPECT_EQ(nfe.Entrega.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Entrega.CEP, 20000000);
  EXPECT_EQ(nfe.Entrega.cPais, 1600);
  EXPECT_EQ(nfe.Entrega.xPais, "CHINA");
  EXPECT_EQ(nfe.Entrega.Email, "ana@x.com");
  EXPECT_EQ(nfe.Entrega.IE, "ISENTO");
}

// The ide holds both generations of date elements at once, so the version alone decides which are
// read: 4.00 takes dhEmi and leaves hSaiEnt empty, 2.00 takes dEmi, dSaiEnt and hSaiEnt and
// ignores dhEmi.
TEST(NFeReader, EmissionDateFollowsTheLayoutVersion) {
  const std::string ide =
      "<ide><dhEmi>2023-10-10T14:30:00-03:00</dhEmi><dEmi>2011-05-06</dEmi>"
      "<dSaiEnt>2011-05-07</dSaiEnt><hSaiEnt>08:15:00</hSaiEnt><tpNF>1</tpNF></ide>";
  const std::string v4 = Trocar(Documento(""), "<ide><tpNF>1</tpNF></ide>", ide);
  const TNFe atual = Ler(v4);
  EXPECT_EQ(atual.Ide.dEmi, DateTime::Encode(2023, 10, 10, 14, 30, 0));
  EXPECT_TRUE(atual.Ide.hSaiEnt.IsEmpty());

  const TNFe antiga = Ler(Trocar(v4, "versao=\"4.00\"", "versao=\"2.00\""));
  EXPECT_EQ(antiga.Ide.dEmi, DateTime::Encode(2011, 5, 6));
  EXPECT_EQ(antiga.Ide.dSaiEnt, DateTime::Encode(2011, 5, 7));
  // A time without a date is held on 1899-12-30, so 08:15:00 compares equal only with that day in
  // front.
  EXPECT_EQ(antiga.Ide.hSaiEnt, DateTime::Encode(1899, 12, 30, 8, 15, 0));

  // An impossible date, here month 13, raises ConvertError; it is not read as an empty date.
  EXPECT_THROW(Ler(Trocar(v4, "2023-10-10T14", "2023-13-10T14")), util::ConvertError);
}

// An unknown or missing code gives a real enum value, not an error or an "unset" mark: tpAmb 7
// becomes production, a missing tpNF an entry, CRT X the normal regime. Callers cannot see from
// the tree that the fallback was used.
TEST(NFeReader, CodesOutsideTheTablesReadAsTheFallbackWithoutError) {
  const std::string xml = NfceAutorizada();
  // The <finNFe> neighbour limits the replacement to the ide group, since the protocol has a tpAmb
  // too.
  EXPECT_EQ(Ler(Trocar(xml, "<tpAmb>2</tpAmb><finNFe>", "<tpAmb>7</tpAmb><finNFe>")).Ide.tpAmb,
            TpcnTipoAmbiente::taProducao);
  EXPECT_EQ(Ler(Trocar(xml, "<tpNF>1</tpNF>", "")).Ide.tpNF, TpcnTipoNFe::tnEntrada);
  EXPECT_EQ(Ler(Trocar(xml, "<CRT>1</CRT>", "<CRT>X</CRT>")).Emit.CRT, TpcnCRT::crtRegimeNormal);
}

// Reads two documents into the same TNFe. The first has groups the second lacks, and none of their
// values may survive the second reading.
TEST(NFeReader, ReadingStartsFromAFreshDocument) {
  const std::string comAvulsa =
      Trocar(NfceAutorizada(), "</emit>",
             "</emit><avulsa><CNPJ>00394460000141</CNPJ><xOrgao>SEFAZ</xOrgao><matr>123</matr><xAgente>JOSE</xAgente>"
             "<fone>1130001000</fone><UF>SP</UF><nDAR>55</nDAR><dEmi>2023-10-01</dEmi><vDAR>12.50</vDAR>"
             "<repEmi>01</repEmi><dPag>2023-10-02</dPag></avulsa>"
             "<entrega><CPF>12345678909</CPF><xLgr>RUA C</xLgr></entrega><autXML><CPF>12345678909</CPF></autXML>");
  TNFe nfe;
  nfe.SetXMLString(comAvulsa);
  EXPECT_EQ(nfe.Avulsa.CNPJ, "00394460000141");
  EXPECT_EQ(nfe.Avulsa.xAgente, "JOSE");
  EXPECT_EQ(nfe.Avulsa.dEmi, DateTime::Encode(2023, 10, 1));
  EXPECT_EQ(nfe.Avulsa.vDAR, C("12.5"));
  EXPECT_EQ(nfe.Avulsa.dPag, DateTime::Encode(2023, 10, 2));
  EXPECT_EQ(nfe.Entrega.xLgr, "RUA C");
  EXPECT_EQ(nfe.autXML.Count(), 1);

  // Differs from the first in three ways: no protocol, another number and no trade name. The
  // avulsa, entrega and autXML groups are absent as well, since they were only added to the first
  // text.
  const std::string outra = Trocar(Trocar(SemProtocolo(NfceAutorizada()), "<nNF>123</nNF>", "<nNF>124</nNF>"),
                                   "<xFant>BOA VISTA</xFant>", "");
  nfe.SetXMLString(outra);
  EXPECT_EQ(nfe.Ide.nNF, 124);
  EXPECT_EQ(nfe.Emit.xFant, "");
  EXPECT_EQ(nfe.Avulsa.CNPJ, "");
  EXPECT_TRUE(nfe.Avulsa.vDAR.IsZero());
  EXPECT_EQ(nfe.Entrega.xLgr, "");
  EXPECT_EQ(nfe.autXML.Count(), 0);
  EXPECT_EQ(nfe.procNFe.nProt, "");

  // Drives the reader directly instead of through SetXMLString. It fills the tree it was built on,
  // and SetArquivo receives the XML text itself, not a path.
  TNFeR leitor(nfe);
  leitor.Leitor.SetArquivo(NfceAutorizada());
  EXPECT_TRUE(leitor.LerXml());
  EXPECT_EQ(nfe.Ide.nNF, 123);
  EXPECT_EQ(nfe.procNFe.cStat, 100);
}

// The references repeat element names that ide also has (cUF, mod, serie, nNF), so ide must keep
// its own 35, 55 and 9 and each reference its own values. Entries follow document order, and the
// kinds an entry does not hold stay at their defaults.
TEST(NFeReader, ReferencedDocumentsReadTheirOwnKind) {
  const std::string refs =
      "<ide><cUF>35</cUF><mod>55</mod><serie>2</serie><nNF>9</nNF><tpNF>1</tpNF>"
      "<NFref><refNFe>35231012345678000195550010000000011000000010</refNFe></NFref>"
      "<NFref><refNF><cUF>33</cUF><AAMM>1001</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod><serie>3</serie>"
      "<nNF>44</nNF></refNF></NFref>"
      "<NFref><refNFP><cUF>31</cUF><AAMM>0912</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod>"
      "<serie>0</serie><nNF>7</nNF></refNFP></NFref>"
      "<NFref><refCTe>35231012345678000195570010000000011000000019</refCTe></NFref>"
      "<NFref><refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref></ide>";
  const TNFe nfe = Ler(Trocar(Documento(""), "<ide><tpNF>1</tpNF></ide>", refs));
  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.modelo, 55);
  EXPECT_EQ(nfe.Ide.nNF, 9);
  ASSERT_EQ(nfe.Ide.NFref.Count(), 5);
  EXPECT_EQ(nfe.Ide.NFref[0].refNFe, "35231012345678000195550010000000011000000010");
  EXPECT_EQ(nfe.Ide.NFref[0].RefNF.cUF, 0);
  const TRefNF& nf = nfe.Ide.NFref[1].RefNF;
  EXPECT_EQ(nf.cUF, 33);
  EXPECT_EQ(nf.AAMM, "1001");
  EXPECT_EQ(nf.CNPJ, "11222333000181");
  // Model codes are normalised differently by kind: "01" becomes the integer 1 here, while the
  // producer's note below turns "04" into the text "4". The ECF numbers further down are plain
  // text and keep their zeros.
  EXPECT_EQ(nf.modelo, 1);
  EXPECT_EQ(nf.nNF, 44);
  EXPECT_EQ(nfe.Ide.NFref[1].RefECF.modelo, TpcnECFModRef::ECFModRefVazio);
  const TRefNFP& nfp = nfe.Ide.NFref[2].RefNFP;
  EXPECT_EQ(nfp.cUF, 31);
  EXPECT_EQ(nfp.CNPJCPF, "12345678909");
  EXPECT_EQ(nfp.IE, "ISENTO");
  EXPECT_EQ(nfp.modelo, "4");
  EXPECT_EQ(nfp.nNF, 7);
  EXPECT_EQ(nfe.Ide.NFref[3].refCTe, "35231012345678000195570010000000011000000019");
  const TRefECF& ecf = nfe.Ide.NFref[4].RefECF;
  EXPECT_EQ(ecf.modelo, TpcnECFModRef::ECFModRef2D);
  EXPECT_EQ(ecf.nECF, "001");
  EXPECT_EQ(ecf.nCOO, "000123");
}

// Decoding must stop after one pass: "&amp;lt;" gives "&lt;", and a second pass would turn it into
// "<". In the same way "C&amp;amp;D" ends as "C&amp;D", while the hexadecimal reference E9 becomes
// "é".
TEST(NFeReader, EntitiesAreDecodedOnce) {
  const std::string xml = Trocar(NfceAutorizada(), "<xNome>MERCADO BOA VISTA LTDA</xNome>",
                                 "<xNome>A &amp;lt; B &#xE9; C&amp;amp;D</xNome>");
  EXPECT_EQ(Ler(xml).Emit.xNome, "A &lt; B é C&amp;D");
}

}  // namespace
}  // namespace pcn::teste
