// NF-e reader: totals, transport, billing, payments, additional information and the other
// closing groups, the signature values, the QR code and the protocol; damaged texts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "nfe/model/codes_payments.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/tests/nfe_reader_support.h"
#include "util/errors.h"

namespace pcn::teste {
namespace {

using util::DateTime;

TEST(NFeReaderClosing, TotalsTransportAndBilling) {
  // Repeated elements hold different values (REB0001 and REB0002, L1 to L3, 001 and 002), so a
  // reader that kept returning the first one would fail on the later entries.
  const std::string grupos =
      "<transp><modFrete>1</modFrete><transporta><CPF>12345678909</CPF><xNome>JOAO FRETES</xNome><IE>ISENTO</IE>"
      "<xEnder>RUA X</xEnder><xMun>CAMPINAS</xMun><UF>SP</UF></transporta>"
      "<retTransp><vServ>100.00</vServ><vBCRet>100.00</vBCRet><pICMSRet>12.0000</pICMSRet><vICMSRet>12.00</vICMSRet>"
      "<CFOP>5353</CFOP><cMunFG>3509502</cMunFG></retTransp>"
      "<veicTransp><placa>ABC1D23</placa><UF>SP</UF><RNTC>123</RNTC></veicTransp>"
      "<reboque><placa>REB0001</placa><UF>MG</UF></reboque><reboque><placa>REB0002</placa><UF>PR</UF></reboque>"
      "<vol><qVol>2</qVol><esp>CAIXA</esp><marca>M</marca><nVol>1</nVol><pesoL>10.500</pesoL><pesoB>11.000</pesoB>"
      "<lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres><lacres><nLacre>L3</nLacre></lacres>"
      "</vol><vol><qVol>1</qVol><esp>SACO</esp></vol><vagao>V1</vagao></transp>"
      "<cobr><fat><nFat>F-1</nFat><vOrig>100.00</vOrig><vDesc>5.00</vDesc><vLiq>95.00</vLiq></fat>"
      "<dup><nDup>001</nDup><dVenc>2023-11-10</dVenc><vDup>47.50</vDup></dup>"
      "<dup><nDup>002</nDup><dVenc>2023-12-10</dVenc><vDup>47.50</vDup></dup></cobr>";
  const std::string totais =
      "<total><ICMSTot><vBC>10.00</vBC><vICMS>1.80</vICMS><vFCPUFDest>0.20</vFCPUFDest><vST>0.30</vST>"
      "<qBCMono>1.5000</qBCMono><vProd>100.00</vProd><vIPIDevol>0.40</vIPIDevol><vNF>95.00</vNF></ICMSTot>"
      "<ISSQNtot><vServ>30.00</vServ><vISS>1.50</vISS><dCompet>2023-10-10</dCompet><vISSRet>0.10</vISSRet>"
      "<cRegTrib>6</cRegTrib></ISSQNtot>"
      "<retTrib><vRetPIS>0.65</vRetPIS><vIRRF>1.50</vIRRF><vRetPrev>11.00</vRetPrev></retTrib></total>";
  // Documento already writes a minimal total group, so the full one replaces it; passing it in
  // grupos would leave two totals in the text.
  const std::string xml = Trocar(Documento("", grupos), "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>", totais);
  const TNFe nfe = Ler(xml);

  const TICMSTot& icms = nfe.Total.ICMSTot;
  // Amounts compare by value, so the trailing zeros of 10.00 in the text make no difference.
  EXPECT_EQ(icms.vBC, C("10"));
  EXPECT_EQ(icms.vFCPUFDest, C("0.2"));
  EXPECT_EQ(icms.vST, C("0.3"));
  EXPECT_EQ(icms.qBCMono, C("1.5"));
  EXPECT_EQ(icms.vIPIDevol, C("0.4"));
  EXPECT_EQ(icms.vNF, C("95"));
  EXPECT_EQ(nfe.Total.ISSQNtot.vServ, C("30"));
  EXPECT_EQ(nfe.Total.ISSQNtot.dCompet, DateTime::Encode(2023, 10, 10));
  EXPECT_EQ(nfe.Total.ISSQNtot.vISSRet, C("0.1"));
  EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, TpcnRegTribISSQN::RTISSMEEPP);
  EXPECT_EQ(nfe.Total.retTrib.vRetPIS, C("0.65"));
  EXPECT_EQ(nfe.Total.retTrib.vRetPrev, C("11"));

  const TTransp& t = nfe.Transp;
  EXPECT_EQ(t.modFrete, TpcnModalidadeFrete::mfContaDestinatario);
  EXPECT_EQ(t.vagao, "V1");
  // CNPJCPF is one field for both kinds of number; here its 11 digits come from the CPF element.
  EXPECT_EQ(t.Transporta.CNPJCPF, "12345678909");
  EXPECT_EQ(t.Transporta.xEnder, "RUA X");
  EXPECT_EQ(t.retTransp.pICMSRet, C("12"));
  EXPECT_EQ(t.retTransp.CFOP, "5353");
  EXPECT_EQ(t.retTransp.cMunFG, 3509502);
  EXPECT_EQ(t.veicTransp.placa, "ABC1D23");
  EXPECT_EQ(t.veicTransp.RNTC, "123");
  // A wrong count ends the test here, before the indexing below reaches an entry that does not
  // exist.
  ASSERT_EQ(t.Reboque.Count(), 2);
  EXPECT_EQ(t.Reboque[1].placa, "REB0002");
  EXPECT_EQ(t.Reboque[1].UF, "PR");
  ASSERT_EQ(t.Vol.Count(), 2);
  EXPECT_EQ(t.Vol[0].qVol, 2);
  EXPECT_EQ(t.Vol[0].pesoL, C("10.5"));
  ASSERT_EQ(t.Vol[0].Lacres.Count(), 3);
  EXPECT_EQ(t.Vol[0].Lacres[2].nLacre, "L3");
  EXPECT_EQ(t.Vol[1].esp, "SACO");
  // The second volume has no lacres, so zero shows that the three seals of the first were not
  // carried over.
  EXPECT_EQ(t.Vol[1].Lacres.Count(), 0);

  EXPECT_EQ(nfe.Cobr.Fat.nFat, "F-1");
  EXPECT_EQ(nfe.Cobr.Fat.vLiq, C("95"));
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
  EXPECT_EQ(nfe.Cobr.Dup[1].nDup, "002");
  EXPECT_EQ(nfe.Cobr.Dup[1].dVenc, DateTime::Encode(2023, 12, 10));
  EXPECT_EQ(nfe.Cobr.Dup[1].vDup, C("47.5"));

  // dCompet depends on the layout version: the same text marked 2.00 leaves it empty although the
  // element is present.
  const std::string v2 = Trocar(xml, "versao=\"4.00\"", "versao=\"2.00\"");
  EXPECT_TRUE(Ler(v2).Total.ISSQNtot.dCompet.IsEmpty());
}

TEST(NFeReaderClosing, StrictIntegersRaiseTheConversionError) {
  // cMunFG is present but empty. Integer fields such as this one are read strictly and throw,
  // where a silent 0 would hide the damage.
  const std::string transp = "<transp><retTransp><vServ>1.00</vServ><cMunFG></cMunFG></retTransp></transp>";
  EXPECT_THROW(Ler(Documento("", transp)), util::ConvertError);
  // forDia has no dia attribute here, and the next case has 1x in it; neither a missing number nor
  // a partly numeric one is accepted.
  EXPECT_THROW(Ler(Documento("", "<cana><safra>2023</safra><forDia><qtde>1.0</qtde></forDia></cana>")),
               util::ConvertError);
  EXPECT_THROW(Ler(Documento("", "<cana><forDia dia=\"1x\"><qtde>1.0</qtde></forDia></cana>")), util::ConvertError);

  TNFe nfe;
  EXPECT_THROW(nfe.SetXMLString(Documento("", transp)), util::ConvertError);
  // A failed read is not rolled back. The total group was already read and vServ comes before
  // cMunFG in its group, so both keep their new values after the throw; callers must not take the
  // object for untouched.
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, C("1"));
  EXPECT_EQ(nfe.Transp.retTransp.vServ, C("1"));
}

TEST(NFeReaderClosing, PaymentsOfEachVersion) {
  // Layout 3.10 repeats pag once for each payment, with the fields directly inside it, while the
  // 4.00 text further down has a single pag holding several detPag. Both forms must end up in the
  // same list.
  const std::string pag31 =
      "<pag><tPag>01</tPag><vPag>5.00</vPag></pag>"
      "<pag><tPag>04</tPag><vPag>7.00</vPag><card><CNPJ>01425787000104</CNPJ><tBand>01</tBand>"
      "<cAut>X9</cAut></card></pag>";
  const TNFe v31 = Ler(Documento("", pag31, "3.10"));
  ASSERT_EQ(v31.pag.Count(), 2);
  EXPECT_EQ(v31.pag[0].vPag, C("5"));
  EXPECT_EQ(v31.pag[1].tPag, TpcnFormaPagamento::fpCartaoDebito);
  EXPECT_EQ(v31.pag[1].tBand, TpcnBandeiraCartao::bcVisa);
  EXPECT_EQ(v31.pag[1].cAut, "X9");
  EXPECT_TRUE(v31.pag.vTroco.IsZero());

  // Under version 2.00 the same groups are skipped without an error, which leaves the list empty.
  EXPECT_EQ(Ler(Documento("", pag31, "2.00")).pag.Count(), 0);

  const std::string estranhos =
      "<pag><detPag><tPag>77</tPag><vPag>1.00</vPag><card><tBand>88</tBand></card>"
      "</detPag><detPag><indPag>1</indPag><tPag>99</tPag><xPag>PIX AGENDADO</xPag>"
      "<vPag>2.00</vPag></detPag></pag>";
  const TNFe v4 = Ler(Documento("", estranhos));
  ASSERT_EQ(v4.pag.Count(), 2);
  // Unknown codes do not throw here: 77 falls back to fpDinheiro and 88 to bcVisa, so these values
  // do not prove that the text held their codes.
  EXPECT_EQ(v4.pag[0].tPag, TpcnFormaPagamento::fpDinheiro);
  EXPECT_EQ(v4.pag[0].tBand, TpcnBandeiraCartao::bcVisa);
  EXPECT_EQ(v4.pag[1].indPag, TpcnIndicadorPagamento::ipPrazo);
  EXPECT_EQ(v4.pag[1].tPag, TpcnFormaPagamento::fpOutro);
  EXPECT_EQ(v4.pag[1].xPag, "PIX AGENDADO");
  // A payment with no card group gives bcNaoInformado, unlike the unrecognised brand above.
  EXPECT_EQ(v4.pag[1].tBand, TpcnBandeiraCartao::bcNaoInformado);
}

TEST(NFeReaderClosing, AdditionalInformationAndOtherClosingGroups) {
  const std::string grupos =
      "<infIntermed><CNPJ>11222333000181</CNPJ><idCadIntTran>LOJA-1</idCadIntTran></infIntermed>"
      "<infAdic><infAdFisco>FISCO</infAdFisco><infCpl>COMPL</infCpl>"
      "<obsCont xCampo=\"Pedido\"><xTexto>123</xTexto></obsCont><obsCont xCampo=\"Vendedor\"><xTexto>ANA</xTexto>"
      "</obsCont><obsFisco xCampo=\"Regime\"><xTexto>ESPECIAL</xTexto></obsFisco>"
      "<procRef><nProc>PROC-1</nProc><indProc>1</indProc><tpAto>08</tpAto></procRef></infAdic>"
      "<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>PORTO DE SANTOS</xLocEmbarq><xLocDespacho>SANTOS</xLocDespacho>"
      "</exporta><compra><xNEmp>E1</xNEmp><xPed>P1</xPed><xCont>C1</xCont></compra>"
      "<cana><safra>2023/2024</safra><ref>10/2023</ref><forDia dia=\"12\"><qtde>1.5000000000</qtde></forDia>"
      "<forDia dia=\"13\"><qtde>2.0</qtde></forDia><qTotMes>3.5000000000</qTotMes><qTotAnt>1.25</qTotAnt>"
      "<qTotGer>4.75</qTotGer><deduc><xDed>TAXA</xDed><vDed>1.00</vDed></deduc><vFor>100.00</vFor>"
      "<vTotDed>1.00</vTotDed><vLiqFor>99.00</vLiqFor></cana>"
      "<infRespTec><CNPJ>98765432000198</CNPJ><xContato>SUPORTE</xContato><email>a@b.com</email>"
      "<fone>11999990000</fone><idCSRT>1</idCSRT><hashCSRT>aGFzaA==</hashCSRT></infRespTec>";
  const TNFe nfe = Ler(Documento("", grupos));
  EXPECT_EQ(nfe.infIntermed.idCadIntTran, "LOJA-1");
  EXPECT_EQ(nfe.InfAdic.infAdFisco, "FISCO");
  ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 2);
  // xCampo is an attribute and xTexto a child element; checking both on the second entry shows
  // that they come from the same obsCont.
  EXPECT_EQ(nfe.InfAdic.obsCont[1].xCampo, "Vendedor");
  EXPECT_EQ(nfe.InfAdic.obsCont[1].xTexto, "ANA");
  ASSERT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsFisco[0].xCampo, "Regime");
  ASSERT_EQ(nfe.InfAdic.procRef.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.procRef[0].indProc, TpcnIndicadorProcesso::ipJusticaFederal);
  EXPECT_EQ(nfe.InfAdic.procRef[0].tpAto, TtpAto::taTermoAcordo);
  EXPECT_EQ(nfe.exporta.UFembarq, "SP");
  EXPECT_EQ(nfe.exporta.xLocDespacho, "SANTOS");
  EXPECT_EQ(nfe.compra.xCont, "C1");
  EXPECT_EQ(nfe.cana.safra, "2023/2024");
  ASSERT_EQ(nfe.cana.fordia.Count(), 2);
  // dia is taken from the attribute of forDia and qtde from its child element.
  EXPECT_EQ(nfe.cana.fordia[0].dia, 12);
  EXPECT_EQ(nfe.cana.fordia[0].qtde, C("1.5"));
  // The totals of this group are compared as doubles, within a few units in the last place,
  // whereas qtde above is compared exactly.
  EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 3.5);
  EXPECT_DOUBLE_EQ(nfe.cana.qTotGer, 4.75);
  ASSERT_EQ(nfe.cana.deduc.Count(), 1);
  EXPECT_EQ(nfe.cana.deduc[0].xDed, "TAXA");
  EXPECT_EQ(nfe.cana.vLiqFor, C("99"));
  EXPECT_EQ(nfe.infRespTec.idCSRT, 1);
  EXPECT_EQ(nfe.infRespTec.hashCSRT, "aGFzaA==");
}

TEST(NFeReaderClosing, SignatureQrCodeAndProtocol) {
  TNFe nfe;
  // One object is loaded twice on purpose. The first document fills the signature, and the second
  // load, from a text without one, has to empty it again, or a note would keep the signature of
  // the previous note.
  nfe.SetXMLString(NfceAutorizada());
  ASSERT_EQ(nfe.signature.DigestValue, "x5Jm3Qm1dC2z0kq9bq6vZ4Y8r0E=");
  const std::string xml = NfceAutorizada();
  const std::size_t inicio = xml.find("<Signature");
  // 12 is the length of the closing Signature tag, so the cut takes that tag as well; the 9 used
  // for qrCode below does the same for its closing tag.
  const std::size_t fim = xml.find("</Signature>") + 12;
  nfe.SetXMLString(xml.substr(0, inicio) + xml.substr(fim));
  EXPECT_EQ(nfe.signature.URI, "");
  EXPECT_EQ(nfe.signature.DigestValue, "");
  EXPECT_EQ(nfe.signature.SignatureValue, "");
  EXPECT_EQ(nfe.signature.X509Certificate, "");
  // The protocol is still read when the signature is gone; neither depends on the other.
  EXPECT_EQ(nfe.procNFe.cStat, 100);

  const std::string escapado = "<qrCode>https://x.gov.br/qrcode?chNFe=1&amp;nVersao=100</qrCode>";
  const std::string comCData = "<qrCode><![CDATA[https://x.gov.br/qrcode?chNFe=1&amp;nVersao=100]]></qrCode>";
  const std::string original = xml.substr(xml.find("<qrCode>"), xml.find("</qrCode>") + 9 - xml.find("<qrCode>"));
  // In ordinary text the amp entity is decoded to a single ampersand. Inside CDATA, XML takes the
  // characters literally, so the next check expects the five characters of the entity unchanged.
  EXPECT_EQ(Ler(Trocar(xml, original, escapado)).infNFeSupl.qrCode, "https://x.gov.br/qrcode?chNFe=1&nVersao=100");
  EXPECT_EQ(Ler(Trocar(xml, original, comCData)).infNFeSupl.qrCode, "https://x.gov.br/qrcode?chNFe=1&amp;nVersao=100");

  const TNFe comMensagem = Ler(Trocar(xml, "</xMotivo>", "</xMotivo><cMsg>200</cMsg><xMsg>Aviso</xMsg>"));
  EXPECT_EQ(comMensagem.procNFe.cMsg, 200);
  EXPECT_EQ(comMensagem.procNFe.xMsg, "Aviso");
  // A letter in the day makes the timestamp unreadable, which raises the conversion error and does
  // not just leave the date empty.
  EXPECT_THROW(Ler(Trocar(xml, "<dhRecbto>2023-10-10T", "<dhRecbto>2023-10-1XT")), util::ConvertError);
}

// Every cut of the document reads or fails with a runtime error, never anything worse.
TEST(NFeReaderClosing, TruncatedTextsFailCleanly) {
  const std::string xml = NfceAutorizada();
  // The first cut is the empty text, and steps of 11 then move the cut through tags, attributes
  // and values without trying every length. Reading without an exception is also accepted; an
  // exception of another type escapes the catch and fails the test.
  for (std::size_t tamanho = 0; tamanho <= xml.size(); tamanho += 11) {
    TNFe nfe;
    try {
      nfe.SetXMLString(xml.substr(0, tamanho));
    } catch (const std::runtime_error&) {
    }
  }
  const auto inicioDoItem2 = xml.find("<det nItem=\"2\">");
  // The cut falls inside item 2, so no total group follows. Without it no item is read, not even
  // the complete item 1, while the identification and the issuer, which come earlier in the text,
  // are.
  const TNFe semTotal = Ler(xml.substr(0, inicioDoItem2 + 40));
  EXPECT_EQ(semTotal.infNFe.ID, "NFe" + std::string(teste::kChave));
  EXPECT_EQ(semTotal.Emit.CNPJCPF, "12345678000195");
  EXPECT_EQ(semTotal.Det.Count(), 0);
  EXPECT_EQ(semTotal.pag.Count(), 0);

  try {
    // Of the 10 characters, 7 cover the searched text and 3 belong to the key, so the attribute
    // value never gets its closing quote and is reported as not found.
    Ler(xml.substr(0, xml.find("Id=\"NFe") + 10));
    // Reached only when nothing was thrown; without this line such a run would pass unnoticed.
    ADD_FAILURE() << "Id cortado";
  } catch (const std::runtime_error& erro) {
    EXPECT_STREQ(erro.what(), "Não encontrei o atributo: Id");
  }
  // A note without its protocol is readable, and cStat then stays 0.
  EXPECT_EQ(Ler(SemProtocolo(xml)).procNFe.cStat, 0);
}

}  // namespace
}  // namespace pcn::teste
