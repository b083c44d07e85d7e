// The receipts laid out, before painting: which bands print, in which order, and what
// their controls say, in which font, alignment and colour, for a table of documents.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>

#include "nfe/danfce/danfce_fortes.h"
#include "nfe/danfce/danfce_report.h"
#include "nfe/danfce/qt_text_measure.h"
#include "nfe/danfce/tests/danfce_test_support.h"
#include "testsupport/temp_dir.h"

namespace {

using nfe_test::Controle;
using nfe_test::NomesDasBandas;
using nfe_test::TextoDe;
using util::Currency;
using Bandas = std::vector<std::string>;

// The text of a control with its lines joined by blanks, as it reads before breaking.
std::string Corrido(const nfe::ReportLayout& layout, const std::string& banda, const std::string& item) {
  // Each line break becomes exactly one blank, so a check made through this function does not
  // depend on where the text was broken, while blanks the text itself holds still count in the
  // comparison.
  std::string texto = TextoDe(layout, banda, item);
  std::replace(texto.begin(), texto.end(), '\n', ' ');
  return texto;
}

// The authorised test NFC-e with its totals.
pcn::TNFe Autorizada() {
  // The total matches the two items of the document, 3 x 4,99 = 14,97 plus 8,50, and product value
  // and invoice value are equal, so no discount, freight or surcharge is implied until a test adds
  // one.
  pcn::TNFe nfe = nfe_test::NFCeAutorizadaDeTeste();
  nfe.Total.ICMSTot.vProd = Currency::Parse("23.47");
  nfe.Total.ICMSTot.vNF = Currency::Parse("23.47");
  return nfe;
}

// Holds the checkout's options and one text measure for a whole test. Each helper builds a new
// report from the current options, so a test may change danfce between two calls and compare the
// layouts.
class DanfceLayoutTest : public ::testing::Test {
 protected:
  DanfceLayoutTest() { nfe_test::ConfigurarComoCheckout(danfce); }

  // The report object dies on return and the document is often a temporary of the calling
  // expression, so the returned layout has to stand on its own: the tests read it after both are
  // gone.
  nfe::ReportLayout Venda(const pcn::TNFe& nfe, bool resumido = false) {
    TZOViNFeDANFCeFortesFr relatorio(danfce, nfe, medida);
    relatorio.Resumido = resumido;
    return relatorio.rlVenda();
  }
  // Same path as Venda but through rlCancelamento, with the summarised flag set as a fixed part of
  // the call.
  nfe::ReportLayout Cancelamento(const pcn::TNFe& nfe) {
    TZOViNFeDANFCeFortesFr relatorio(danfce, nfe, medida);
    relatorio.Resumido = true;
    return relatorio.rlCancelamento();
  }

  nfe::QtTextMeasure medida;
  TZOViNFeDANFCeFortes danfce;
};

// The reference receipt: the variants below start from this same document and these same options,
// so a band or text expected there is best read as a difference from what is checked here.
TEST_F(DanfceLayoutTest, SaleReceiptOfAnAuthorisedNFCeInTheCheckoutsLayout) {
  const nfe::ReportLayout layout = Venda(Autorizada());
  // The order matters beyond this check: the two rlbDetItem sit at positions 4 and 5, and later
  // tests reach them by index. In production rlbMsgContingencia is not printed and those positions
  // would shift, which is why the cases that use an index stay in homologation.
  EXPECT_EQ(NomesDasBandas(layout),
            (Bandas{"rlbDadosCliche", "rlbMsgDANFe", "rlbMsgContingencia", "rlbLegenda", "rlbDetItem", "rlbDetItem",
                    "rlbGap", "rlbTotal", "rlbPagamentoTitulo", "rlbPagamento", "rlbChaveDeAcesso", "rlbMensagemFiscal",
                    "rlbQRLateral", "rlbRodape"}));
  EXPECT_EQ(layout.width, 302);
  // The margin is configured in millimetres and laid out in pixels of 96 per inch: 0.6 mm x 96 /
  // 25.4 is about 2.27 px.
  EXPECT_NEAR(layout.marginLeft, 0.6 * 96 / 25.4, 1e-9);

  EXPECT_EQ(Corrido(layout, "rlbDadosCliche", "lRazaoSocial"), "CNPJ: 11.222.333/0001-81 MERCADO EXEMPLO LTDA");
  EXPECT_EQ(Corrido(layout, "rlbDadosCliche", "lEndereco"),
            "RUA DAS FLORES, 100 CENTRO - SAO PAULO - SP 01001-000 Fone: (11)3333-4444 I.E.: 110.042.490.114");
  EXPECT_EQ(Controle(layout, "rlbDadosCliche", "lNomeFantasia"), nullptr);
  EXPECT_EQ(Controle(layout, "rlbDadosCliche", "lEndereco")->align, nfe::Align::kCenter) << "no logo: centred";

  const nfe::ReportItem* titulo = Controle(layout, "rlbMsgDANFe", "lMsgDANFe");
  EXPECT_EQ(titulo->Text(), "DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA");
  EXPECT_EQ(titulo->font, nfe::Arial(5, true));
  EXPECT_EQ(TextoDe(layout, "rlbMsgContingencia", "lMsgContingencia"),
            "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO\nSEM VALOR FISCAL");
  // PaintReportPage paints the items of a band in list order, so the silver item has to be the
  // first one to lie beneath the message.
  EXPECT_EQ(layout.Find("rlbMsgContingencia")->items.front().color, nfe::kPrata);

  const nfe::ReportItem* legenda = Controle(layout, "rlbLegenda", "lLegendaItens");
  EXPECT_TRUE(legenda->Text().starts_with("#  ")) << legenda->Text();
  EXPECT_EQ(legenda->align, nfe::Align::kRight);
  EXPECT_LT(legenda->lineWidths[0], legenda->rect.width - 10);

  EXPECT_EQ(layout.bands[4].Find("mLinhaItem")->Text(),
            "001 3003 NOTA FISCAL EMITIDA EM AMBIENTE DE\nHOMOLOGACAO - SEM VALOR FISCAL");
  const nfe::ReportBand& pao = layout.bands[5];
  // Quotes, angle brackets, ampersand and apostrophe must reach the paper as plain characters,
  // with no escaping left over from the XML. The batch and expiry texts take lines of their own in
  // the same control.
  EXPECT_EQ(pao.Find("mLinhaItem")->Text(),
            "002 4004 PÃO FRANCÊS \"EXTRA\" <KG> & CIA d'Ávila\nLOTE 12\nVALIDADE 30 DIAS");
  EXPECT_EQ(pao.Find("mLinhaItem")->font, danfce.FonteLinhaItem);
  // "| Q|UN X V|" with its separators spread to blanks: the quantity line fills its memo
  // up to 10 px short of its width.
  const nfe::ReportItem& quantidade = *pao.Find("mLinhaTotalItem");
  const std::string linha = quantidade.Text();
  EXPECT_TRUE(linha.starts_with("   ") && linha.ends_with("   ")) << linha;
  EXPECT_NE(linha.find("1   "), std::string::npos) << linha;
  EXPECT_NE(linha.find("   UN X 8,50"), std::string::npos) << linha;
  EXPECT_LT(quantidade.lineWidths[0], quantidade.rect.width - 10);
  // The lower bound of the filling: with the check above it leaves a gap of less than two blanks
  // under the limit. The blank is measured with the same medida and font that laid out the line,
  // so the bound follows whatever font is installed.
  EXPECT_GT(quantidade.lineWidths[0], quantidade.rect.width - 10 - 2 * medida.Width(" ", danfce.FonteLinhaItem));
  EXPECT_EQ(pao.Find("lTotalItem")->Text(), "8,50");
  EXPECT_EQ(layout.Find("rlbGap")->height, 2);

  // Counts the item lines, not the units sold: the document has 3 units of one product and 1 of
  // another, and the receipt says 002, padded to three digits.
  EXPECT_EQ(TextoDe(layout, "rlbTotal", "lQtdTotalItens"), "002");
  EXPECT_EQ(TextoDe(layout, "rlbTotal", "lValorTotal"), "23,47");
  EXPECT_EQ(layout.Find("rlbTotal")->height, 24);
  // The trailing blank is part of the expected text; the comparison is exact, so trimming it in
  // the report would fail here.
  EXPECT_EQ(TextoDe(layout, "rlbPagamento", "lMeioPagamento"), "Cartão de Crédito Visa ");
  EXPECT_EQ(TextoDe(layout, "rlbPagamento", "lValorPagamento"), "23,47");

  EXPECT_EQ(TextoDe(layout, "rlbChaveDeAcesso", "lTitConsulteChave"), "Consulte pela Chave de Acesso em");
  EXPECT_EQ(Corrido(layout, "rlbChaveDeAcesso", "lURLConsulta"),
            "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
  const nfe::ReportItem* chave = Controle(layout, "rlbChaveDeAcesso", "lChaveDeAcesso");
  // The 44 digits are split in eleven groups of four. They repeat data checked elsewhere in this
  // test: 2603 for March 2026, the issuer's CNPJ 11222333000181, series 001 and number 000001234.
  EXPECT_EQ(chave->Text(), "3526 0311 2223 3300 0181 6500 1000 0012 3411 2345 6788");
  EXPECT_EQ(chave->color, imaging::kBlack);

  EXPECT_EQ(TextoDe(layout, "rlbQRLateral", "lConsumidor1"), "CONSUMIDOR CPF: 111.444.777-35");
  // In homologation the buyer's name and the first item are what the document says.
  EXPECT_EQ(Corrido(layout, "rlbQRLateral", "lNomeConsumidor1"),
            "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
  // No copy is named after the time, because this document carries a protocol number; the variants
  // without one end with the copy's name.
  EXPECT_EQ(TextoDe(layout, "rlbQRLateral", "lNumeroSerie1"), "NFC-e nº 000001234 \nSérie 001 \n10/03/2026 14:30:15");
  EXPECT_EQ(Corrido(layout, "rlbQRLateral", "lProtocolo1"), "Protocolo de Autorização: 135260000123456");
  EXPECT_EQ(Corrido(layout, "rlbQRLateral", "lDataAutorizacao1"), "Data de Autorização 10/03/2026 14:30:20");
  EXPECT_EQ(Corrido(layout, "rlbQRLateral", "lMensagemFiscal1"), "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO SEM VALOR FISCAL");
  EXPECT_EQ(Controle(layout, "rlbQRLateral", "lConsumidor1")->font, nfe::Arial(6, true));
  // Only the control is missing: the band rlbMensagemFiscal is still in the list of bands above,
  // and the cancelled variant finds its notice there.
  EXPECT_EQ(Controle(layout, "rlbMensagemFiscal", "lMensagemFiscal"), nullptr) << "lateral: message beside the QR";
  const nfe::ReportItem* qr = Controle(layout, "rlbQRLateral", "imgQRCodeLateral");
  // The box is wider than tall. PaintQrCode uses the shorter side and centres the code, so a box
  // of 144 x 120 gives a square of 120 px with 12 px free on either side.
  EXPECT_EQ(qr->rect.width, 144);
  EXPECT_EQ(qr->rect.height, 120);
  EXPECT_GE(layout.Find("rlbQRLateral")->height, 120);

  const nfe::ReportItem* sistema = Controle(layout, "rlbRodape", "lSistema");
  EXPECT_EQ(sistema->Text(), "PDV Loja Teste        ");
  EXPECT_EQ(sistema->font, nfe::Arial(6, true, true));
  EXPECT_EQ(sistema->align, nfe::Align::kRight);
  EXPECT_EQ(Controle(layout, "rlbRodape", "lTitLei12741"), nullptr) << "no taxes total";
  const nfe::ReportBand& rodape = *layout.Find("rlbRodape");
  // The band must end 38 px, about 10 mm, below the last control. The height is derived from that
  // control's position, so the check holds even if the texts above it take more lines.
  EXPECT_EQ(rodape.height, sistema->rect.y + sistema->rect.height + 38) << "final blank space";
}

// Runs a table of receipts, each one a small change to the reference document or options followed
// by checks of what that change affects. A new variant needs only a new entry, as the loop at the
// end prepares the rest.
TEST_F(DanfceLayoutTest, SaleReceiptVariants) {
  // One row of the table: preparar changes a fresh document and fresh options before the layout,
  // conferir inspects the result, and name identifies the row when a check fails. The parameter
  // danfce of preparar hides the fixture's member of the same name.
  struct Case {
    const char* name;
    std::function<void(pcn::TNFe&, TZOViNFeDANFCeFortes&)> preparar;
    std::function<void(const nfe::ReportLayout&)> conferir;
  };
  // Three changes work together: an empty buyer removes the identification, production removes the
  // homologation notices, and turning the lateral QR code off moves the buyer's texts from
  // rlbQRLateral to rlbConsumidor.
  const auto naoIdentificado = [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
    nfe.Dest = pcn::TDest();
    nfe.Ide.tpAmb = pcn::TpcnTipoAmbiente::taProducao;
    danfce.ImprimeQRCodeLateral = false;
  };
  const Case cases[] = {
      {"unidentified consumer, production, QR code below", naoIdentificado,
       [](const nfe::ReportLayout& layout) {
         // Production with normal emission leaves this band nothing to say: its two texts in these
         // tests are the homologation notice and the contingency notice.
         EXPECT_EQ(layout.Find("rlbMsgContingencia"), nullptr);
         EXPECT_EQ(layout.Find("rlbQRLateral"), nullptr);
         EXPECT_EQ(TextoDe(layout, "rlbConsumidor", "lConsumidor"), "CONSUMIDOR NÃO IDENTIFICADO");
         EXPECT_EQ(Controle(layout, "rlbConsumidor", "lNomeConsumidor"), nullptr);
         EXPECT_EQ(Controle(layout, "rlbConsumidor", "lEnderecoConsumidor"), nullptr);
         EXPECT_EQ(Corrido(layout, "rlbConsumidor", "lNumeroSerie"),
                   "NFC-e nº 000001234 Série 001 10/03/2026 14:30:15");
         EXPECT_EQ(TextoDe(layout, "rlbConsumidor", "lProtocolo"), "Protocolo de Autorização: 135260000123456");
         EXPECT_EQ(Controle(layout, "rlbMensagemFiscal", "lMensagemFiscal"), nullptr) << "xMsg empty in production";
         const nfe::ReportItem* qr = Controle(layout, "rlbQRCode", "imgQRCode");
         // The height sets the size of the code here: a box wider than 137 px still gives a square
         // of 137 px, centred across the roll.
         EXPECT_EQ(qr->rect.height, 137);
         EXPECT_GT(qr->rect.width, 137);
       }},
      {"contingency without protocol",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         // Production is needed to isolate the contingency text, because in homologation the same
         // band carries the homologation notice.
         nfe.Ide.tpAmb = pcn::TpcnTipoAmbiente::taProducao;
         nfe.Ide.tpEmis = pcn::TpcnTipoEmissao::teOffLine;
         nfe.procNFe = pcn::TProcNFe();
         danfce.ImprimeQRCodeLateral = false;
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_EQ(TextoDe(layout, "rlbMsgContingencia", "lMsgContingencia"),
                   "EMITIDA EM CONTINGÊNCIA\nPendente de Autorização");
         EXPECT_EQ(TextoDe(layout, "rlbConsumidor", "lContingencia"),
                   "EMITIDA EM CONTINGÊNCIA\nPendente de Autorização");
         // With no protocol the copy is named after the time, and it is the company's copy unless
         // ViaConsumidor is set.
         EXPECT_TRUE(Corrido(layout, "rlbConsumidor", "lNumeroSerie").ends_with("14:30:15 Via Empresa"));
         EXPECT_EQ(Controle(layout, "rlbConsumidor", "lProtocolo"), nullptr);
         EXPECT_EQ(Controle(layout, "rlbConsumidor", "lDataAutorizacao"), nullptr);
         // Contingency keeps the access key in black although the document has no protocol. The
         // same empty procNFe under normal emission gives the red notice checked two cases below.
         EXPECT_EQ(Controle(layout, "rlbChaveDeAcesso", "lChaveDeAcesso")->color, imaging::kBlack);
       }},
      {"consumer copy in the lateral layout",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         // Clearing just the protocol number is enough to bring the copy's name into the text and
         // to drop the protocol control; the rest of procNFe stays as it was.
         nfe.procNFe.nProt.clear();
         danfce.ViaConsumidor = true;
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_EQ(TextoDe(layout, "rlbQRLateral", "lNumeroSerie1"),
                   "NFC-e nº 000001234 \nSérie 001 \n10/03/2026 14:30:15\n Via Consumidor");
         EXPECT_EQ(Controle(layout, "rlbQRLateral", "lProtocolo1"), nullptr);
       }},
      {"normal emission never sent", [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes&) { nfe.procNFe = pcn::TProcNFe(); },
       [](const nfe::ReportLayout& layout) {
         // The notice takes the place of the key in the same control, and its colour changes with
         // it, so both have to be checked.
         const nfe::ReportItem* chave = Controle(layout, "rlbChaveDeAcesso", "lChaveDeAcesso");
         EXPECT_EQ(chave->Text(), "NFC-E NÃO ENVIADA PARA SEFAZ");
         EXPECT_EQ(chave->color, nfe::kVermelho);
       }},
      {"CNPJ buyer with name and address",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         nfe.Ide.tpAmb = pcn::TpcnTipoAmbiente::taProducao;
         // The blanks around the number are deliberate: they must be dropped before the 14 digits
         // are recognised as a CNPJ and formatted as 11.222.333/0001-81.
         nfe.Dest.CNPJCPF = " 11222333000181 ";
         nfe.Dest.xNome = "COMPRADORA LTDA";
         nfe.Dest.EnderDest.xLgr = "RUA B";
         nfe.Dest.EnderDest.nro = "10";
         nfe.Dest.EnderDest.xBairro = "CENTRO";
         nfe.Dest.EnderDest.xMun = "CAMPINAS";
         danfce.ImprimeQRCodeLateral = false;
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_EQ(TextoDe(layout, "rlbConsumidor", "lConsumidor"), "CONSUMIDOR CNPJ: 11.222.333/0001-81");
         EXPECT_EQ(TextoDe(layout, "rlbConsumidor", "lNomeConsumidor"), "COMPRADORA LTDA");
         EXPECT_EQ(TextoDe(layout, "rlbConsumidor", "lEnderecoConsumidor"), "RUA B 10  CENTRO CAMPINAS");
       }},
      {"a foreign id wins over the CPF",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes&) { nfe.Dest.idEstrangeiro = "AB123"; },
       [](const nfe::ReportLayout& layout) {
         // The buyer's CPF is still in the document, since this case only adds the foreign id; the
         // receipt must choose one of the two and print the id.
         EXPECT_EQ(Corrido(layout, "rlbQRLateral", "lConsumidor1"), "CONSUMIDOR Id. Estrangeiro: AB123");
       }},
      {"discount and freight of an item, the net value once",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes&) {
         // The item and the totals are changed by hand and have to agree: 23.47 - 1.00 + 2.00 =
         // 24.47 to pay.
         nfe.Det[0].Prod.vDesc = Currency::Parse("1");
         nfe.Det[0].Prod.vFrete = Currency::Parse("2");
         nfe.Total.ICMSTot.vDesc = Currency::Parse("1");
         nfe.Total.ICMSTot.vFrete = Currency::Parse("2");
         nfe.Total.ICMSTot.vNF = Currency::Parse("24.47");
       },
       [](const nfe::ReportLayout& layout) {
         // The adjustments follow their own item: the first item stays at 4, its discount and
         // freight take 5 and 6, and the second item moves down.
         EXPECT_EQ(NomesDasBandas(layout)[5], "rlbDescItem");
         EXPECT_EQ(NomesDasBandas(layout)[6], "rlbFreteItem");
         const nfe::ReportBand& desconto = layout.bands[5];
         EXPECT_EQ(desconto.Find("lValor")->Text(), "-1,00");
         // With several adjustments the net value goes on the last band only. The discount band is
         // therefore one line of 12 px and the freight band, which carries the net value, is two
         // lines, 24 px.
         EXPECT_EQ(desconto.Find("lValorLiquido"), nullptr);
         EXPECT_EQ(desconto.height, 12);
         const nfe::ReportBand& frete = layout.bands[6];
         EXPECT_EQ(frete.Find("lTitulo")->Text(), "Frete");
         EXPECT_EQ(frete.Find("lValor")->Text(), "+2,00");
         // Every adjustment of the item is in the net value, not just the one of this band: 14,97
         // - 1,00 + 2,00 = 15,97.
         EXPECT_EQ(frete.Find("lValorLiquido")->Text(), "15,97");
         EXPECT_EQ(frete.Find("lTitulo")->font, nfe::Arial(7)) << "the freight band keeps the report's font";
         EXPECT_EQ(frete.height, 24);
         EXPECT_NEAR(frete.Find("lTitulo")->rect.x, 5 * 96 / 25.4, 1e-9) << "2 mm margin and 3 mm indent";
         EXPECT_EQ(TextoDe(layout, "rlbTotalDesconto", "lValor"), "-1,00");
         EXPECT_EQ(TextoDe(layout, "rlbTotalFrete", "lValor"), "+2,00");
         // The amount to pay gets a band of its own because there are adjustments; without them
         // the total already says it, as the case with no adjustments checks.
         EXPECT_EQ(TextoDe(layout, "rlbTotalAPagar", "lTitulo"), "VALOR A PAGAR R$");
         EXPECT_EQ(TextoDe(layout, "rlbTotalAPagar", "lValor"), "24,47");
       }},
      {"surcharge of an item",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes&) {
         // Insurance and other expenses are printed as one surcharge: 0.25 + 0.75 = 1.00, which
         // takes the item from 8,50 to 9,50.
         nfe.Det[1].Prod.vSeg = Currency::Parse("0.25");
         nfe.Det[1].Prod.vOutro = Currency::Parse("0.75");
       },
       [](const nfe::ReportLayout& layout) {
         // The second item is at 5 and the first has no adjustments, so the surcharge comes right
         // after it at 6.
         const nfe::ReportBand& outro = layout.bands[6];
         EXPECT_EQ(outro.name, "rlbOutroItem");
         EXPECT_EQ(outro.Find("lTitulo")->Text(), "Acréscimo");
         EXPECT_EQ(outro.Find("lValor")->Text(), "+1,00");
         EXPECT_EQ(outro.Find("lValorLiquido")->Text(), "9,50");
       }},
      {"adjustments of items not printed",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         // The discount is there so that the band would print; only the option keeps it out.
         nfe.Det[0].Prod.vDesc = Currency::Parse("1");
         danfce.ImprimeDescAcrescItem = false;
       },
       [](const nfe::ReportLayout& layout) { EXPECT_EQ(layout.Find("rlbDescItem"), nullptr); }},
      {"no adjustments, no amount to pay", [](pcn::TNFe&, TZOViNFeDANFCeFortes&) {},
       [](const nfe::ReportLayout& layout) {
         for (const char* banda :
              {"rlbTotalDesconto", "rlbTotalFrete", "rlbTotalAcrescimo", "rlbTotalAPagar", "rlbTroco"})
           EXPECT_EQ(layout.Find(banda), nullptr) << banda;
       }},
      {"change from the component when the document has none",
       [](pcn::TNFe&, TZOViNFeDANFCeFortes& danfce) { danfce.vTroco = Currency::Parse("5"); },
       [](const nfe::ReportLayout& layout) {
         // The document's own change is zero here, so the value set in the component is used.
         EXPECT_EQ(TextoDe(layout, "rlbTroco", "lTitTroco"), "Troco R$");
         EXPECT_EQ(TextoDe(layout, "rlbTroco", "lTroco"), "5,00");
       }},
      {"the document's change first",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         // Both sources have a value, and the document's must win. Its size also exercises the
         // format: 1234.5 prints with a thousands dot and two decimals, 1.234,50.
         nfe.pag.vTroco = Currency::Parse("1234.5");
         danfce.vTroco = Currency::Parse("5");
       },
       [](const nfe::ReportLayout& layout) { EXPECT_EQ(TextoDe(layout, "rlbTroco", "lTroco"), "1.234,50"); }},
      {"separate taxes all zero fall back to the total",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         // The federal, state and municipal values are left at zero, so there is nothing to
         // separate and the receipt falls back to the document's total of taxes.
         danfce.ImprimeTributos = TpcnTributos::trbSeparadamente;
         nfe.Total.ICMSTot.vTotTrib = Currency::Parse("2.1");
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_EQ(Corrido(layout, "rlbRodape", "lTitLei12741"),
                   "Tributos Totais Incidentes(Lei Federal 12.741/12): R$ 2,10");
       }},
      {"separate taxes",
       [](pcn::TNFe&, TZOViNFeDANFCeFortes& danfce) {
         // The total is the sum of the parts, 1,50 + 2,00 = 3,50, and does not need a total in the
         // document. Once one part has a value, a part that is zero is printed too.
         danfce.ImprimeTributos = TpcnTributos::trbSeparadamente;
         danfce.vTribFed = Currency::Parse("1.5");
         danfce.vTribEst = Currency::Parse("2");
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_EQ(Corrido(layout, "rlbRodape", "lTitLei12741"),
                   "Tributos Incidentes Lei Federal 12.741/12 - Total R$ 3,50 Federal R$ 1,50 Estadual R$ 2,00 "
                   "Municipal R$ 0,00");
       }},
      {"taxes not printed",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         // A total of taxes is present on purpose, to show that the option alone suppresses the
         // line.
         danfce.ImprimeTributos = TpcnTributos::trbNenhum;
         nfe.Total.ICMSTot.vTotTrib = Currency::Parse("2.1");
       },
       [](const nfe::ReportLayout& layout) { EXPECT_EQ(Controle(layout, "rlbRodape", "lTitLei12741"), nullptr); }},
      {"observations, one line per semicolon",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes&) {
         // The named observation comes first, as field, colon and text, and the free text follows
         // it. The semicolon inside the first becomes a line break: "01;Operador 7" gives two
         // lines.
         pcn::TobsItem& obs = nfe.InfAdic.obsCont.New();
         obs.xCampo = "Caixa";
         obs.xTexto = "01;Operador 7";
         nfe.InfAdic.infCpl = "Volte sempre";
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_EQ(TextoDe(layout, "rlbRodape", "lObservacoes"), "Caixa: 01\nOperador 7\nVolte sempre");
       }},
      {"cancelled", [](pcn::TNFe&, TZOViNFeDANFCeFortes& danfce) { danfce.Cancelada = true; },
       [](const nfe::ReportLayout& layout) {
         // The notice appears in this band even in the lateral layout, where the tax message
         // itself has moved beside the QR code.
         EXPECT_EQ(TextoDe(layout, "rlbMensagemFiscal", "lCancelada"), "NFC-e CANCELADA");
       }},
      {"trade name and the default producer line",
       [](pcn::TNFe&, TZOViNFeDANFCeFortes& danfce) {
         // Two independent changes share this case: the trade name is off in the checkout's
         // options, and an empty Sistema makes the footer use its default text.
         danfce.ImprimeNomeFantasia = true;
         danfce.Sistema.clear();
       },
       [](const nfe::ReportLayout& layout) {
         const nfe::ReportItem* fantasia = Controle(layout, "rlbDadosCliche", "lNomeFantasia");
         EXPECT_EQ(fantasia->Text(), "PADARIA SÃO JOÃO & FILHOS");
         EXPECT_EQ(fantasia->font, nfe::Arial(9, true));
         EXPECT_EQ(TextoDe(layout, "rlbRodape", "lSistema"), "Projeto ZOVi  ");
       }},
      {"items on one line", [](pcn::TNFe&, TZOViNFeDANFCeFortes& danfce) { danfce.SetImprimeEmUmaLinha(true); },
       [](const nfe::ReportLayout& layout) {
         // In this mode quantity, unit, price and total join the description in mLinhaItem, so the
         // two controls that held them must not be created.
         const nfe::ReportBand& leite = layout.bands[4];
         EXPECT_EQ(leite.Find("mLinhaTotalItem"), nullptr);
         EXPECT_EQ(leite.Find("lTotalItem"), nullptr);
         const nfe::ReportItem& linha = *leite.Find("mLinhaItem");
         // An assertion and not an expectation, because the checks below read the first line and
         // its width.
         ASSERT_EQ(linha.lines.size(), 1u);
         EXPECT_TRUE(linha.Text().starts_with("001 3003 NOTA FISCAL EMITIDA")) << linha.Text();
         EXPECT_TRUE(linha.Text().ends_with(" 3 UN X 4,99 14,97")) << linha.Text();
         // The description gives way so that the amounts stay whole at the end of the line; the
         // lower bound makes sure it is not cut much more than needed.
         EXPECT_GE(linha.lineWidths[0], linha.rect.width - 40);
       }},
      {"a weighed item and a discounted unit value print the decimals they have, so each line multiplies out",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes& danfce) {
         // Each line has to agree with its printed factors: 0,347 x 37,77 = 13,106 gives 13,11,
         // while a quantity rounded to 0,35 would give 13,22. Likewise 2,50 x 30,159 = 75,3975
         // gives 75,40. Fractions print at least two decimals, so 2.5 becomes 2,50.
         danfce.SetImprimeEmUmaLinha(true);
         pcn::TProd& leite = nfe.Det[0].Prod;
         leite.qCom = Currency::Parse("0.347");
         leite.uCom = "KG";
         leite.vUnCom = 37.77;
         leite.vProd = Currency::Parse("13.11");
         pcn::TProd& pao = nfe.Det[1].Prod;
         pao.qCom = Currency::Parse("2.5");
         pao.vUnCom = 30.159;
         pao.vProd = Currency::Parse("75.4");
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_TRUE(layout.bands[4].Find("mLinhaItem")->Text().ends_with(" 0,347 KG X 37,77 13,11"))
             << layout.bands[4].Find("mLinhaItem")->Text();
         EXPECT_TRUE(layout.bands[5].Find("mLinhaItem")->Text().ends_with(" 2,50 UN X 30,159 75,40"))
             << layout.bands[5].Find("mLinhaItem")->Text();
       }},
      {"emitted on a UTC clock, authorised on SEFAZ's: both on the document's clock",
       [](pcn::TNFe& nfe, TZOViNFeDANFCeFortes&) {
         // The two times are four seconds apart once the offsets count: 18:16:09 at -03:00 is
         // 21:16:09 at +00:00. Printed without conversion, the authorisation would seem to come
         // almost three hours before the emission.
         nfe.Ide.dEmi = util::DateTime::Encode(2026, 3, 10, 21, 16, 5);
         nfe.Ide.fusoEmi = "+00:00";
         nfe.procNFe.dhRecbto = util::DateTime::Encode(2026, 3, 10, 18, 16, 9);
         nfe.procNFe.fusoRecbto = "-03:00";
       },
       [](const nfe::ReportLayout& layout) {
         EXPECT_EQ(TextoDe(layout, "rlbQRLateral", "lNumeroSerie1"),
                   "NFC-e nº 000001234 \nSérie 001 \n10/03/2026 21:16:05");
         EXPECT_EQ(Corrido(layout, "rlbQRLateral", "lDataAutorizacao1"), "Data de Autorização 10/03/2026 21:16:09");
       }},
      {"items on two lines", [](pcn::TNFe&, TZOViNFeDANFCeFortes& danfce) { danfce.SetImprimeEmDuasLinhas(true); },
       [](const nfe::ReportLayout& layout) {
         // The same item takes three lines in the reference receipt; here its description is held
         // to one, and the amounts keep their own controls on the second.
         const nfe::ReportBand& pao = layout.bands[5];
         EXPECT_EQ(pao.Find("mLinhaItem")->lines.size(), 1u);
         EXPECT_TRUE(pao.Find("mLinhaItem")->Text().starts_with("002 4004 PÃO FRANCÊS"))
             << pao.Find("mLinhaItem")->Text();
         EXPECT_EQ(pao.Find("lTotalItem")->Text(), "8,50");
       }},
      {"a roll too narrow for the description",
       [](pcn::TNFe&, TZOViNFeDANFCeFortes& danfce) {
         // On such a narrow roll the amounts leave no room for the description. The expected
         // result is a control with no lines at all, for which PaintText draws nothing, and not an
         // error.
         danfce.SetImprimeEmUmaLinha(true);
         danfce.LarguraBobina = 50;
       },
       [](const nfe::ReportLayout& layout) { EXPECT_EQ(layout.bands[4].Find("mLinhaItem")->lines.size(), 0u); }},
  };
  // Document and options are built anew for each case, so no change leaks into the next one; only
  // the text measure is shared. The fixture's own danfce plays no part here, and the trace adds
  // the case's name to any failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pcn::TNFe nfe = Autorizada();
    TZOViNFeDANFCeFortes opcoes;
    nfe_test::ConfigurarComoCheckout(opcoes);
    c.preparar(nfe, opcoes);
    TZOViNFeDANFCeFortesFr relatorio(opcoes, nfe, medida);
    c.conferir(relatorio.rlVenda());
  }
}

// The item discount is set both in the item and in the totals, so the test can tell them apart:
// its band among the items must go, while the discount among the totals must stay.
TEST_F(DanfceLayoutTest, SummarisedReceiptLeavesOutTheItemBlockOnly) {
  pcn::TNFe nfe = Autorizada();
  nfe.Det[0].Prod.vDesc = Currency::Parse("1");
  nfe.Total.ICMSTot.vDesc = Currency::Parse("1");
  const nfe::ReportLayout layout = Venda(nfe, true);
  for (const char* banda : {"rlbLegenda", "rlbDetItem", "rlbDescItem", "rlbGap"})
    EXPECT_EQ(layout.Find(banda), nullptr) << banda;
  for (const char* banda : {"rlbTotal", "rlbTotalDesconto", "rlbPagamento", "rlbChaveDeAcesso", "rlbRodape"})
    EXPECT_NE(layout.Find(banda), nullptr) << banda;
}

// Goes through three settings of the logo on the same options: beside the texts, above them, and a
// value that is no image. Each call to Venda lays the receipt out again with the current setting.
TEST_F(DanfceLayoutTest, LogoSitsBesideOrAboveTheIssuerTexts) {
  testsupport::TempDir pasta;
  QImage imagem(100, 40, QImage::Format_RGB32);
  imagem.fill(Qt::blue);
  // Stops the test if the picture cannot be written; otherwise the failure would show up later as
  // a missing logo.
  ASSERT_TRUE(imagem.save(QString::fromStdString(pasta.File("logo.png"))));
  danfce.Logo = pasta.File("logo.png");

  const nfe::ReportLayout lateral = Venda(Autorizada());
  const nfe::ReportItem* logo = Controle(lateral, "rlbDadosCliche", "imgLogo");
  ASSERT_NE(logo, nullptr);
  // The control takes the configured 50 x 50, not the size of the picture, which is 100 x 40.
  EXPECT_EQ(logo->rect.width, 50);
  EXPECT_EQ(logo->rect.height, 50);
  const nfe::ReportItem* endereco = Controle(lateral, "rlbDadosCliche", "lEndereco");
  EXPECT_EQ(endereco->align, nfe::Align::kLeft);
  // The texts start exactly where the logo's box ends, with no gap between them.
  EXPECT_EQ(endereco->rect.x, logo->rect.x + 50);
  EXPECT_GE(lateral.Find("rlbDadosCliche")->height, 50);

  danfce.ImprimeLogoLateral = false;
  const nfe::ReportLayout acima = Venda(Autorizada());
  // Both pointers are looked up again, since the previous ones describe the lateral layout.
  logo = Controle(acima, "rlbDadosCliche", "imgLogo");
  endereco = Controle(acima, "rlbDadosCliche", "lEndereco");
  EXPECT_EQ(endereco->align, nfe::Align::kCenter);
  EXPECT_GE(Controle(acima, "rlbDadosCliche", "lRazaoSocial")->rect.y, logo->rect.y + logo->rect.height);

  // A value that is neither a file nor a picture must leave the receipt without the logo instead
  // of stopping the print.
  danfce.Logo = "não é um logo";
  EXPECT_EQ(Controle(Venda(Autorizada()), "rlbDadosCliche", "imgLogo"), nullptr);
}

// Checks the cancellation receipt twice with the same document and options, first authorised and
// cancelled in homologation, then changed to a document never sent. It has its own bands and
// wording, so texts of the sale receipt cannot be assumed here.
TEST_F(DanfceLayoutTest, CancellationReceipt) {
  pcn::TNFe nfe = Autorizada();
  nfe.Emit.IM = "12345";
  nfe.Dest.xNome = "FULANO";
  nfe.InfAdic.infCpl = "Pedido 7;Mesa 2";
  nfe.procNFe.xMsg = "Mensagem da SEFAZ";
  danfce.Cancelada = true;
  const nfe::ReportLayout layout = Cancelamento(nfe);
  EXPECT_EQ(NomesDasBandas(layout), (Bandas{"RLBand11", "RLBand10", "rlbMensagemContribuinteCanc", "rlbConsumidorCanc",
                                            "rlbMensagemFiscalCanc", "rlbRodapeCanc"}));
  EXPECT_EQ(TextoDe(layout, "RLBand11", "lNomeFantasiaCanc"), "PADARIA SÃO JOÃO & FILHOS");
  EXPECT_EQ(Controle(layout, "RLBand11", "lNomeFantasiaCanc")->font, nfe::Arial(11, true));
  // This header prints the CNPJ as bare digits, unlike the sale receipt, while the state
  // registration is formatted in both.
  EXPECT_EQ(TextoDe(layout, "RLBand11", "lEmitCNPJ_IE_IM_Camc"), "CNPJ:11222333000181 IE:110.042.490.114 IM:12345");
  EXPECT_EQ(TextoDe(layout, "RLBand10", "lTituloCanc"), "DANFE NFC-e - Documento Auxiliar");
  EXPECT_EQ(layout.Find("RLBand10")->items.back().Text(), "DOCUMENTO CANCELADO");
  EXPECT_EQ(TextoDe(layout, "rlbMensagemContribuinteCanc", "lObservacoesCanc"), "Pedido 7\nMesa 2");
  EXPECT_EQ(TextoDe(layout, "rlbConsumidorCanc", "lCPF_CNPJ_ID_Canc"), "CONSUMIDOR CPF: 111.444.777-35 FULANO");
  // One line joined by a dash, where the sale receipt breaks the same notice in two.
  EXPECT_EQ(TextoDe(layout, "rlbMensagemFiscalCanc", "lMensagemFiscalCanc"),
            "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  EXPECT_EQ(TextoDe(layout, "rlbMensagemFiscalCanc", "lNumeroSerieCanc"), "Número 000001234 - Série 001");
  // The copy is named here even though the document has a protocol, and the establishment's copy
  // has another wording than the "Via Empresa" of the sale receipt.
  EXPECT_EQ(TextoDe(layout, "rlbMensagemFiscalCanc", "lEmissaoViaCanc"),
            "Emissão 10/03/2026 14:30:15 - Via Estabelecimento");
  EXPECT_EQ(Corrido(layout, "rlbMensagemFiscalCanc", "lTitConsulteChaveCanc"),
            "Consulte pela Chave de Acesso em https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
  EXPECT_EQ(TextoDe(layout, "rlbMensagemFiscalCanc", "lChaveDeAcessoCanc"),
            "3526 0311 2223 3300 0181 6500 1000 0012 3411 2345 6788");
  EXPECT_EQ(TextoDe(layout, "rlbMensagemFiscalCanc", "lCanceladaCanc"), "NFC-e CANCELADA");
  EXPECT_EQ(TextoDe(layout, "rlbMensagemFiscalCanc", "rllFisco"), "Mensagem da SEFAZ");
  EXPECT_EQ(TextoDe(layout, "rlbRodapeCanc", "lProtocoloCanc"),
            "Protocolo de Autorização: 135260000123456 10/03/2026 14:30:20");
  const nfe::ReportItem* qr = Controle(layout, "rlbRodapeCanc", "imgQRCodeCanc");
  // The height is the shorter side, so the code is a square of 137 px with 59.5 px free on either
  // side.
  EXPECT_EQ(qr->rect.width, 256);
  EXPECT_EQ(qr->rect.height, 137);
  EXPECT_EQ(layout.Find("rlbConsumidorCanc")->items.front().kind, nfe::ItemKind::kLine)
      << "summary bands open with a line";

  // A foreign buyer, never sent, in contingency.
  nfe.Dest.idEstrangeiro = "X9";
  // The changes pile up on the document already used above, so what is not touched, such as the
  // buyer's name FULANO, is still expected in the second layout.
  nfe.Ide.tpAmb = pcn::TpcnTipoAmbiente::taProducao;
  nfe.Ide.tpEmis = pcn::TpcnTipoEmissao::teOffLine;
  nfe.procNFe = pcn::TProcNFe();
  nfe.InfAdic.infCpl.clear();
  danfce.Cancelada = false;
  danfce.ViaConsumidor = true;
  const nfe::ReportLayout outra = Cancelamento(nfe);
  // With the additional text cleared the whole band goes, not just its control.
  EXPECT_EQ(outra.Find("rlbMensagemContribuinteCanc"), nullptr);
  EXPECT_EQ(TextoDe(outra, "rlbConsumidorCanc", "lCPF_CNPJ_ID_Canc"), "CONSUMIDOR ID Estrangeiro: X9 FULANO");
  EXPECT_EQ(TextoDe(outra, "rlbMensagemFiscalCanc", "lMensagemFiscalCanc"), "EMITIDA EM CONTINGÊNCIA");
  EXPECT_TRUE(TextoDe(outra, "rlbMensagemFiscalCanc", "lEmissaoViaCanc").ends_with("Via Consumidor"));
  const nfe::ReportItem* chave = Controle(outra, "rlbMensagemFiscalCanc", "lChaveDeAcessoCanc");
  // This differs from the sale receipt, which keeps the key in contingency: here an empty procNFe
  // alone brings the red notice.
  EXPECT_EQ(chave->Text(), "NFC-E NÃO ENVIADA PARA SEFAZ") << "whatever the emission type";
  EXPECT_EQ(chave->color, nfe::kVermelho);
  EXPECT_EQ(TextoDe(outra, "rlbMensagemFiscalCanc", "lCanceladaCanc"), "");
}

}  // namespace
