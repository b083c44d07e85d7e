// The NFC-e of a sale built from the demo shop's rows, without sending it: the header,
// issuer and recipient, the payments with their card data, the items with their CFOP,
// ICMS situation, benefit code, tax burden, discount shares and PIS/COFINS, and the
// failures that stop the building.
#include "app/core/nfce/nfce_document.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/core/nfce/nfce_items.h"
#include "app/core/sale/sale_items.h"
#include "app/core/tests/sale_screen_fixture.h"
#include "nfe/model/nfe_writer.h"
#include "testsupport/pinned_time_zone.h"
#include "testsupport/thrown_message.h"

namespace {

using util::Currency;

// Parsing from text keeps amounts exact, so expectations compare to the cent: "24.99" is that very
// value, not the nearest double.
Currency Money(const char* text) { return Currency::Parse(text); }

// Each test starts with an open sale on the demo shop's rows. Item adds rows to it, Sale or Cash
// turns it into what F2 would hand over, and Build or Failure runs the generation on that. The
// order matters, because the total is summed from the rows stored at the moment Sale is called.
class NfceDocumentTest : public SaleScreenFixture {
 protected:
  // The clock is fixed before the sale is opened, so the sale and the document share one moment,
  // 2026-01-31 10:30, which the emission tests expect to the minute.
  NfceDocumentTest() {
    util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2026, 1, 31, 10, 30)));
    screen.iniciar_venda();
  }
  // The clock is set for the whole process, so leaving it fixed would freeze the time of the tests
  // that run afterwards.
  ~NfceDocumentTest() override { util::SetClock(nullptr); }

  // An item of the "DIVERSOS" product (900) at `price`, or of `proId`.
  void Item(const char* price, double quantity, int proId = 900) {
    // The row goes straight into the open sale in the database. Rows are written to the document
    // in the order of these calls, and a negative quantity stands for a returned item.
    InserirItem(connection, {screen.venda.cupId, screen.venda.cupPedido, proId, Money(price), quantity});
  }

  // The sale as F2 leaves it: discount, total after it, change and what was given.
  app::NfceSale Sale(std::vector<app::NfcePayment> pagamentos, const char* desconto = "0", const char* troco = "0",
                     std::string documento = {}) {
    app::NfceSale venda{screen.venda, std::move(documento), std::move(pagamentos)};
    venda.venda.totDesconto = Money(desconto);
    // The total comes from the stored rows, less the discount, so items must be inserted first. An
    // item added after this call would leave the payments and the total of the sale out of step
    // with the document.
    venda.venda.totCupom = SomarTotalItens(CarregarItensVenda(connection, screen.venda.cupId), Money(desconto));
    venda.venda.totTroco = Money(troco);
    return venda;
  }
  // The sale paid exactly in cash.
  app::NfceSale Cash(const char* desconto = "0") {
    // Built first without payments, because the amount to pay is known once Sale has summed the
    // rows and taken off the discount. With items of 30 and 70 and a discount of 10, the cash is
    // 90.
    app::NfceSale venda = Sale({}, desconto);
    venda.pagamentos = {{"DINHEIRO", venda.venda.totCupom}};
    return venda;
  }

  // Into a document of layout 4.00, as the component's list gives it.
  pcn::TNFe Build(const app::NfceSale& venda, const pcn::TTimeZoneConf& fuso = {}) {
    pcn::TNFe nfe;
    nfe.infNFe.SetVersao(4.00);
    db::Transaction leitura(connection);
    // The 57 becomes the document's nNF, and the fixed clock its dEmi. The zone travels with the
    // call and defaults to the machine's own.
    app::gerar_NFCe(leitura, venda, {1, 57, pcn::TpcnTipoAmbiente::taHomologacao, util::Now(), fuso}, nfe);
    return nfe;
  }
  std::string Failure(const app::NfceSale& venda) {
    // A build that succeeds yields "(nenhum erro)", so a missing failure shows up as a plain
    // mismatch of messages instead of passing unnoticed.
    return testsupport::ThrownMessage<std::runtime_error>([&] { Build(venda); }, "(nenhum erro)");
  }
  // The writer works on the caller's document, hence the non-const reference. Tests search the
  // resulting text for fragments to check what reaches the XML, including groups that must be
  // absent.
  static std::string Xml(pcn::TNFe& nfe) {
    pcn::TNFeW writer(nfe);
    writer.GerarXml();
    return writer.Gerador.ArquivoFormatoXML;
  }
  // There is no WHERE and no transaction around it, so the change stays for the following builds
  // of the same test. A table of cases has to restate each column that an earlier case altered and
  // a later one depends on.
  void Company(const std::string& assignments) { connection.Execute("UPDATE configuracao_empresa SET " + assignments); }
};

TEST_F(NfceDocumentTest, HeaderIssuerAndTheRecipientOnlyWithADocument) {
  Item("10", 2);
  pcn::TNFe nfe = Build(Cash());
  // The document's numeric code is taken from the sale's order number, while nNF below is the
  // number given to the generation.
  EXPECT_EQ(nfe.Ide.cNF, screen.venda.cupPedido);
  EXPECT_EQ(nfe.Ide.natOp, "VENDA DE MERCADORIA");
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_EQ(nfe.Ide.nNF, 57);
  EXPECT_EQ(nfe.Ide.dEmi, util::DateTime::Encode(2026, 1, 31, 10, 30));
  // State and city codes agree: 3550308 begins with the 35 of São Paulo.
  EXPECT_EQ(nfe.Ide.cUF, 35);
  EXPECT_EQ(nfe.Ide.cMunFG, 3550308);
  EXPECT_EQ(nfe.Ide.verProc, "1.0.0");
  EXPECT_EQ(nfe.Ide.tpImp, pcn::TpcnTipoImpressao::tiNFCe);
  EXPECT_EQ(nfe.Ide.indFinal, pcn::TpcnConsumidorFinal::cfConsumidorFinal);
  EXPECT_EQ(nfe.Emit.CNPJCPF, "11222333000181");
  EXPECT_EQ(nfe.Emit.CRT, pcn::TpcnCRT::crtSimplesNacional);
  // The CEP is held as a number, so a leading zero is not kept and the value has seven digits.
  // This is also why a CEP with a hyphen stops the document in a later test.
  EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(nfe.Emit.EnderEmit.nro, "120");
  EXPECT_EQ(nfe.Emit.EnderEmit.cMun, 3550308);
  EXPECT_FALSE(nfe.infRespTec.CNPJ.empty());
  EXPECT_EQ(nfe.InfAdic.infCpl, " - Obrigado pela preferência!");
  EXPECT_EQ(nfe.Transp.modFrete, pcn::TpcnModalidadeFrete::mfSemFrete);
  EXPECT_TRUE(nfe.Dest.CNPJCPF.empty());
  EXPECT_EQ(Xml(nfe).find("<dest>"), std::string::npos);

  // The same sale with a document of 11 digits gets the recipient group, written as CPF and marked
  // as not a taxpayer; without one the group is left out of the XML altogether.
  app::NfceSale comCpf = Cash();
  comCpf.documento = "52998224725";
  pcn::TNFe comprador = Build(comCpf);
  EXPECT_EQ(comprador.Dest.indIEDest, pcn::TpcnindIEDest::inNaoContribuinte);
  EXPECT_NE(Xml(comprador).find("<dest><CPF>52998224725</CPF>"), std::string::npos);
}

// On a machine whose clock is UTC (10:30), a shop set to its state's zone (SP, -03:00)
// emits at 07:30-03:00, the same moment; on the machine's own zone, at 10:30+00:00.
TEST_F(NfceDocumentTest, TheEmissionIsTheMomentOnTheClockOfTheZoneItIsWrittenWith) {
  // Pinned before the build, since the default zone setting follows the machine. Otherwise the
  // offset expected in the second case would depend on where the test runs.
  testsupport::PinnedTimeZone utc("UTC");
  Item("10", 2);
  pcn::TTimeZoneConf estado;
  estado.SetModoDeteccao(pcn::TTimeZoneModoDeteccao::tzPCN);
  const struct {
    const char* name;
    pcn::TTimeZoneConf fuso;
    const char* dhEmi;
  } cases[] = {{"the state's zone", estado, "<dhEmi>2026-01-31T07:30:00-03:00</dhEmi>"},
               {"the machine's zone", pcn::TTimeZoneConf(), "<dhEmi>2026-01-31T10:30:00+00:00</dhEmi>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pcn::TNFe nfe = Build(Cash(), c.fuso);
    EXPECT_EQ(nfe.Ide.dSaiEnt, nfe.Ide.dEmi);
    // The writer takes the zone from this process-wide setting, not from the document, so it must
    // match the zone used in Build; otherwise the hour and the offset could disagree.
    pcn::ConfiguracaoFusoHorario().Assign(c.fuso);  // as the component sets it for the writer
    const std::string xml = Xml(nfe);
    // Put back right after the writing and before the check, so that neither the next case nor
    // another test writes with this case's zone.
    pcn::ConfiguracaoFusoHorario().Assign(pcn::TTimeZoneConf());
    EXPECT_NE(xml.find(c.dhEmi), std::string::npos) << xml.substr(0, 600);
  }
}

TEST_F(NfceDocumentTest, PaymentsAreWhatTheBuyerGaveWithEachMethod) {
  // A card whose brand code matches no known brand. It must still get the card group, with the
  // brand as not informed and the CNPJ reduced from its punctuated form to 14 digits.
  connection.Execute(
      "INSERT INTO pagamentos (pag_id, pag_descricao, pag_cod_bandeira, pag_cnpj_bandeira) "
      "VALUES (50, 'CREDITO ELITE', '77', '11.222.333/0001-81')");
  Item("25", 1);
  struct Case {
    const char* name;
    std::vector<app::NfcePayment> pagamentos;
    const char* troco;
    const char* tPag;
    const char* xPag;
    // Its presence, not its value, says whether a card group is expected. An unknown brand holds
    // bcNaoInformado and still expects tpIntegra and cAut; nullopt expects both to be unset.
    std::optional<pcn::TpcnBandeiraCartao> bandeira;  // with the card group
    const char* cnpj;
  };
  // The sale is 25.00 in all cases. Cash of 30 with change of 5 is written as given, vPag 30 and
  // vTroco 5, and closes at 25. A name that is not matched exactly falls to 99 and carries its own
  // text in xPag, as "Dinheiro" does against "DINHEIRO".
  const Case cases[] = {
      {"cash with change", {{"DINHEIRO", Money("30")}}, "5", "01", "", std::nullopt, ""},
      {"credit card", {{"CREDITO", Money("25")}}, "0", "03", "", pcn::TpcnBandeiraCartao::bcVisa, "01027058000191"},
      {"debit card", {{"DEBITO", Money("25")}}, "0", "04", "", pcn::TpcnBandeiraCartao::bcMasterCard, "01425787000104"},
      {"unknown brand",
       {{"CREDITO ELITE", Money("25")}},
       "0",
       "03",
       "",
       pcn::TpcnBandeiraCartao::bcNaoInformado,
       "11222333000181"},
      {"instant payment", {{"PIX", Money("25")}}, "0", "17", "", std::nullopt, ""},
      {"a method outside the table", {{"CREDIARIO", Money("25")}}, "0", "99", "CREDIARIO", std::nullopt, ""},
      {"wallet", {{"CARTEIRA", Money("25")}}, "0", "99", "CARTEIRA", std::nullopt, ""},
      {"compared with its case", {{"Dinheiro", Money("25")}}, "0", "99", "Dinheiro", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pcn::TNFe nfe = Build(Sale(c.pagamentos, "0", c.troco));
    ASSERT_EQ(nfe.pag.Count(), 1);
    const pcn::TpagCollectionItem& pag = nfe.pag[0];
    EXPECT_EQ(pcn::FormaPagamentoParaTexto(pag.tPag), c.tPag);
    EXPECT_EQ(pag.xPag, c.xPag);
    EXPECT_EQ(pag.vPag, c.pagamentos[0].valor);
    EXPECT_EQ(nfe.pag.vTroco, Money(c.troco));
    EXPECT_EQ(pag.tpIntegra, c.bandeira ? pcn::TtpIntegra::tiPagNaoIntegrado : pcn::TtpIntegra::tiNaoInformado);
    EXPECT_EQ(pag.tBand, c.bandeira.value_or(pcn::TpcnBandeiraCartao::bcNaoInformado));
    EXPECT_EQ(pag.CNPJ, c.cnpj);
    // A card payment carries the fixed text "111" as its authorisation; the other methods leave
    // the field empty.
    EXPECT_EQ(pag.cAut, c.bandeira ? "111" : "");
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Money("25"));
  }
  pcn::TNFe troco = Build(Sale({{"DINHEIRO", Money("30")}}, "0", "5"));
  const std::string xml = Xml(troco);
  // In the XML a cash payment has just its type and value: the fragment leaves no room for an xPag
  // or a card group between vPag and the end of detPag.
  EXPECT_NE(xml.find("<detPag><tPag>01</tPag><vPag>30.00</vPag></detPag><vTroco>5.00</vTroco>"), std::string::npos)
      << xml;
}

TEST_F(NfceDocumentTest, AGroupThatCannotBeBuiltStopsTheDocumentWithItsMessage) {
  Item("25", 1);
  struct Case {
    const char* name;
    // A null pointer leaves the company row as the demo shop has it, for the cases whose failure
    // comes from the payments.
    const char* company;  // assignments to the company row, or nothing
    std::vector<app::NfcePayment> pagamentos;
    const char* message;
  };
  // Each message names the group being built and then the cause. In the last case 24.99 less a
  // change of 0.00 is one cent short of 25.00, and that cent is enough to refuse the document.
  const Case cases[] = {
      {"a CEP with a hyphen",
       "cep = '01001-000'",
       {{"DINHEIRO", Money("25")}},
       "Falha na tag EMITENTE - '01001-000' não é um número inteiro válido"},
      {"a city code with letters",
       "codigo_ibge = '355030A'",
       {{"DINHEIRO", Money("25")}},
       "Falha na tag IDE - '355030A' não é um número inteiro válido"},
      {"not a state", "estado = 'XX'", {{"DINHEIRO", Money("25")}}, "Falha na tag IDE - UF 'XX' inválida"},
      {"no payment", nullptr, {}, "Falha na tag FATURA - Venda sem pagamentos"},
      {"payments short of the total",
       nullptr,
       {{"DINHEIRO", Money("24.99")}},
       "Falha ao Validar Centavos - pagamentos de 24.99 com troco de 0.00 não fecham o total da nota, 25.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Never committed, so the company's broken field is gone when the case ends. Without that, a
    // bad state or city code would make the later payment cases fail in the IDE group first.
    db::Transaction undo(connection);
    if (c.company) undo.Execute(std::string("UPDATE configuracao_empresa SET ") + c.company);
    pcn::TNFe nfe;
    const std::string failure = testsupport::ThrownMessage<std::runtime_error>(
        [&] {
          // Called directly rather than through Build, which opens a transaction of its own: the
          // uncommitted change to the company has to be read by the transaction that made it.
          app::gerar_NFCe(undo, Sale(c.pagamentos), {1, 57, pcn::TpcnTipoAmbiente::taHomologacao, util::Now(), {}},
                          nfe);
        },
        "(nenhum erro)");
    EXPECT_EQ(failure, c.message);
  }
  connection.Execute("DELETE FROM item_nfce WHERE cup_id = ?", {screen.venda.cupId});
  // A payment of zero keeps the payment list from being empty, so what stops the document is the
  // lack of items.
  EXPECT_EQ(Failure(Sale({{"DINHEIRO", Money("0")}})), "Falha na tag TOTAL - Venda sem itens");
}

// Substitution is decided first: it gives 5405 whatever the segment. Otherwise segment 1 gives
// 5102 and segment 0 gives 5101. The regime then picks the code table, with 1 using CSOSN (102 or
// 500) and 2 and 3 using CST (00 or 60).
TEST(NfceSituation, RegimeSubstitutionAndSegmentDecideCfopAndSituation) {
  struct Case {
    int regime;
    bool substituido;
    int segmentacao;
    const char* cfop;
    const char* situacao;
  };
  const Case cases[] = {
      {1, false, 1, "5102", "102"}, {1, false, 0, "5101", "102"}, {1, true, 0, "5405", "500"},
      {3, false, 1, "5102", "000"}, {3, false, 0, "5101", "000"}, {3, true, 0, "5405", "060"},
      {2, true, 1, "5405", "060"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.regime) + (c.substituido ? " substituted " : " normal ") +
                 std::to_string(c.segmentacao));
    const app::NfceSituation s = app::DecidirSituacao(c.regime, c.substituido, c.segmentacao);
    EXPECT_EQ(s.cfop, c.cfop);
    EXPECT_EQ(s.situacao, c.situacao);
    EXPECT_EQ(s.simples, c.regime == 1);
    // Just one of the two codes applies to a regime, so the other is not looked at.
    if (s.simples) {
      EXPECT_EQ(s.csosn, c.substituido ? pcn::TpcnCSOSNIcms::csosn500 : pcn::TpcnCSOSNIcms::csosn102);
    } else {
      EXPECT_EQ(s.cst, c.substituido ? pcn::TpcnCSTIcms::cst60 : pcn::TpcnCSTIcms::cst00);
    }
  }
}

TEST_F(NfceDocumentTest, ProductFieldsBarCodesAndTheReturnedItemLeftOut) {
  connection.Execute("UPDATE produto SET pro_cod_barras = 789100010010, pro_cest = '0300700' WHERE pro_id = 2");
  Item("16.2", 2, 1);
  Item("10.94", -1, 2);  // returned: not written
  Item("10.94", 3, 2);
  // The payment is 32.40 + 32.82 = 65.22, without the returned item, because payments must close
  // the document's total. Cash is avoided here since it pays the sale's own total, which is summed
  // from all its rows.
  pcn::TNFe nfe = Build(Sale({{"DINHEIRO", Money("65.22")}}));
  ASSERT_EQ(nfe.Det.Count(), 2);
  const pcn::TProd& arroz = nfe.Det[0].Prod;
  EXPECT_EQ(arroz.nItem, 1);
  EXPECT_EQ(arroz.cProd, "1");
  EXPECT_EQ(arroz.cEAN, "7891007000017");
  EXPECT_EQ(arroz.cEANTrib, "7891007000017");
  EXPECT_EQ(arroz.NCM, "10063021");
  EXPECT_EQ(arroz.uCom, "PCT");
  EXPECT_EQ(arroz.qCom, Money("2"));
  EXPECT_EQ(arroz.vUnCom, 16.2);
  EXPECT_EQ(arroz.vProd, Money("32.40"));
  EXPECT_EQ(arroz.CFOP, "5102");
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CSOSN, pcn::TpcnCSOSNIcms::csosn102);
  const pcn::TProd& outro = nfe.Det[1].Prod;
  // Numbering runs over the items written, so the returned one between them leaves no gap.
  EXPECT_EQ(outro.nItem, 2);
  EXPECT_EQ(outro.cEAN, "SEM GTIN") << "a bar code of 12 digits";
  EXPECT_EQ(outro.CEST, "0300700");
  EXPECT_EQ(nfe.Total.ICMSTot.vProd, Money("65.22"));
}

TEST_F(NfceDocumentTest, TheDiscountIsSharedByTheItemsAndTheirSharesAddUpToIt) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, double>> items;  // price, quantity
    const char* desconto;
    std::vector<const char*> shares;
  };
  // Three items of 10 sharing 1.00 get 0.33 each, and the missing cent goes to the first of the
  // equal largest. With the return, the goods sum to 30 - 5 + 70 = 95: the first share is 10 × 30
  // / 95 = 3.16, and the largest item takes what remains, 6.84, not its rounded 7.37.
  const Case cases[] = {
      {"one item takes it all", {{"10", 1}}, "1", {"1.00"}},
      {"in proportion to the goods", {{"30", 1}, {"70", 1}}, "10", {"3.00", "7.00"}},
      {"the cent left over goes to the largest item", {{"10", 1}, {"10", 1}, {"10", 1}}, "1", {"0.34", "0.33", "0.33"}},
      {"a returned item shares nothing", {{"30", 1}, {"5", -1}, {"70", 1}}, "10", {"3.16", "6.84"}},
      {"nothing to share", {{"0", 1}, {"0", 1}}, "0", {"0.00", "0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse one open sale, so the previous case's rows must go before the new ones are
    // added.
    connection.Execute("DELETE FROM item_nfce WHERE cup_id = ?", {screen.venda.cupId});
    for (const auto& [price, quantity] : c.items) Item(price, quantity);
    app::NfceSale venda = Cash(c.desconto);
    pcn::TNFe nfe;
    db::Transaction leitura(connection);
    app::NfceTaxSettings impostos;
    // Only the items are generated here, without header or payments, so a sale worth zero can be
    // tried too: there the shares must come out as 0.00 although there is no value to divide by.
    app::GerarItensNFCe(leitura, screen.venda.cupId, impostos, venda.venda.totDesconto, venda.venda.totCupom, nfe);
    ASSERT_EQ(nfe.Det.Count(), static_cast<int>(c.shares.size()));
    Currency soma;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
      EXPECT_EQ(nfe.Det[i].Prod.vDesc, Money(c.shares[static_cast<std::size_t>(i)])) << "item " << i + 1;
      soma += nfe.Det[i].Prod.vDesc;
    }
    // Rounded shares must still add up to the discount exactly, or the items would disagree with
    // the document's total.
    EXPECT_EQ(soma, Money(c.desconto));
  }
}

TEST_F(NfceDocumentTest, PisAndCofinsOnlyOutsideTheSimplesWithANatureAndARate) {
  // Both natures' situations start from '01'. The first cases restate PIS alone and rely on this
  // value for COFINS.
  connection.Execute("UPDATE natureza SET nat_cst_pis = '01', nat_cst_cofins = '01' WHERE nat_cfop = '5102'");
  Item("100", 1);
  struct Case {
    const char* name;
    const char* company;
    const char* product;  // assignments to product 900
    const char* nature;   // assignments to the 5102 nature
    const char* cst;
    const char* vPIS;
    const char* vCOFINS;
  };
  // On goods of 100 a rate reads directly as its tax: 0.65% is 0.65 and 7.6% is 7.60. The
  // product's CST wins over the nature's, and the product's rate over the company's. The cases run
  // in order on the same rows, so the Simples case also zeroes the product rates set before it. In
  // the last one segment 0 leads to CFOP 5101, which has no nature, so no tax is due even with CST
  // 01.
  const Case cases[] = {
      {"normal regime, company rates", "regime_tributario = 3, tipo_segmentacao = 1, per_pis = 0.65, per_cofins = 3",
       "pro_cst_pis = NULL, pro_cst_cofins = NULL", "nat_cst_pis = '01'", "01", "0.65", "3.00"},
      {"the product's own rate and CST", "regime_tributario = 3, tipo_segmentacao = 1, per_pis = 0.65, per_cofins = 3",
       "pro_cst_pis = '02', pro_cst_cofins = '02', pro_per_pis = 1.65, pro_per_cofins = 7.6", "nat_cst_pis = '01'",
       "02", "1.65", "7.60"},
      {"Simples Nacional", "regime_tributario = 1, tipo_segmentacao = 1, per_pis = 0.65, per_cofins = 3",
       "pro_cst_pis = NULL, pro_cst_cofins = NULL, pro_per_pis = 0, pro_per_cofins = 0", "nat_cst_pis = '01'", "01",
       "0.00", "0.00"},
      {"an exempt product", "regime_tributario = 3, tipo_segmentacao = 1, per_pis = 0.65, per_cofins = 3",
       "pro_cst_pis = '07', pro_cst_cofins = '07'", "nat_cst_pis = '01'", "07", "0.00", "0.00"},
      {"an exempt nature", "regime_tributario = 3, tipo_segmentacao = 1, per_pis = 0.65, per_cofins = 3",
       "pro_cst_pis = NULL, pro_cst_cofins = NULL", "nat_cst_pis = '06', nat_cst_cofins = '06'", "06", "0.00", "0.00"},
      {"no nature for the CFOP", "regime_tributario = 3, tipo_segmentacao = 0, per_pis = 0.65, per_cofins = 3",
       "pro_cst_pis = NULL, pro_cst_cofins = NULL", "nat_cst_pis = '01', nat_cst_cofins = '01'", "01", "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(c.company);
    connection.Execute(std::string("UPDATE produto SET ") + c.product + " WHERE pro_id = 900");
    connection.Execute(std::string("UPDATE natureza SET ") + c.nature + " WHERE nat_cfop = '5102'");
    pcn::TNFe nfe = Build(Cash());
    const pcn::TImposto& imposto = nfe.Det[0].Imposto;
    EXPECT_EQ(pcn::CstPisParaTexto(imposto.PIS.CST), c.cst);
    EXPECT_EQ(pcn::CstCofinsParaTexto(imposto.COFINS.CST), c.cst);
    // Where no tax is expected the base must be zero as well, not the item's 100 with a zero rate.
    EXPECT_EQ(imposto.PIS.vBC, Money(std::string(c.vPIS) == "0.00" ? "0" : "100"));
    EXPECT_EQ(imposto.PIS.vPIS, Money(c.vPIS));
    EXPECT_EQ(imposto.COFINS.vCOFINS, Money(c.vCOFINS));
    EXPECT_EQ(nfe.Total.ICMSTot.vPIS, Money(c.vPIS));
    EXPECT_EQ(nfe.Total.ICMSTot.vCOFINS, Money(c.vCOFINS));
  }
}

TEST_F(NfceDocumentTest, TaxBurdenAndBenefitCodeFollowTheProductsNcm) {
  // The benefit code is chosen by the column of the item's situation, so this row tells 00 from 60
  // by different texts. NCM 99, added below, has neither a benefit row nor a tax burden.
  connection.Execute("INSERT INTO codigo_beneficio (ncm_id, cbe_00, cbe_60) VALUES (1, 'SP000001', 'SP060001')");
  connection.Execute("INSERT INTO ncm (ncm_id, ncm_codigo, ncm_descricao) VALUES (99, '99999999', 'SEM IBPT')");
  Item("100", 1);
  struct Case {
    const char* name;
    const char* company;
    const char* product;
    const char* cBenef;
    const char* vTotTrib;
  };
  // At a price of 100 the burden equals the rate, 13.45 for national and 23.45 for imported goods.
  // Product fields persist between cases: the third turns substitution off again, and the last
  // keeps those values and changes the NCM. Missing rows give an empty code and 0.00 instead of
  // stopping the document.
  const Case cases[] = {
      {"national rate, situation 000", "regime_tributario = 3", "ncm_id = 1, pro_tipo_importado = 'F'", "SP000001",
       "13.45"},
      {"imported rate, situation 060", "regime_tributario = 3",
       "ncm_id = 1, pro_tipo_importado = 'T', pro_tipo_substituido = 'T'", "SP060001", "23.45"},
      {"Simples 102 has no benefit column", "regime_tributario = 1",
       "ncm_id = 1, pro_tipo_importado = 'F', pro_tipo_substituido = 'F'", "", "13.45"},
      {"no IBPT row, no benefit row", "regime_tributario = 3", "ncm_id = 99", "", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company(c.company);
    connection.Execute(std::string("UPDATE produto SET ") + c.product + " WHERE pro_id = 900");
    pcn::TNFe nfe = Build(Cash());
    EXPECT_EQ(nfe.Det[0].Prod.cBenef, c.cBenef);
    EXPECT_EQ(nfe.Det[0].Imposto.vTotTrib, Money(c.vTotTrib));
    EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, Money(c.vTotTrib));
  }
}

}  // namespace
