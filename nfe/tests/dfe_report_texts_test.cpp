// Number formats and the texts the DANFE prints, as tables of cases.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>

#include "nfe/danfce_class.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "nfe/money_format.h"

namespace {

// In a mask, a leading comma asks for thousands groups, 0 is a digit that is always printed and #
// one printed if needed. An empty mask behaves like ",0.00". Other characters are copied, so
// "-,0.00" turns 1 into "-1,00".
TEST(MoneyFormatTest, MasksGroupThousandsWithAFullStopAndDecimalsWithAComma) {
  struct Case {
    double value;
    const char* mask;
    const char* expected;
  };
  // Edge cases worth keeping: 0.125 rounds up to "0,13"; -0.001 rounds to zero and loses its sign;
  // 999.995 carries into a new digit that needs a group, "1.000,00"; "0.##" drops the separator
  // with the decimals, so 3 is "3"; "#.##" drops the zero before the comma, so 0.5 is ",5".
  const Case cases[] = {
      {1234.5, "", "1.234,50"},
      {1234567.891, ",0.000", "1.234.567,891"},
      {0.125, "", "0,13"},
      {-1234.5, "", "-1.234,50"},
      {-0.001, "", "0,00"},
      {1, "-,0.00", "-1,00"},
      {2, "+,0.00", "+2,00"},
      {2.5, "0.###", "2,5"},
      {3, "0.##", "3"},
      {0.5, "#.##", ",5"},
      {12, "0000", "0012"},
      {999.995, "", "1.000,00"},
      {1e12, "", "1.000.000.000.000,00"},
      {7, ",0.00 un", "7,00 un"},
  };
  // If the locale is not installed, setlocale returns null and leaves the current one in force,
  // and the loop would test the same locale twice without saying so.
  ASSERT_NE(std::setlocale(LC_ALL, "pt_BR.UTF-8"), nullptr) << "locale pt_BR.UTF-8 is missing";
  // The result must not depend on the process locale, whose decimal separator differs between
  // these two. "C" comes last so that tests run later in the same process find the locale a
  // program starts with.
  for (const char* locale : {"pt_BR.UTF-8", "C"}) {
    std::setlocale(LC_ALL, locale);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.value) + " " + c.mask);
      EXPECT_EQ(nfe::FormatMoney(c.value, c.mask), c.expected);
    }
  }
  // The overload for util::Currency takes four decimals and, without a mask, rounds to two.
  EXPECT_EQ(nfe::FormatMoney(util::Currency::Parse("1234.5678")), "1.234,57");
}

TEST(DfeReportFormatTest, QuantitiesAndUnitValuesFollowTheDecimalSettings) {
  struct Case {
    const char* name;
    std::function<void(TCasasDecimais&)> settings;
    std::function<std::string(const TZOViDFeReport&)> format;
    const char* expected;
  };
  // Returns a settings function for the table. The inner lambda captures by copy because the
  // parameters are gone when it is called; the pointers stay valid since the table passes string
  // literals.
  const auto mascara = [](const char* qCom, const char* vUnCom) {
    return [=](TCasasDecimais& casas) {
      // Formato has to change along with the masks, as it selects between masks and numbers of
      // decimals.
      casas.Formato = pcn::TDetFormato::tdetMascara;
      casas.MaskqCom = qCom;
      casas.MaskvUnCom = vUnCom;
    };
  };
  // Goes through the setters, which limit the values, and leaves Formato at its default.
  const auto decimais = [](int qCom, int vUnCom) {
    return [=](TCasasDecimais& casas) {
      casas.SetqCom(qCom);
      casas.SetvUnCom(vUnCom);
    };
  };
  const auto padrao = [](TCasasDecimais&) {};
  // The flag of FormatarQuantidade forces the decimals: 3 gives "3" without it and "3,000" with it
  // when qCom is 3. Without the flag, 1234.5 still gets the default two decimals, "1.234,50",
  // while -1.5 stays in its shortest form, "-1,5". The mask cases give quantity and unit value
  // different masks, so reading the wrong one would show "2,50" instead of "2,500".
  const Case cases[] = {
      {"whole quantity in its shortest form", padrao, [](auto& r) { return r.FormatarQuantidade(3, false); }, "3"},
      {"forced decimals of qCom", decimais(3, 2), [](auto& r) { return r.FormatarQuantidade(3, true); }, "3,000"},
      {"fraction with the default decimals", padrao, [](auto& r) { return r.FormatarQuantidade(1234.5, false); },
       "1.234,50"},
      {"negative fraction in its shortest form", padrao, [](auto& r) { return r.FormatarQuantidade(-1.5, false); },
       "-1,5"},
      {"quantity through its mask", mascara(",0.000", ",0.00"), [](auto& r) { return r.FormatarQuantidade(2.5, true); },
       "2,500"},
      {"unit value through its mask", mascara(",0.00", ",0.000"), [](auto& r) { return r.FormatarValorUnitario(2.5); },
       "2,500"},
      {"unit value with vUnCom decimals", decimais(2, 3), [](auto& r) { return r.FormatarValorUnitario(24.9); },
       "24,900"},
      {"unit value without decimals", decimais(2, 0), [](auto& r) { return r.FormatarValorUnitario(24.5); }, "25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViDFeReport relatorio;
    c.settings(relatorio.CasasDecimais);
    EXPECT_EQ(c.format(relatorio), c.expected);
  }
}

// qCom is limited to 0 through 4 and vUnCom to 0 through 10, out of range values moving to the
// nearest limit. Thus 7 becomes 4 for the quantity but stays 7 for the unit value, and 11 becomes
// 4 and 10.
TEST(DfeReportFormatTest, DecimalPlacesAreClampedToTheirRanges) {
  struct Case {
    int value;
    int qCom;
    int vUnCom;
  };
  for (const Case& c : {Case{7, 4, 7}, Case{-1, 0, 0}, Case{11, 4, 10}, Case{3, 3, 3}}) {
    SCOPED_TRACE(c.value);
    TCasasDecimais casas;
    casas.SetqCom(c.value);
    casas.SetvUnCom(c.value);
    EXPECT_EQ(casas.qCom(), c.qCom);
    EXPECT_EQ(casas.vUnCom(), c.vUnCom);
  }
}

// A homologation NFC-e with a few of everything the texts read.
pcn::TNFe Documento() {
  // The base document must have exactly two items: indexes 0 and 1 are written below, and the
  // tests use index 2 as an item that does not exist.
  pcn::TNFe nfe = pcn::testes::NFCeComCPF();
  // The blanks at the ends are to be trimmed and the semicolon replaced by the separator of the
  // details, either a line break or " - ".
  nfe.Det[0].infAdProd = " LOTE 12;VAL 30 DIAS ";
  nfe.Det[0].Prod.cEAN = "SEM GTIN";
  nfe.Det[1].Prod.cEAN = " 7891000100103 ";
  nfe.Det[1].Prod.xPed = "PED-9";
  nfe.Det[1].Prod.nItemPed = "3";
  // Has to be a reference, or the additions would go into a copy and be missing from the returned
  // document.
  pcn::TInfAdic& adicionais = nfe.InfAdic;
  adicionais.infAdFisco = "ICMS RECOLHIDO";
  adicionais.infCpl = "VOLTE SEMPRE";
  // New adds the item and returns it for filling. Two observations are added so that the text
  // between them can be told from the text after the last: "A: x;B: y; ".
  adicionais.obsCont.New() = {{}, "A", "x"};
  adicionais.obsCont.New() = {{}, "B", "y"};
  adicionais.obsFisco.New() = {{}, "Regime", "Especial"};
  // Two origins, to check that each process prints its own description and that the list is joined
  // like the observations.
  for (const auto& [numero, origem] : {std::pair{"123", pcn::TpcnIndicadorProcesso::ipSEFAZ},
                                       std::pair{"456", pcn::TpcnIndicadorProcesso::ipJusticaFederal}}) {
    pcn::TprocRefCollectionItem& processo = adicionais.procRef.New();
    processo.nProc = numero;
    processo.indProc = origem;
  }
  return nfe;
}

TEST(DfeReportTextsTest, HelpersGiveThePrintedTexts) {
  const pcn::TNFe nfe = Documento();
  // A variant without the complement. ManterInfAdFisco appends "; " only to separate its text from
  // a complement that follows.
  pcn::TNFe semCpl = nfe;
  semCpl.InfAdic.infCpl.clear();
  // A variant whose text already ends with a semicolon, which must not gain a second one even
  // though a complement follows.
  pcn::TNFe fiscoComPontoEVirgula = nfe;
  fiscoComPontoEVirgula.InfAdic.infAdFisco = "ICMS;";
  using pcn::TpcnCRT, pcn::TpcnCSOSNIcms, pcn::TpcnCSTIcms;

  struct Case {
    const char* name;
    std::function<void(TZOViDFeDANFeReport&)> settings;
    // The report arrives as const here, so the text helpers in the table have to be const methods.
    std::function<std::string(const TZOViDFeDANFeReport&)> text;
    const char* expected;
  };
  const auto padrao = [](TZOViDFeDANFeReport&) {};
  // Changes the separator used between details from a line break to " - ", also in front of the
  // first detail.
  const auto semQuebra = [](TZOViDFeDANFeReport& r) { r.QuebraLinhaEmDetalhamentos = false; };
  const auto comEan = [](TZOViDFeDANFeReport& r) { r.ImprimeCodigoEan = true; };
  // Several cases pin down a choice between sources. ManterCodigo falls back to the product code
  // for an empty EAN or "SEM GTIN". For a Simples Nacional issuer ManterCst prints the CSOSN, 102,
  // unless the CST is the monophasic 61. ManterVprod subtracts its second value for the net total:
  // 1234.5 less 4.5 is "1.230,00". ManterdvTotTrib prints "0,00", not an empty text, when item
  // taxes are not shown.
  const Case cases[] = {
      {"separator with line breaks", padrao, [](auto& r) { return r.SeparadorDetalhamentos(); }, "\r\n"},
      {"separator on one line", semQuebra, [](auto& r) { return r.SeparadorDetalhamentos(); }, " - "},
      {"product code without EAN printing", padrao, [](auto& r) { return r.ManterCodigo(" 789 ", " 1001 "); }, "1001"},
      {"EAN when asked", comEan, [](auto& r) { return r.ManterCodigo(" 789 ", "1001"); }, "789"},
      {"SEM GTIN gives the product code", comEan, [](auto& r) { return r.ManterCodigo("SEM GTIN", "1001"); }, "1001"},
      {"empty EAN gives the product code", comEan, [](auto& r) { return r.ManterCodigo("", "1001"); }, "1001"},
      {"company name", padrao, [](auto& r) { return r.ManterNomeImpresso("RAZAO", "FANTASIA"); }, "RAZAO"},
      {"trade name when asked", [](auto& r) { r.ImprimeNomeFantasia = true; },
       [](auto& r) { return r.ManterNomeImpresso("RAZAO", "FANTASIA"); }, "FANTASIA"},
      {"company name when the trade name is empty", [](auto& r) { r.ImprimeNomeFantasia = true; },
       [](auto& r) { return r.ManterNomeImpresso("RAZAO", ""); }, "RAZAO"},
      {"both units", padrao, [](auto& r) { return r.ManterUnidades(" UN ", " CX "); }, "UN\r\nCX"},
      {"one unit", padrao, [](auto& r) { return r.ManterUnidades("UN", " "); }, "UN"},
      {"both quantities with decimals", padrao, [](auto& r) { return r.ManterQuantidades(3, 1); }, "3,00\r\n1,00"},
      {"no taxable quantity", padrao, [](auto& r) { return r.ManterQuantidades(3, 0); }, "3,00"},
      {"both unit values", padrao, [](auto& r) { return r.ManterValoresUnitarios(4.99, 49.9); }, "4,99\r\n49,90"},
      {"tax authority information before the complement", padrao, [&](auto& r) { return r.ManterInfAdFisco(nfe); },
       "ICMS RECOLHIDO; "},
      {"tax authority information alone", padrao, [&](auto& r) { return r.ManterInfAdFisco(semCpl); },
       "ICMS RECOLHIDO"},
      {"tax authority information ending in ;", padrao,
       [&](auto& r) { return r.ManterInfAdFisco(fiscoComPontoEVirgula); }, "ICMS;"},
      {"CPF", padrao, [](auto& r) { return r.TrataDocumento("11144477735"); }, " CPF: 111.444.777-35"},
      {"CNPJ", padrao, [](auto& r) { return r.TrataDocumento("11222333000181"); }, " CNPJ: 11.222.333/0001-81"},
      {"no document", padrao, [](auto& r) { return r.TrataDocumento(""); }, ""},
      {"item information on separate lines", padrao, [&](auto& r) { return r.ManterinfAdProd(nfe, 0); },
       "\r\nLOTE 12\r\nVAL 30 DIAS"},
      {"item information on one line", semQuebra, [&](auto& r) { return r.ManterinfAdProd(nfe, 0); },
       " - LOTE 12 - VAL 30 DIAS"},
      {"item information not printed", [](auto& r) { r.ExibeInforAdicProduto = TinfAdcProd::infSeparadamente; },
       [&](auto& r) { return r.ManterinfAdProd(nfe, 0); }, ""},
      {"item information of an item that does not exist", padrao, [&](auto& r) { return r.ManterinfAdProd(nfe, 2); },
       ""},
      {"order reference", [](auto& r) { r.ImprimeXPedNItemPed = true; },
       [&](auto& r) { return r.ManterXPedNItemPed(nfe, 1); }, "\r\nN.Pedido = PED-9  N.Item = 3"},
      {"order reference not asked", padrao, [&](auto& r) { return r.ManterXPedNItemPed(nfe, 1); }, ""},
      {"description with its details", [](auto& r) { r.ImprimeXPedNItemPed = true; },
       [&](auto& r) { return r.ManterXProd(nfe, 1); }, "REFRIGERANTE 2L\r\nN.Pedido = PED-9  N.Item = 3"},
      {"description of an index outside the items", padrao, [&](auto& r) { return r.ManterXProd(nfe, -1); }, ""},
      {"complementary information", padrao, [&](auto& r) { return r.ManterInfCompl(nfe); }, "VOLTE SEMPRE"},
      {"taxpayer observations", padrao, [&](auto& r) { return r.ManterInfContr(nfe); }, "A: x;B: y; "},
      {"taxpayer observations not asked", [](auto& r) { r.ImprimeInfContr = false; },
       [&](auto& r) { return r.ManterInfContr(nfe); }, ""},
      {"tax authority observations", padrao, [&](auto& r) { return r.ManterObsFisco(nfe); }, "Regime: Especial; "},
      {"referenced processes", padrao, [&](auto& r) { return r.ManterProcreferenciado(nfe); },
       "PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: SEFAZ;PROCESSO OU ATO CONCESSÓRIO Nº: 456 - ORIGEM: JUSTIÇA "
       "FEDERAL; "},
      {"gross item value", padrao, [](auto& r) { return r.ManterVprod(1234.5, 4.5); }, "1.234,50"},
      {"net item value", [](auto& r) { r.ImprimeTotalLiquido = true; },
       [](auto& r) { return r.ManterVprod(1234.5, 4.5); }, "1.230,00"},
      {"CSOSN of a Simples Nacional issuer", padrao,
       [](auto& r) { return r.ManterCst(TpcnCRT::crtSimplesNacional, TpcnCSOSNIcms::csosn102, TpcnCSTIcms::cst00); },
       "102"},
      {"monophasic CST of a Simples Nacional issuer", padrao,
       [](auto& r) { return r.ManterCst(TpcnCRT::crtSimplesNacional, TpcnCSOSNIcms::csosn102, TpcnCSTIcms::cst61); },
       "61"},
      {"CST of a regular issuer", padrao,
       [](auto& r) { return r.ManterCst(TpcnCRT::crtRegimeNormal, TpcnCSOSNIcms::csosn102, TpcnCSTIcms::cst60); },
       "60"},
      {"item taxes not shown", padrao, [](auto& r) { return r.ManterdvTotTrib(6.42); }, "0,00"},
      {"item taxes shown", [](auto& r) { r.ExibeTotalTributosItem = true; },
       [](auto& r) { return r.ManterdvTotTrib(6.42); }, "6,42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new report for each case, so that a setting turned on in one does not reach the next.
    TZOViDFeDANFeReport relatorio;
    c.settings(relatorio);
    EXPECT_EQ(c.text(relatorio), c.expected);
  }
}

TEST(DanfceClassTest, PaymentDescriptionsFollowTheChosenParts) {
  using pcn::TpcnFormaPagamento, pcn::TtpIntegra, pcn::TpcnBandeiraCartao;
  struct Case {
    const char* name;
    TpcnFormaPagamento tPag;
    TtpIntegra tpIntegra;
    const char* cAut;
    // The set of parts to print; an empty set gives an empty text.
    TDescricaoPagamentos partes;
    const char* expected;
  };
  const TDescricaoPagamentos padrao{TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira};
  const TDescricaoPagamentos todas{TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira,
                                   TDescricaoPagamento::icaAutorizacao};
  // Type and brand are each followed by a blank, even when the brand itself is empty, hence the
  // two blanks after "Dinheiro". The brand appears for an integrated payment or one with an
  // authorisation code: "77" is enough for the card that is not integrated, and without a code the
  // brand is left out. The authorisation is added last as "- Aut: 77".
  const Case cases[] = {
      {"cash", TpcnFormaPagamento::fpDinheiro, TtpIntegra::tiNaoInformado, "", padrao, "Dinheiro  "},
      {"integrated credit card", TpcnFormaPagamento::fpCartaoCredito, TtpIntegra::tiPagIntegrado, "A1", padrao,
       "Cartão de Crédito Visa "},
      {"card with its authorisation", TpcnFormaPagamento::fpCartaoDebito, TtpIntegra::tiPagNaoIntegrado, "77", todas,
       "Cartão de Débito Visa - Aut: 77"},
      {"card neither integrated nor authorised", TpcnFormaPagamento::fpCartaoCredito, TtpIntegra::tiPagNaoIntegrado, "",
       todas, "Cartão de Crédito  "},
      {"brand alone",
       TpcnFormaPagamento::fpCartaoCredito,
       TtpIntegra::tiPagIntegrado,
       "A1",
       {TDescricaoPagamento::icaBandeira},
       "Visa "},
      {"nothing asked", TpcnFormaPagamento::fpDinheiro, TtpIntegra::tiNaoInformado, "", {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViNFeDANFCEClass relatorio;
    relatorio.DescricaoPagamentos = c.partes;
    pcn::TpagCollectionItem pagamento;
    pagamento.tPag = c.tPag;
    pagamento.tpIntegra = c.tpIntegra;
    // The brand is set in every case, cash included, so an empty brand in the result is a decision
    // of the method and not missing data.
    pagamento.tBand = TpcnBandeiraCartao::bcVisa;
    pagamento.cAut = c.cAut;
    EXPECT_EQ(relatorio.ManterDescricaoPagamentos(pagamento), c.expected);
  }
}

TEST(DanfceClassTest, OneLineAndTwoLineItemsExcludeEachOther) {
  TZOViNFeDANFCEClass relatorio;
  EXPECT_EQ(relatorio.LarguraBobina, 302);
  EXPECT_EQ(relatorio.EspacoFinal, 38);
  relatorio.SetImprimeEmDuasLinhas(true);
  // Both options are asked for in turn and the later one wins, switching the earlier one off.
  relatorio.SetImprimeEmUmaLinha(true);
  EXPECT_TRUE(relatorio.ImprimeEmUmaLinha());
  EXPECT_FALSE(relatorio.ImprimeEmDuasLinhas());
  relatorio.SetImprimeEmDuasLinhas(true);
  EXPECT_FALSE(relatorio.ImprimeEmUmaLinha());
  // Switching one option off does not switch the other on, so both can be off together.
  relatorio.SetImprimeEmDuasLinhas(false);
  EXPECT_FALSE(relatorio.ImprimeEmUmaLinha());
  EXPECT_FALSE(relatorio.ImprimeEmDuasLinhas());
}

}  // namespace
