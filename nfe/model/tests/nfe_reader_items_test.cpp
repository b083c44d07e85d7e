// NF-e reader: isolation of the items, the product with its specific groups and the item
// taxes, on item snippets inside a minimal document.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "dfe/layout/pcn_error.h"
#include "nfe/model/codes_taxes.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_reader.h"
#include "nfe/model/tests/nfe_reader_support.h"
#include "testsupport/thrown_message.h"
#include "util/errors.h"

namespace pcn::teste {
namespace {

using util::DateTime;

// An item with the given number, product code and imposto content.
std::string Item(const std::string& nItem, const std::string& cProd, const std::string& imposto = "",
                 const std::string& prodExtra = "") {
  // prodExtra lands inside prod, right after cProd. An empty imposto leaves the whole group out,
  // which is how the tests get an item without taxes. Nothing is escaped, so callers pass finished
  // XML.
  return "<det nItem=\"" + nItem + "\"><prod><cProd>" + cProd + "</cProd>" + prodExtra + "</prod>" +
         (imposto.empty() ? "" : "<imposto>" + imposto + "</imposto>") + "</det>";
}

TEST(NFeReaderItems, ItemsAreReadInTheirOrderWithTheirNumbers) {
  const TNFe tres = Ler(Documento(Item("1", "A") + Item("2", "B") + Item("3", "C")));
  ASSERT_EQ(tres.Det.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("item " + std::to_string(i + 1));
    EXPECT_EQ(tres.Det[i].Prod.nItem, i + 1);
    // Adding i to the letter gives A, B and C for 0, 1 and 2, the codes passed to Item above.
    EXPECT_EQ(tres.Det[i].Prod.cProd, std::string(1, static_cast<char>('A' + i)));
  }

  const TNFe sozinho = Ler(Documento(Item("5", "X")));
  ASSERT_EQ(sozinho.Det.Count(), 1);
  // The number comes from the nItem attribute and not from the position: the only entry, at index
  // 0, keeps 5.
  EXPECT_EQ(sozinho.Det[0].Prod.nItem, 5);

  // The items are read only when an opening total tag follows them. With that tag renamed the list
  // stays empty, without an exception, although item 1 is complete.
  const std::string semTotal = teste::Trocar(Documento(Item("1", "A")), "<total>", "<totais>");
  EXPECT_EQ(Ler(semTotal).Det.Count(), 0);
}

TEST(NFeReaderItems, AnItemNeverTakesDataOfThePreviousOne) {
  const std::string icms =
      "<ICMS><ICMS00><orig>1</orig><CST>00</CST><vBC>10.00</vBC><pICMS>18.00</pICMS>"
      "<vICMS>1.80</vICMS></ICMS00></ICMS>";
  // Only the first item carries taxes. A reader that searched past the bounds of the second item
  // would find the vICMS of 1.80 or the vTotTrib of 1.00 and report it there.
  const TNFe semImposto = Ler(Documento(Item("1", "A", "<vTotTrib>1.00</vTotTrib>" + icms) + Item("2", "B")));
  ASSERT_EQ(semImposto.Det.Count(), 2);
  EXPECT_EQ(semImposto.Det[0].Imposto.ICMS.vICMS, C("1.8"));
  EXPECT_EQ(semImposto.Det[0].Imposto.ICMS.orig, TpcnOrigemMercadoria::oeEstrangeiraImportacaoDireta);
  const TImposto& segundo = semImposto.Det[1].Imposto;
  EXPECT_TRUE(segundo.vTotTrib.IsZero());
  EXPECT_TRUE(segundo.ICMS.vICMS.IsZero());
  EXPECT_TRUE(segundo.ICMS.vBC.IsZero());
  // The value-initialised enum is its zero value. Item 1 was given another origin, so one carried
  // over would show here.
  EXPECT_EQ(segundo.ICMS.orig, TpcnOrigemMercadoria{});

  // A start tag not in the writer's exact form is read from its own element.
  const std::string formas = Item("1", "A", icms) + "<det nItem=\"02\" ><prod><cProd>B</cProd></prod></det>" +
                             "<det nItem=\"3\" extra=\"x\"><prod><cProd>C</cProd></prod></det>";
  const TNFe outras = Ler(Documento(formas));
  ASSERT_EQ(outras.Det.Count(), 3);
  // The leading zero in 02 and the space before the closing bracket are both accepted.
  EXPECT_EQ(outras.Det[1].Prod.nItem, 2);
  EXPECT_EQ(outras.Det[1].Prod.cProd, "B");
  EXPECT_TRUE(outras.Det[1].Imposto.ICMS.vICMS.IsZero());
  EXPECT_EQ(outras.Det[2].Prod.nItem, 3);
  EXPECT_EQ(outras.Det[2].Prod.cProd, "C");
}

TEST(NFeReaderItems, DamagedItemsGiveClearResults) {
  // An item without prod still counts as an item: its product fields stay empty or zero, and its
  // taxes are read as usual.
  const TNFe semProd = Ler(Documento("<det nItem=\"1\"><imposto><vTotTrib>2.00</vTotTrib></imposto></det>"));
  ASSERT_EQ(semProd.Det.Count(), 1);
  EXPECT_EQ(semProd.Det[0].Prod.cProd, "");
  EXPECT_TRUE(semProd.Det[0].Prod.vProd.IsZero());
  EXPECT_EQ(semProd.Det[0].Imposto.vTotTrib, C("2"));

  TNFe nfe;
  // The reader is driven directly here, not through Ler, because the partly filled note and the
  // reader's own text are both inspected after the throw.
  TNFeR leitor(nfe);
  const std::string numeroRuim = Documento(Item("1", "A") + Item("x", "B") + Item("3", "C"));
  leitor.Leitor.SetArquivo(numeroRuim);
  EXPECT_THROW(leitor.LerXml(), util::ConvertError);
  // Item 1 was stored before the failure and stays. The item with the bad number leaves no
  // half-read entry behind, and item 3 is never reached.
  ASSERT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(nfe.Det[0].Prod.cProd, "A");
  // Even after the throw the reader holds the whole document again, not the fragment of the item
  // it was working on, so it can be used further.
  EXPECT_EQ(leitor.Leitor.Arquivo(), numeroRuim);
  // A missing nItem and a fractional one both raise the conversion error; no number is made up
  // from the position.
  EXPECT_THROW(Ler(Documento("<det><prod/></det>")), util::ConvertError);
  EXPECT_THROW(Ler(Documento("<det nItem=\"1.5\"><prod/></det>")), util::ConvertError);
  // Attribute quotes are the writer's choice, whatever quotes the rest of the document uses.
  EXPECT_EQ(Ler(Documento("<det nItem='7'><prod/></det>")).Det[0].Prod.nItem, 7);
  // The digits are well formed but too many for the amount type. That raises overflow_error, a
  // different exception from the one for malformed text, so callers that catch only ConvertError
  // do not see it.
  EXPECT_THROW(Ler(Documento(Item("1", "A", "", "<vProd>99999999999999999999.00</vProd>"))), std::overflow_error);

  // An item that is never closed is refused, not left out.
  EXPECT_EQ(testsupport::ThrownMessage<Error>(
                [] { Ler(Documento(Item("1", "A") + "<det nItem=\"2\"><prod><cProd>B</cProd></prod>")); }, "lido"),
            "Item do documento sem a tag de fechamento </det>");
}

TEST(NFeReaderItems, ProductFieldsAndLinesJoined) {
  const std::string prod =
      "<cEAN>SEM GTIN</cEAN><xProd>ARROZ 5KG</xProd><NCM>10063021</NCM><CEST>1704900</CEST>"
      "<indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab><cBenef>SP070001</cBenef><EXTIPI>01</EXTIPI>"
      "<CFOP>5102</CFOP><uCom>PCT</uCom><qCom>3.5000</qCom><vUnCom>12.3456789012</vUnCom><vProd>43.21</vProd>"
      "<cEANTrib>SEM GTIN</cEANTrib><uTrib>KG</uTrib><qTrib>17.5000</qTrib><vUnTrib>2.4691357802</vUnTrib>"
      "<vFrete>1.10</vFrete><vSeg>0.20</vSeg><vDesc>0.30</vDesc><vOutro>0.40</vOutro><indTot>0</indTot>"
      "<xPed>PED1</xPed><nItemPed>7</nItemPed><nFCI>B01F70AF-10BF-4B1F-848C-65FF57F616FE</nFCI>";
  const std::string item = Item("1", "A", "", prod) +
                           "<det nItem=\"2\"><prod><cProd>B</cProd><indTot>1</indTot>"
                           "</prod><infAdProd>LINHA UM\r\nLINHA DOIS</infAdProd></det>";
  const TNFe nfe = Ler(Documento(item));
  ASSERT_EQ(nfe.Det.Count(), 2);
  const TProd& p = nfe.Det[0].Prod;
  EXPECT_EQ(p.cEAN, "SEM GTIN");
  EXPECT_EQ(p.xProd, "ARROZ 5KG");
  EXPECT_EQ(p.NCM, "10063021");
  EXPECT_EQ(p.CEST, "1704900");
  EXPECT_EQ(p.indEscala, TpcnIndEscala::ieNaoRelevante);
  EXPECT_EQ(p.CNPJFab, "11222333000181");
  EXPECT_EQ(p.cBenef, "SP070001");
  EXPECT_EQ(p.EXTIPI, "01");
  EXPECT_EQ(p.CFOP, "5102");
  EXPECT_EQ(p.qCom, C("3.5"));
  // Unit values carry ten decimals and are compared as doubles; the quantities around them are
  // compared exactly.
  EXPECT_DOUBLE_EQ(p.vUnCom, 12.3456789012);
  EXPECT_EQ(p.qTrib, C("17.5"));
  EXPECT_DOUBLE_EQ(p.vUnTrib, 2.4691357802);
  EXPECT_EQ(p.vFrete, C("1.1"));
  EXPECT_EQ(p.vOutro, C("0.4"));
  EXPECT_EQ(p.IndTot, TpcnIndicadorTotal::itNaoSomaTotalNFe);
  // nItemPed is kept as text although its content is a number.
  EXPECT_EQ(p.nItemPed, "7");
  EXPECT_EQ(p.nFCI, "B01F70AF-10BF-4B1F-848C-65FF57F616FE");
  EXPECT_EQ(nfe.Det[1].Prod.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
  // The line break is dropped and nothing takes its place, so the last word of one line touches
  // the first of the next: UM and LINHA become UMLINHA.
  EXPECT_EQ(nfe.Det[1].infAdProd, "LINHA UMLINHA DOIS");

  const TNFe semIndTot = Ler(Documento(Item("1", "A")));
  // A missing indTot reads the same as an explicit 0, so the field cannot tell the two cases
  // apart.
  EXPECT_EQ(semIndTot.Det[0].Prod.IndTot, TpcnIndicadorTotal::itNaoSomaTotalNFe);
  // The product text is the one used above, but under 3.10 the reader leaves indEscala and cBenef
  // at their defaults even though both elements are present.
  const TNFe v310 = Ler(Documento(Item("1", "A", "", prod), "", "3.10"));
  EXPECT_EQ(v310.Det[0].Prod.indEscala, TpcnIndEscala::ieNenhum);
  EXPECT_EQ(v310.Det[0].Prod.cBenef, "");
}

TEST(NFeReaderItems, ProductSpecificGroups) {
  // Repeated groups differ in which children they have: DI-1 has two adi and DI-2 none, and only
  // the second detExport has an exportInd. That makes data taken from a neighbouring group visible
  // in the checks.
  const std::string grupos =
      "<NVE>AA0001</NVE><NVE>BB0002</NVE>"
      "<DI><nDI>DI-1</nDI><dDI>2023-01-02</dDI><xLocDesemb>SANTOS</xLocDesemb><UFDesemb>SP</UFDesemb>"
      "<dDesemb>2023-01-05</dDesemb><tpViaTransp>07</tpViaTransp><vAFRMM>5.50</vAFRMM><tpIntermedio>2</tpIntermedio>"
      "<CNPJ>11222333000181</CNPJ><UFTerceiro>RJ</UFTerceiro><cExportador>EXP</cExportador>"
      "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB</cFabricante><vDescDI>1.00</vDescDI></adi>"
      "<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><cFabricante>FAB2</cFabricante><nDraw>20239999999</nDraw></adi>"
      "</DI><DI><nDI>DI-2</nDI></DI>"
      "<detExport><nDraw>20230000001</nDraw></detExport>"
      "<detExport><nDraw>20230000002</nDraw><exportInd><nRE>123456789012</nRE><chNFe>" +
      std::string(teste::kChave) +
      "</chNFe><qExport>4.0000</qExport></exportInd></detExport>"
      "<rastro><nLote>L1</nLote><qLote>10.000</qLote><dFab>2023-01-01</dFab><dVal>2024-01-01</dVal>"
      "<cAgreg>AG</cAgreg></rastro>"
      "<veicProd><tpOp>2</tpOp><chassi>9BWZZZ377VT004251</chassi><cilin>1600</cilin><CMT>1.5</CMT>"
      "<anoMod>2023</anoMod><tpVeic>6</tpVeic><condVeic>2</condVeic><lota>5</lota><tpRest>0</tpRest></veicProd>"
      "<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>29.90</vPMC></med>"
      "<arma><tpArma>1</tpArma><nSerie>S1</nSerie><nCano>C1</nCano><descr>PISTOLA</descr></arma>";
  // The product is copied because the note returned by Ler is a temporary that ends with this
  // statement; a reference into it would dangle.
  const TProd p = Ler(Documento(Item("1", "A", "", grupos))).Det[0].Prod;
  ASSERT_EQ(p.NVE.Count(), 2);
  EXPECT_EQ(p.NVE[1].NVE, "BB0002");
  ASSERT_EQ(p.DI.Count(), 2);
  const TDICollectionItem& di = p.DI[0];
  EXPECT_EQ(di.nDi, "DI-1");
  EXPECT_EQ(di.dDi, DateTime::Encode(2023, 1, 2));
  EXPECT_EQ(di.dDesemb, DateTime::Encode(2023, 1, 5));
  EXPECT_EQ(di.tpViaTransp, TpcnTipoViaTransp::tvRodoviaria);
  EXPECT_EQ(di.vAFRMM, C("5.5"));
  EXPECT_EQ(di.tpIntermedio, TpcnTipoIntermedio::tiContaOrdem);
  EXPECT_EQ(di.CNPJ, "11222333000181");
  EXPECT_EQ(di.UFTerceiro, "RJ");
  ASSERT_EQ(di.adi.Count(), 2);
  // The element is called nSeqAdic in the XML while the member is nSeqAdi, so the two names must
  // not be assumed equal.
  EXPECT_EQ(di.adi[1].nSeqAdi, 2);
  EXPECT_EQ(di.adi[1].cFabricante, "FAB2");
  EXPECT_EQ(di.adi[1].nDraw, "20239999999");
  EXPECT_EQ(di.adi[0].vDescDI, C("1"));
  // Anything above zero would mean that DI-2 had picked up the adi entries of DI-1.
  EXPECT_EQ(p.DI[1].adi.Count(), 0);
  ASSERT_EQ(p.detExport.Count(), 2);
  EXPECT_EQ(p.detExport[0].nDraw, "20230000001");
  // With no exportInd in this entry, nRE, chNFe and qExport keep their defaults and do not borrow
  // the values of the entry after it.
  EXPECT_EQ(p.detExport[0].nRE, "");
  EXPECT_EQ(p.detExport[0].chNFe, "");
  EXPECT_TRUE(p.detExport[0].qExport.IsZero());
  EXPECT_EQ(p.detExport[1].nRE, "123456789012");
  EXPECT_EQ(p.detExport[1].chNFe, teste::kChave);
  EXPECT_EQ(p.detExport[1].qExport, C("4"));
  ASSERT_EQ(p.rastro.Count(), 1);
  EXPECT_EQ(p.rastro[0].qLote, C("10"));
  EXPECT_EQ(p.rastro[0].dVal, DateTime::Encode(2024, 1, 1));
  EXPECT_EQ(p.veicProd.tpOP, TpcnTipoOperacao::toFaturamentoDireto);
  EXPECT_EQ(p.veicProd.chassi, "9BWZZZ377VT004251");
  // Cilin and CMT stay as the text was written, whereas anoMod, tpVeic and lota are converted to
  // integers.
  EXPECT_EQ(p.veicProd.Cilin, "1600");
  EXPECT_EQ(p.veicProd.CMT, "1.5");
  EXPECT_EQ(p.veicProd.anoMod, 2023);
  EXPECT_EQ(p.veicProd.tpVeic, 6);
  EXPECT_EQ(p.veicProd.condVeic, TpcnCondicaoVeiculo::cvInacabado);
  EXPECT_EQ(p.veicProd.lota, 5);
  ASSERT_EQ(p.med.Count(), 1);
  EXPECT_EQ(p.med[0].cProdANVISA, "1234567890123");
  EXPECT_EQ(p.med[0].vPMC, C("29.9"));
  ASSERT_EQ(p.arma.Count(), 1);
  EXPECT_EQ(p.arma[0].tpArma, TpcnTipoArma::taUsoRestrito);
  EXPECT_EQ(p.arma[0].descr, "PISTOLA");

  // The text has the right shape, but 30 February does not exist; dates are checked against the
  // calendar, not just for their format.
  EXPECT_THROW(Ler(Documento(Item("1", "A", "", "<rastro><dFab>2023-02-30</dFab></rastro>"))), util::ConvertError);
}

TEST(NFeReaderItems, FuelGroupTakesTheConsumptionStateTwice) {
  const std::string comb =
      "<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP><pGLP>1.5000</pGLP>"
      "<CODIF>123</CODIF><qTemp>10.1234</qTemp><UFCons>SP</UFCons>"
      "<CIDE><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>1.00</vCIDE></CIDE>"
      "<encerrante><nBico>2</nBico><nTanque>1</nTanque><vEncIni>100.000</vEncIni><vEncFin>150.000</vEncFin>"
      "</encerrante><pBio>12.0000</pBio>"
      "<origComb><indImport>1</indImport><cUFOrig>35</cUFOrig><pOrig>60.0000</pOrig></origComb>"
      "<origComb><indImport>0</indImport><cUFOrig>33</cUFOrig><pOrig>40.0000</pOrig></origComb></comb>";
  const TComb c = Ler(Documento(Item("1", "A", "", comb))).Det[0].Prod.comb;
  EXPECT_EQ(c.cProdANP, 320102001);
  EXPECT_EQ(c.descANP, "GASOLINA C COMUM");
  EXPECT_EQ(c.CODIF, "123");
  EXPECT_EQ(c.qTemp, C("10.1234"));
  EXPECT_EQ(c.UFcons, "SP");
  // The text has no ICMSCons group, so this SP is the UFCons found directly under comb, stored in
  // both places. A UFCons inside ICMSCons takes precedence for this field: the second text has RJ
  // there and gives RJ.
  EXPECT_EQ(c.ICMSCons.UFcons, "SP");
  EXPECT_EQ(c.pBio, C("12"));
  EXPECT_EQ(c.CIDE.vCIDE, C("1"));
  EXPECT_EQ(c.encerrante.nBico, 2);
  EXPECT_EQ(c.encerrante.vEncFin, C("150"));
  ASSERT_EQ(c.origComb.Count(), 2);
  EXPECT_EQ(c.origComb[0].indImport, TindImport::iiImportado);
  EXPECT_EQ(c.origComb[1].cUFOrig, 33);

  // The three ICMS groups go in before pBio, whose opening tag is repeated at the end of the new
  // text because the replacement consumes it. They come after the outer UFCons, so SP is still the
  // first state in the text.
  const std::string comCons = teste::Trocar(
      comb, "<pBio>",
      "<ICMSComb><vBCICMS>1.00</vBCICMS><vICMS>0.18</vICMS></ICMSComb><ICMSInter><vBCICMSSTDest>2.00</vBCICMSSTDest>"
      "</ICMSInter><ICMSCons><vBCICMSSTCons>3.00</vBCICMSSTCons><UFCons>RJ</UFCons></ICMSCons><pBio>");
  const TComb d = Ler(Documento(Item("1", "A", "", comCons))).Det[0].Prod.comb;
  // The RJ of the inner group must not overwrite the state of the fuel group itself.
  EXPECT_EQ(d.UFcons, "SP");
  EXPECT_EQ(d.ICMSCons.UFcons, "RJ");
  EXPECT_EQ(d.ICMSCons.vBCICMSSTCons, C("3"));
  // The XML group ICMSComb is stored in the member ICMS, so group and member names differ here.
  EXPECT_EQ(d.ICMS.vICMS, C("0.18"));
  EXPECT_EQ(d.ICMSInter.vBCICMSSTDest, C("2"));
}

TEST(NFeReaderItems, SpecialIcmsGroupsAreToldApartByName) {
  // The same CST text stands for different values depending on the group around it: 90 is
  // cstPart90 in ICMSPart but cst90 in ICMS90, and 60 is cstRep60 in ICMSST but cst60 in ICMS60. A
  // lookup by the CST text alone could not separate them.
  const struct {
    const char* icms;
    TpcnCSTIcms cst;
  } casos[] = {
      {"<ICMSPart><orig>0</orig><CST>90</CST><modBC>3</modBC><pBCOp>50.00</pBCOp><UFST>SP</UFST></ICMSPart>",
       TpcnCSTIcms::cstPart90},
      {"<ICMSPart><orig>0</orig><CST>10</CST></ICMSPart>", TpcnCSTIcms::cstPart10},
      {"<ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>5.00</vBCSTRet><vBCSTDest>4.00</vBCSTDest></ICMSST>",
       TpcnCSTIcms::cstRep60},
      {"<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", TpcnCSTIcms::cstRep41},
      {"<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>5.00</vBCSTRet></ICMS60>", TpcnCSTIcms::cst60},
      {"<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", TpcnCSTIcms::cst90},
  };
  for (const auto& caso : casos) {
    const TICMS icms =
        Ler(Documento(Item("1", "A", std::string("<ICMS>") + caso.icms + "</ICMS>"))).Det[0].Imposto.ICMS;
    EXPECT_EQ(icms.CST, caso.cst) << caso.icms;
  }
  // The checks from here on pick rows by position: 0 is the ICMSPart row with all its fields and 2
  // the ICMSST row with its amounts. Reordering the table breaks them.
  const TICMS part =
      Ler(Documento(Item("1", "A", std::string("<ICMS>") + casos[0].icms + "</ICMS>"))).Det[0].Imposto.ICMS;
  EXPECT_EQ(part.modBC, TpcnDeterminacaoBaseIcms::dbiValorOperacao);
  EXPECT_EQ(part.pBCOp, C("50"));
  EXPECT_EQ(part.UFST, "SP");
  // The group has no CSOSN element, so the field must hold the value for empty and not a real
  // code.
  EXPECT_EQ(part.CSOSN, TpcnCSOSNIcms::csosnVazio);
  const TICMS rep =
      Ler(Documento(Item("1", "A", std::string("<ICMS>") + casos[2].icms + "</ICMS>"))).Det[0].Imposto.ICMS;
  // The two amounts differ, 5 and 4, so a mix-up of these similarly named fields would show.
  EXPECT_EQ(rep.vBCSTRet, C("5"));
  EXPECT_EQ(rep.vBCSTDest, C("4"));
}

TEST(NFeReaderItems, IpiSituationPresetAndReplaced) {
  // Without a CST in the text, the situation is preset from tpNF: 1 gives ipi03 and 0 gives ipi53.
  // A CST that is present replaces the preset, as row three shows with tpNF 1 and ipi53, and row
  // four with tpNF 0 and ipi50. The reader therefore has to know tpNF by the time it settles the
  // IPI of an item.
  const struct {
    const char* tpNF;
    const char* ipi;
    TpcnCstIpi cst;
  } casos[] = {
      {"1", "<IPI><cEnq>999</cEnq></IPI>", TpcnCstIpi::ipi03},
      {"0", "<IPI><cEnq>999</cEnq></IPI>", TpcnCstIpi::ipi53},
      {"1", "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", TpcnCstIpi::ipi53},
      {"0",
       "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>10.00</vBC><pIPI>5.0000</pIPI><vIPI>0.50</vIPI>"
       "</IPITrib></IPI>",
       TpcnCstIpi::ipi50},
  };
  for (const auto& caso : casos) {
    // Documento writes tpNF 1, so for the rows that ask for 1 the replacement changes nothing.
    const std::string xml = teste::Trocar(Documento(Item("1", "A", caso.ipi)), "<tpNF>1</tpNF>",
                                          std::string("<tpNF>") + caso.tpNF + "</tpNF>");
    const TIPI ipi = Ler(xml).Det[0].Imposto.IPI;
    EXPECT_EQ(ipi.CST, caso.cst) << caso.ipi;
    EXPECT_EQ(ipi.cEnq, "999") << caso.ipi;
  }
  // The last row is read here with tpNF still at 1, as the value in the table is not applied; only
  // the amounts are checked.
  const TIPI trib = Ler(Documento(Item("1", "A", casos[3].ipi))).Det[0].Imposto.IPI;
  EXPECT_EQ(trib.vBC, C("10"));
  EXPECT_EQ(trib.pIPI, C("5"));
  EXPECT_EQ(trib.vIPI, C("0.5"));
}

TEST(NFeReaderItems, OtherTaxesReturnedTaxAndObservations) {
  // Tag names such as vBC, pPIS and vPIS recur in several taxes, so each group has its own
  // figures: vBC is 50 in II, 100 in PIS and 10 in PISST. A value taken from the wrong group would
  // not match.
  const std::string impostos =
      "<vTotTrib>9.99</vTotTrib>"
      "<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest>"
      "<pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart><vICMSUFDest>6.00</vICMSUFDest>"
      "</ICMSUFDest>"
      "<II><vBC>50.00</vBC><vDespAdu>1.00</vDespAdu><vII>5.00</vII><vIOF>0.50</vIOF></II>"
      "<PIS><PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISAliq></PIS>"
      "<PISST><vBC>10.00</vBC><pPIS>1.0000</pPIS><vPIS>0.10</vPIS><indSomaPISST>1</indSomaPISST></PISST>"
      "<COFINS><COFINSQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
      "<vCOFINS>1.00</vCOFINS></COFINSQtde></COFINS>"
      "<COFINSST><vBC>20.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>1.52</vCOFINS>"
      "<indSomaCOFINSST>0</indSomaCOFINSST></COFINSST>"
      "<ISSQN><vBC>30.00</vBC><vAliq>5.0000</vAliq><vISSQN>1.50</vISSQN><cMunFG>3550308</cMunFG>"
      "<cListServ>14.01</cListServ><vISSRet>0.10</vISSRet><indISS>2</indISS><cServico>1401</cServico>"
      "<cMun>3550308</cMun><nProcesso>P1</nProcesso><indIncentivo>2</indIncentivo></ISSQN>";
  const std::string fim =
      "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>2.50</vIPIDevol></IPI></impostoDevol>"
      "<obsItem><obsCont xCampo=\"LOTE\"><xTexto>L-7</xTexto></obsCont>"
      "<obsFisco xCampo=\"REGRA\"><xTexto>R &amp; S</xTexto></obsFisco></obsItem>";
  // Item closes det straight after imposto, so an item with further groups behind the taxes is
  // written out by hand.
  const std::string item =
      "<det nItem=\"1\"><prod><cProd>A</cProd></prod><imposto>" + impostos + "</imposto>" + fim + "</det>";
  const TDetCollectionItem d = Ler(Documento(item)).Det[0];
  const TImposto& i = d.Imposto;
  EXPECT_EQ(i.vTotTrib, C("9.99"));
  EXPECT_EQ(i.ICMSUFDest.vBCUFDest, C("100"));
  EXPECT_EQ(i.ICMSUFDest.pICMSInterPart, C("100"));
  EXPECT_EQ(i.ICMSUFDest.vICMSUFDest, C("6"));
  EXPECT_EQ(i.II.vBc, C("50"));
  EXPECT_EQ(i.II.vIOF, C("0.5"));
  // The CST is found in the group nested inside PIS, here PISAliq. COFINS further down uses
  // COFINSQtde instead, which is charged by quantity and so fills qBCProd.
  EXPECT_EQ(i.PIS.CST, TpcnCstPis::pis01);
  EXPECT_EQ(i.PIS.vBC, C("100"));
  EXPECT_EQ(i.PIS.pPIS, C("1.65"));
  EXPECT_EQ(i.PISST.vBc, C("10"));
  EXPECT_EQ(i.PISST.pPis, C("1"));
  EXPECT_EQ(i.PISST.vPIS, C("0.1"));
  EXPECT_EQ(i.PISST.indSomaPISST, TIndSomaPISST::ispPISSTCompoe);
  EXPECT_EQ(i.COFINS.CST, TpcnCstCofins::cof03);
  EXPECT_EQ(i.COFINS.qBCProd, C("2"));
  EXPECT_EQ(i.COFINS.vCOFINS, C("1"));
  EXPECT_EQ(i.COFINSST.vCOFINS, C("1.52"));
  EXPECT_EQ(i.COFINSST.indSomaCOFINSST, TIndSomaCOFINSST::iscCOFINSSTNaoCompoe);
  EXPECT_EQ(i.ISSQN.vISSQN, C("1.5"));
  EXPECT_EQ(i.ISSQN.cMunFG, 3550308);
  EXPECT_EQ(i.ISSQN.cListServ, "14.01");
  // indISS and indIncentivo both hold 2 in the text but belong to separate code tables, so the
  // same digit gives iiNaoIncidencia here and iiNao below.
  EXPECT_EQ(i.ISSQN.indISS, TpcnindISS::iiNaoIncidencia);
  EXPECT_EQ(i.ISSQN.nProcesso, "P1");
  EXPECT_EQ(i.ISSQN.indIncentivo, TpcnindIncentivo::iiNao);
  EXPECT_EQ(d.pDevol, C("50"));
  // The returned IPI sits in an IPI group under impostoDevol. It goes to the item itself and must
  // not be confused with the IPI of Imposto.
  EXPECT_EQ(d.vIPIDevol, C("2.5"));
  // On an item, obsCont and obsFisco are single objects, not lists as they are in InfAdic.
  EXPECT_EQ(d.obsCont.xCampo, "LOTE");
  EXPECT_EQ(d.obsCont.xTexto, "L-7");
  EXPECT_EQ(d.obsFisco.xCampo, "REGRA");
  // The entity in the text is decoded to a plain ampersand.
  EXPECT_EQ(d.obsFisco.xTexto, "R & S");
}

}  // namespace
}  // namespace pcn::teste
