// The ICMS element of an item for every regime, situation code and Simples Nacional code:
// (regime, code, version, values, options) -> the whole <ICMS> fragment and its alerts.
#include <gtest/gtest.h>

#include <functional>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"

namespace pcn::testes {
namespace {

using Alertas = std::vector<std::string>;
using C = TpcnCSTIcms;
using S = TpcnCSOSNIcms;

// One row of the tables below. Rows are filled by position, so the order of the members matters: a
// row that needs forca906 has to spell out alertas and forca938 before it. The trailing defaults
// describe the common case of no alerts, nothing forced, production and a final consumer.
struct CasoICMS {
  // Keep it unique within its table and limited to letters, digits and underscores, as GoogleTest
  // requires of parameterised test names.
  const char* nome;
  TpcnCRT CRT;
  double versao;
  std::function<void(TICMS&)> preencher;
  std::string icms;
  // Left out, it means that no alert at all is expected, since the test compares the whole list.
  Alertas alertas = {};
  TForcarGeracaoTag forca938 = TForcarGeracaoTag::fgtNunca;
  TForcarGeracaoTag forca906 = TForcarGeracaoTag::fgtNunca;
  TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
  TpcnConsumidorFinal indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
};

// From the first "<ICMS>" to the last "</ICMS>" of the text.
std::string FragmentoICMS(const std::string& xml) {
  // The closing bracket in the search text keeps ICMSTot and ICMS00 from matching. Searching for
  // the end from the back matters for CST 45 and the empty codes, where one ICMS element sits
  // inside another: the first closing tag would cut the fragment short. It also means the document
  // must have a single item, or the result would span several.
  const std::size_t inicio = xml.find("<ICMS>");
  const std::size_t fim = xml.rfind("</ICMS>");
  // An empty result differs from every expected fragment, so a missing group fails the case
  // instead of passing unnoticed.
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  // The 7 is the length of the closing tag, which is part of the fragment.
  return xml.substr(inicio, fim + 7 - inicio);
}

class GrupoICMS : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoICMS> {};

// Runs one table row: shapes a small NFC-e to the row's regime, version and environment, puts the
// row's ICMS in its first item and compares the fragment and the alerts. The return value of
// GerarXml is not checked, because rows with expected alerts go through the same path.
TEST_P(GrupoICMS, FragmentoEAlertas) {
  const CasoICMS& caso = GetParam();
  TNFe nfe = NFCeSemComprador();
  // Removes the second item, so that FragmentoICMS finds only the group under test.
  nfe.Det.Delete(1);
  nfe.infNFe.SetVersao(caso.versao);
  nfe.Emit.CRT = caso.CRT;
  nfe.Ide.tpAmb = caso.tpAmb;
  nfe.Ide.indFinal = caso.indFinal;
  // A fresh TICMS replaces the item's whole group, so nothing from the base document leaks in and
  // each row shows all the values it depends on.
  TICMS icms;
  caso.preencher(icms);
  nfe.Det[0].Imposto.ICMS = icms;
  TNFeW escritor(nfe);
  // The short format leaves out the group path and the description, which keeps expected alerts to
  // ID, tag and message. Format and forcing options must be set before GerarXml, which uses them
  // while writing.
  escritor.Gerador.Opcoes.FormatoAlerta = "%ID%/%TAG% - %MSG%";
  escritor.Opcoes.ForcarGerarTagRejeicao938 = caso.forca938;
  escritor.Opcoes.ForcarGerarTagRejeicao906 = caso.forca906;
  escritor.GerarXml();
  EXPECT_EQ(FragmentoICMS(escritor.Gerador.ArquivoFormatoXML), caso.icms);
  // Compares the list for the whole document, in order, so an alert raised outside the ICMS group
  // fails the row too.
  EXPECT_EQ(escritor.Gerador.ListaDeAlertas, caso.alertas);
}

// In the rows below kNormal and kExcesso select the group by CST and kSimples by CSOSN, with CST
// 61 as the exception.
constexpr TpcnCRT kNormal = TpcnCRT::crtRegimeNormal;
constexpr TpcnCRT kSimples = TpcnCRT::crtSimplesNacional;
constexpr TpcnCRT kExcesso = TpcnCRT::crtSimplesExcessoReceita;

// Own ICMS: 100 at 18% is 18. Rows call this first and then override single fields; calling it
// afterwards would undo their changes.
void Proprio(TICMS& icms) {
  icms.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
  icms.vBC = V("100");
  icms.pICMS = V("18");
  icms.vICMS = V("18");
}

// Tax substitution built on the values of Proprio: 100 plus a 20% margin is 120, 18% of that is
// 21.6, and less the own 18 it leaves 3.6.
void Substituicao(TICMS& icms) {
  icms.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
  icms.pMVAST = V("20");
  icms.vBCST = V("120");
  icms.pICMSST = V("18");
  icms.vICMSST = V("3.6");
}

// Tax retained earlier: 10 at 18% is 1.8, less the substitute's own 1 leaves 0.8.
void Retido(TICMS& icms) {
  icms.vBCSTRet = V("10");
  icms.pST = V("18");
  icms.vICMSSubstituto = V("1");
  icms.vICMSSTRet = V("0.8");
}

// Expected text for Proprio with four-decimal rates, as versions 3.10 and 4.00 give them; rows for
// 2.00 and 3.00 spell out their two-decimal text. These strings must stay above the tables:
// objects of one source file are initialised in order, and the rows concatenate them while being
// built.
const std::string kProprio = "<modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>";
const std::string kSubstituicao =
    "<modBCST>4</modBCST><pMVAST>20.0000</pMVAST><vBCST>120.00</vBCST><pICMSST>18.0000</pICMSST>"
    "<vICMSST>3.60</vICMSST>";
// Full form for version 4.00. The 3.10 rows cannot use it, because there pST and vICMSSubstituto
// are not written.
const std::string kRetido =
    "<vBCSTRet>10.00</vBCSTRet><pST>18.0000</pST><vICMSSubstituto>1.00</vICMSSubstituto><vICMSSTRet>0.80</vICMSSTRet>";
// Expected when option 906 forces the effective-tax tags although all four values are zero.
const std::string kEfetivaZerada =
    "<pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet>";

// Cases keyed by CST. Many set fields that the expected text lacks; those assignments are the
// point of the row, showing that the writer ignores a value that the code or the version does not
// take.
const CasoICMS kCasosCST[] = {
    {"Cst00", kNormal, 4.00,
     [](TICMS& i) {
       i.CST = C::cst00;
       Proprio(i);
     },
     "<ICMS><ICMS00><orig>0</orig><CST>00</CST>" + kProprio + "</ICMS00></ICMS>"},
    {"Cst00Versao200", kNormal, 2.00,
     [](TICMS& i) {
       // Same input as the row above; only the version differs, and the rate comes out as 18.00
       // instead of 18.0000.
       i.CST = C::cst00;
       Proprio(i);
     },
     "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.00</pICMS>"
     "<vICMS>18.00</vICMS></ICMS00></ICMS>"},
    {"Cst00ImportadoComFCPSoNoValor", kNormal, 4.00,
     [](TICMS& i) {
       i.orig = TpcnOrigemMercadoria::oeEstrangeiraImportacaoDireta;
       i.CST = C::cst00;
       Proprio(i);
       // Only the amount is given, yet pFCP is expected as well, with zero: one non-zero value is
       // enough to bring out the pair.
       i.vFCP = V("1.5");
     },
     "<ICMS><ICMS00><orig>1</orig><CST>00</CST>" + kProprio + "<pFCP>0.0000</pFCP><vFCP>1.50</vFCP></ICMS00></ICMS>"},
    {"Cst00SemModalidade",
     kNormal,
     4.00,
     [](TICMS& i) {
       i.CST = C::cst00;
       Proprio(i);
       // Has to follow Proprio, which sets the mode. Without a mode the tag is still written,
       // empty, and an alert is raised; CST 51 further down leaves the tag out silently.
       i.modBC = TpcnDeterminacaoBaseIcms::dbiNenhum;
     },
     "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC/><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS>"
     "</ICMS00></ICMS>",
     {"N13/modBC - Nenhum valor informado"}},
    {"Cst00NoSimplesComExcesso", kExcesso, 4.00,
     [](TICMS& i) {
       // A Simples company above the revenue limit is written by CST, exactly like the normal
       // regime.
       i.CST = C::cst00;
       Proprio(i);
     },
     "<ICMS><ICMS00><orig>0</orig><CST>00</CST>" + kProprio + "</ICMS00></ICMS>"},
    {"Cst10Completo", kNormal, 4.00,
     [](TICMS& i) {
       i.CST = C::cst10;
       Proprio(i);
       Substituicao(i);
       i.vBCFCP = V("100");
       i.pFCP = V("2");
       i.vFCP = V("2");
       i.vBCFCPST = V("120");
       i.pFCPST = V("2");
       i.vFCPST = V("2.4");
       // UFST and pBCOp are missing from the expected text: they belong to the shared-tax group,
       // shown in the next row, and not to plain CST 10.
       i.UFST = "MG";
       i.pBCOp = V("100");
       i.vICMSSTDeson = V("1");
       i.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiOutros;
     },
     "<ICMS><ICMS10><orig>0</orig><CST>10</CST>" + kProprio +
         "<vBCFCP>100.00</vBCFCP><pFCP>2.0000</pFCP><vFCP>2.00</vFCP>" + kSubstituicao +
         "<vBCFCPST>120.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.40</vFCPST><vICMSSTDeson>1.00</vICMSSTDeson>"
         "<motDesICMSST>9</motDesICMSST></ICMS10></ICMS>"},
    {"Part10", kNormal, 4.00,
     [](TICMS& i) {
       // Written as ICMSPart, although the CST tag still says 10. Here pRedBC comes after vBC and
       // with two decimals, so kProprio cannot be reused, and the FCP and relief amounts are
       // dropped.
       i.CST = C::cstPart10;
       Proprio(i);
       Substituicao(i);
       i.pRedBC = V("10");
       i.UFST = "MG";
       i.pBCOp = V("100");
       i.vFCP = V("2");
       i.vICMSSTDeson = V("1");
     },
     "<ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pRedBC>10.00</pRedBC>"
     "<pICMS>18.0000</pICMS><vICMS>18.00</vICMS>" +
         kSubstituicao + "<pBCOp>100.0000</pBCOp><UFST>MG</UFST></ICMSPart></ICMS>"},
    {"Cst20Versao300SemDesoneracao", kNormal, 3.00,
     [](TICMS& i) {
       i.CST = C::cst20;
       Proprio(i);
       i.pRedBC = V("10");
       // Relief is not written for CST 20 in version 3.00; the next row shows it appearing in
       // 3.10.
       i.vICMSDeson = V("2");
     },
     "<ICMS><ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.00</pRedBC><vBC>100.00</vBC>"
     "<pICMS>18.00</pICMS><vICMS>18.00</vICMS></ICMS20></ICMS>"},
    {"Cst20Versao310ComDesoneracao", kNormal, 3.10,
     [](TICMS& i) {
       i.CST = C::cst20;
       Proprio(i);
       i.pRedBC = V("10");
       // Set to show that FCP stays out of version 3.10.
       i.vFCP = V("1");
       i.vICMSDeson = V("2");
       i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
     },
     "<ICMS><ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC><vBC>100.00</vBC>"
     "<pICMS>18.0000</pICMS><vICMS>18.00</vICMS><vICMSDeson>2.00</vICMSDeson><motDesICMS>9</motDesICMS>"
     "</ICMS20></ICMS>"},
    {"Cst30", kNormal, 4.00,
     [](TICMS& i) {
       i.CST = C::cst30;
       Substituicao(i);
       // The amount alone also brings out the FCP-ST base and rate as zeros. CST 30 has no own-tax
       // tags, so Proprio is not called.
       i.vFCPST = V("1");
       i.vICMSDeson = V("2");
       i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiSuframa;
     },
     "<ICMS><ICMS30><orig>0</orig><CST>30</CST>" + kSubstituicao +
         "<vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>1.00</vFCPST><vICMSDeson>2.00</vICMSDeson>"
         "<motDesICMS>7</motDesICMS></ICMS30></ICMS>"},
    {"Cst40Versao200Zerado", kNormal, 2.00, [](TICMS& i) { i.CST = C::cst40; },
     "<ICMS><ICMS40><orig>0</orig><CST>40</CST></ICMS40></ICMS>"},
    {"Cst40Versao200ComValor", kNormal, 2.00,
     [](TICMS& i) {
       i.CST = C::cst40;
       // In version 2.00 the relieved amount goes in vICMS; the next row shows 4.00 ignoring that
       // field and writing vICMSDeson.
       i.vICMS = V("5");
       i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
     },
     "<ICMS><ICMS40><orig>0</orig><CST>40</CST><vICMS>5.00</vICMS><motDesICMS>9</motDesICMS></ICMS40></ICMS>"},
    {"Cst41ComDesoneracao", kNormal, 4.00,
     [](TICMS& i) {
       // CST 41 shares the ICMS40 element with 40 and 50; only the CST tag tells them apart.
       i.CST = C::cst41;
       i.vICMS = V("5");
       i.vICMSDeson = V("5");
       i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiSuframa;
     },
     "<ICMS><ICMS40><orig>0</orig><CST>41</CST><vICMSDeson>5.00</vICMSDeson><motDesICMS>7</motDesICMS></ICMS40>"
     "</ICMS>"},
    {"Cst50", kNormal, 4.00, [](TICMS& i) { i.CST = C::cst50; },
     "<ICMS><ICMS40><orig>0</orig><CST>50</CST></ICMS40></ICMS>"},
    {"Cst51SemModalidadeComFCPDiferido", kNormal, 4.00,
     [](TICMS& i) {
       i.CST = C::cst51;
       // No mode, no tag and no alert, while pRedBC is written even at zero. The amounts follow
       // the deferral: 100 at 18% is 18, half of it deferred is 9, and 9 remains due.
       i.modBC = TpcnDeterminacaoBaseIcms::dbiNenhum;
       i.vBC = V("100");
       i.pICMS = V("18");
       i.vICMSOp = V("18");
       i.pDif = V("50");
       i.vICMSDif = V("9");
       i.vICMS = V("9");
       i.pFCPDif = V("50");
       i.vFCPDif = V("1");
     },
     "<ICMS><ICMS51><orig>0</orig><CST>51</CST><pRedBC>0.0000</pRedBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
     "<vICMSOp>18.00</vICMSOp><pDif>50.0000</pDif><vICMSDif>9.00</vICMSDif><vICMS>9.00</vICMS>"
     "<pFCPDif>50.0000</pFCPDif><vFCPDif>1.00</vFCPDif></ICMS51></ICMS>"},
    {"Cst60Zerado", kNormal, 4.00, [](TICMS& i) { i.CST = C::cst60; },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>"},
    {"Cst60RetidoComFCP", kNormal, 4.00,
     [](TICMS& i) {
       // With retained values the base group is written first and the FCP trio after it; 10 at 2%
       // is 0.2. The row above shows that with all values at zero nothing but origin and code is
       // left.
       i.CST = C::cst60;
       Retido(i);
       i.vBCFCPSTRet = V("10");
       i.pFCPSTRet = V("2");
       i.vFCPSTRet = V("0.2");
     },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST>" + kRetido +
         "<vBCFCPSTRet>10.00</vBCFCPSTRet><pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>0.20</vFCPSTRet></ICMS60></ICMS>"},
    {"Cst60Versao310", kNormal, 3.10,
     [](TICMS& i) {
       // Version 3.10 keeps only the retained base and amount out of the four values Retido sets.
       i.CST = C::cst60;
       Retido(i);
     },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>0.80</vICMSSTRet></ICMS60>"
     "</ICMS>"},
    {"Cst60AntesDe200", kNormal, 1.10,
     [](TICMS& i) {
       // Before version 2.00 the tags are vBCST and vICMSST. They come out as zero although Retido
       // gave 10 and 0.8, because its values sit in the retained fields.
       i.CST = C::cst60;
       Retido(i);
     },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCST>0.00</vBCST><vICMSST>0.00</vICMSST></ICMS60></ICMS>"},
    {"Cst60Forcado938EmHomologacao",
     kNormal,
     4.00,
     [](TICMS& i) { i.CST = C::cst60; },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
     "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>",
     {},
     TForcarGeracaoTag::fgtSomenteHomologacao,
     TForcarGeracaoTag::fgtNunca,
     TpcnTipoAmbiente::taHomologacao},
    {"Cst60Forcado938SoEmHomologacaoNaProducao",
     kNormal,
     4.00,
     [](TICMS& i) { i.CST = C::cst60; },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>",
     {},
     TForcarGeracaoTag::fgtSomenteHomologacao},
    {"Cst60Forcado938NaProducao",
     kNormal,
     4.00,
     [](TICMS& i) { i.CST = C::cst60; },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
     "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>",
     {},
     TForcarGeracaoTag::fgtSomenteProducao},
    {"Cst60Forcado906ConsumidorFinal",
     kNormal,
     4.00,
     [](TICMS& i) { i.CST = C::cst60; },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST>" + kEfetivaZerada + "</ICMS60></ICMS>",
     {},
     TForcarGeracaoTag::fgtNunca,
     TForcarGeracaoTag::fgtSempre},
    {"Cst60Forcado906SemConsumidorFinal",
     kNormal,
     4.00,
     [](TICMS& i) { i.CST = C::cst60; },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST></ICMS60></ICMS>",
     {},
     TForcarGeracaoTag::fgtNunca,
     TForcarGeracaoTag::fgtSempre,
     TpcnTipoAmbiente::taProducao,
     TpcnConsumidorFinal::cfNao},
    {"Cst70Versao300ComDesoneracao", kNormal, 3.00,
     [](TICMS& i) {
       i.CST = C::cst70;
       Proprio(i);
       Substituicao(i);
       i.pRedBC = V("10");
       // Unlike CST 20, CST 70 writes the relief already in version 3.00.
       i.vICMSDeson = V("2");
       i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
     },
     "<ICMS><ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>10.00</pRedBC><vBC>100.00</vBC>"
     "<pICMS>18.00</pICMS><vICMS>18.00</vICMS><modBCST>4</modBCST><pMVAST>20.00</pMVAST><vBCST>120.00</vBCST>"
     "<pICMSST>18.00</pICMSST><vICMSST>3.60</vICMSST><vICMSDeson>2.00</vICMSDeson><motDesICMS>9</motDesICMS>"
     "</ICMS70></ICMS>"},
    {"Cst70ComFCP", kNormal, 4.00,
     [](TICMS& i) {
       // Fixes the order of the groups: own tax, its FCP, then substitution. With no FCP-ST value
       // set, no FCP-ST tag appears.
       i.CST = C::cst70;
       Proprio(i);
       Substituicao(i);
       i.pRedBC = V("10");
       i.vBCFCP = V("100");
       i.pFCP = V("2");
       i.vFCP = V("2");
     },
     "<ICMS><ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC><vBC>100.00</vBC>"
     "<pICMS>18.0000</pICMS><vICMS>18.00</vICMS><vBCFCP>100.00</vBCFCP><pFCP>2.0000</pFCP><vFCP>2.00</vFCP>" +
         kSubstituicao + "</ICMS70></ICMS>"},
    {"Cst80", kNormal, 4.00,
     [](TICMS& i) {
       i.CST = C::cst80;
       // The own-tax values are all ignored: CST 80 writes only origin and code.
       Proprio(i);
     },
     "<ICMS><ICMS80><orig>0</orig><CST>80</CST></ICMS80></ICMS>"},
    {"Cst90Zerado", kNormal, 4.00, [](TICMS& i) { i.CST = C::cst90; },
     "<ICMS><ICMS90><orig>0</orig><CST>90</CST></ICMS90></ICMS>"},
    {"Cst90Completo", kNormal, 4.00,
     [](TICMS& i) {
       // The text after kProprio is spelled out because it differs from the other codes: vFCP
       // stands alone, without base and rate, and pMVAST has two decimals, so kSubstituicao would
       // not match.
       i.CST = C::cst90;
       Proprio(i);
       Substituicao(i);
       i.vFCP = V("1");
       i.vICMSDeson = V("3");
       i.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
     },
     "<ICMS><ICMS90><orig>0</orig><CST>90</CST>" + kProprio +
         "<vFCP>1.00</vFCP><modBCST>4</modBCST><pMVAST>20.00</pMVAST><vBCST>120.00</vBCST><pICMSST>18.0000</pICMSST>"
         "<vICMSST>3.60</vICMSST><vICMSDeson>3.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS90></ICMS>"},
    {"Part90", kNormal, 4.00,
     [](TICMS& i) {
       // With no own or substitution values, those tags are left out instead of being written as
       // zeros. The output puts pBCOp before UFST, whatever the order of assignment.
       i.CST = C::cstPart90;
       i.vFCP = V("1");
       i.UFST = "MG";
       i.pBCOp = V("50");
     },
     "<ICMS><ICMSPart><orig>0</orig><CST>90</CST><pBCOp>50.0000</pBCOp><UFST>MG</UFST></ICMSPart></ICMS>"},
    {"Rep60Versao310", kNormal, 3.10,
     [](TICMS& i) {
       // The same code changes element with the version: ICMS60 here, ICMSST in the 4.00 row that
       // follows. The destination tags are written even though nothing was set for them.
       i.CST = C::cstRep60;
       Retido(i);
     },
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet><vICMSSTRet>0.80</vICMSSTRet>"
     "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMS60></ICMS>"},
    {"Rep60Versao400", kNormal, 4.00,
     [](TICMS& i) {
       i.CST = C::cstRep60;
       Retido(i);
       i.vBCSTDest = V("50");
       i.vICMSSTDest = V("9");
     },
     "<ICMS><ICMSST><orig>0</orig><CST>60</CST>" + kRetido +
         "<vBCSTDest>50.00</vBCSTDest><vICMSSTDest>9.00</vICMSSTDest></ICMSST></ICMS>"},
    {"Rep41Versao310ComFCPEEfetiva", kNormal, 3.10,
     [](TICMS& i) {
       // CST 41 uses ICMSST already in 3.10. The retained pair appears as zeros, and vBCEfet alone
       // brings out all four effective-tax tags.
       i.CST = C::cstRep41;
       i.vBCFCPSTRet = V("10");
       i.pFCPSTRet = V("2");
       i.vFCPSTRet = V("0.2");
       i.vBCEfet = V("50");
     },
     "<ICMS><ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
     "<vBCFCPSTRet>10.00</vBCFCPSTRet><pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>0.20</vFCPSTRet>"
     "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest><pRedBCEfet>0.0000</pRedBCEfet>"
     "<vBCEfet>50.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet></ICMSST></ICMS>"},
    {"Cst45IcmsDentroDeIcms", kNormal, 4.00, [](TICMS& i) { i.CST = C::cst45; },
     "<ICMS><ICMS><orig>0</orig><CST>45</CST></ICMS></ICMS>"},
    {"CstVazio",
     kNormal,
     4.00,
     [](TICMS& i) { i.CST = C::cstVazio; },
     "<ICMS><ICMS><orig>0</orig><CST/></ICMS></ICMS>",
     {"N12/CST - Nenhum valor informado"}},
    {"Cst02Monofasico", kNormal, 4.00,
     [](TICMS& i) {
       i.CST = C::cst02;
       // Single-phase tax is quantity times a fixed amount per unit: 100 x 1.2345 = 123.45.
       i.qBCMono = V("100");
       i.adRemICMS = V("1.2345");
       i.vICMSMono = V("123.45");
     },
     "<ICMS><ICMS02><orig>0</orig><CST>02</CST><qBCMono>100.0000</qBCMono><adRemICMS>1.2345</adRemICMS>"
     "<vICMSMono>123.45</vICMSMono></ICMS02></ICMS>"},
    {"Cst15ComReducao", kNormal, 4.00,
     [](TICMS& i) {
       // No quantity is set, and the quantity tags are then left out without an alert. The
       // reduction needs its reason beside it, so both fields are filled.
       i.CST = C::cst15;
       i.adRemICMS = V("1");
       i.vICMSMono = V("10");
       i.adRemICMSReten = V("0.5");
       i.vICMSMonoReten = V("5");
       i.pRedAdRem = V("10");
       i.motRedAdRem = TmotRedAdRem::motOutros;
     },
     "<ICMS><ICMS15><orig>0</orig><CST>15</CST><adRemICMS>1.0000</adRemICMS><vICMSMono>10.00</vICMSMono>"
     "<adRemICMSReten>0.5000</adRemICMSReten><vICMSMonoReten>5.00</vICMSMonoReten><pRedAdRem>10.00</pRedAdRem>"
     "<motRedAdRem>9</motRedAdRem></ICMS15></ICMS>"},
    {"Cst53Zerado", kNormal, 4.00, [](TICMS& i) { i.CST = C::cst53; },
     "<ICMS><ICMS53><orig>0</orig><CST>53</CST></ICMS53></ICMS>"},
    {"Cst61NoSimples", kSimples, 4.00,
     [](TICMS& i) {
       i.CST = C::cst61;
       // Filled to prove precedence: under Simples Nacional CST 61 still selects the group, and
       // the CSOSN is neither used nor written.
       i.CSOSN = S::csosn102;
       i.adRemICMSRet = V("1.2345");
       i.vICMSMonoRet = V("10");
     },
     "<ICMS><ICMS61><orig>0</orig><CST>61</CST><adRemICMSRet>1.2345</adRemICMSRet><vICMSMonoRet>10.00</vICMSMonoRet>"
     "</ICMS61></ICMS>"},
};

// Cases keyed by CSOSN, all under kSimples. The CST is left at its default, since a code such as
// 61 would take over the choice of group.
const CasoICMS kCasosSimples[] = {
    {"Csosn101", kSimples, 4.00,
     [](TICMS& i) {
       i.CSOSN = S::csosn101;
       i.pCredSN = V("2.56");
       i.vCredICMSSN = V("1.28");
     },
     "<ICMS><ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.5600</pCredSN><vCredICMSSN>1.28</vCredICMSSN>"
     "</ICMSSN101></ICMS>"},
    {"Csosn102", kSimples, 4.00,
     [](TICMS& i) {
       i.CSOSN = S::csosn102;
       // Own-tax values are ignored. CSOSN 102, 103, 300 and 400 all use the ICMSSN102 element and
       // differ only in the code.
       Proprio(i);
     },
     "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"},
    {"Csosn103", kSimples, 4.00, [](TICMS& i) { i.CSOSN = S::csosn103; },
     "<ICMS><ICMSSN102><orig>0</orig><CSOSN>103</CSOSN></ICMSSN102></ICMS>"},
    {"Csosn300", kSimples, 4.00, [](TICMS& i) { i.CSOSN = S::csosn300; },
     "<ICMS><ICMSSN102><orig>0</orig><CSOSN>300</CSOSN></ICMSSN102></ICMS>"},
    {"Csosn400", kSimples, 4.00, [](TICMS& i) { i.CSOSN = S::csosn400; },
     "<ICMS><ICMSSN102><orig>0</orig><CSOSN>400</CSOSN></ICMSSN102></ICMS>"},
    {"Csosn201", kSimples, 4.00,
     [](TICMS& i) {
       i.CSOSN = S::csosn201;
       Substituicao(i);
       // The credit pair is written for 201 but not for 202, where the next row sets pCredSN and
       // expects no trace of it.
       i.pCredSN = V("2.56");
       i.vCredICMSSN = V("1.28");
     },
     "<ICMS><ICMSSN201><orig>0</orig><CSOSN>201</CSOSN>" + kSubstituicao +
         "<pCredSN>2.5600</pCredSN><vCredICMSSN>1.28</vCredICMSSN></ICMSSN201></ICMS>"},
    {"Csosn202ComFCP", kSimples, 4.00,
     [](TICMS& i) {
       i.CSOSN = S::csosn202;
       Substituicao(i);
       // FCP-ST agrees with the substitution base: 120 at 2% is 2.4.
       i.vBCFCPST = V("120");
       i.pFCPST = V("2");
       i.vFCPST = V("2.4");
       i.pCredSN = V("2.56");
     },
     "<ICMS><ICMSSN202><orig>0</orig><CSOSN>202</CSOSN>" + kSubstituicao +
         "<vBCFCPST>120.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.40</vFCPST></ICMSSN202></ICMS>"},
    {"Csosn203", kSimples, 3.10,
     [](TICMS& i) {
       i.CSOSN = S::csosn203;
       Substituicao(i);
       // In version 3.10 the FCP-ST amount is dropped, while the rates already have four decimals,
       // so kSubstituicao still fits. CSOSN 203 shares the ICMSSN202 element.
       i.vFCPST = V("1");
     },
     "<ICMS><ICMSSN202><orig>0</orig><CSOSN>203</CSOSN>" + kSubstituicao + "</ICMSSN202></ICMS>"},
    {"Csosn500", kSimples, 4.00,
     [](TICMS& i) {
       i.CSOSN = S::csosn500;
       Retido(i);
     },
     "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN>" + kRetido + "</ICMSSN500></ICMS>"},
    {"Csosn500ComPSTInvalido",
     kSimples,
     4.00,
     [](TICMS& i) {
       i.CSOSN = S::csosn500;
       Retido(i);
       // Overrides the 18 from Retido, so it must come after it. A value that is too long raises
       // an alert but is still written in full: an alert does not remove the tag.
       i.pST = V("1234");
     },
     "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>10.00</vBCSTRet><pST>1234.0000</pST>"
     "<vICMSSubstituto>1.00</vICMSSubstituto><vICMSSTRet>0.80</vICMSSTRet></ICMSSN500></ICMS>",
     {"N26.1/pST - Tamanho maior que o máximo permitido [1234]"}},
    {"Csosn500Versao310Forcado938",
     kSimples,
     3.10,
     [](TICMS& i) { i.CSOSN = S::csosn500; },
     "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
     "</ICMSSN500></ICMS>",
     {},
     TForcarGeracaoTag::fgtSempre},
    {"Csosn500ComFCPEEfetiva", kSimples, 4.00,
     [](TICMS& i) {
       i.CSOSN = S::csosn500;
       // One value from each of two groups: each brings out its own companions as zeros, while the
       // retained group, with nothing set, stays out.
       i.vFCPSTRet = V("0.2");
       i.vICMSEfet = V("1");
     },
     "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCFCPSTRet>0.00</vBCFCPSTRet><pFCPSTRet>0.0000</pFCPSTRet>"
     "<vFCPSTRet>0.20</vFCPSTRet><pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet>"
     "<vICMSEfet>1.00</vICMSEfet></ICMSSN500></ICMS>"},
    {"Csosn900Zerado", kSimples, 4.00, [](TICMS& i) { i.CSOSN = S::csosn900; },
     "<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900></ICMS>"},
    {"Csosn900Completo", kSimples, 4.00,
     [](TICMS& i) {
       // Here pRedBC follows vBC and has four decimals, and vFCPST alone brings out its base and
       // rate as zeros. The row above shows the same code reduced to origin and code when nothing
       // is set.
       i.CSOSN = S::csosn900;
       Proprio(i);
       Substituicao(i);
       i.pRedBC = V("5");
       i.vFCPST = V("1");
       i.pCredSN = V("2.56");
       i.vCredICMSSN = V("1.28");
     },
     "<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><modBC>3</modBC><vBC>100.00</vBC><pRedBC>5.0000</pRedBC>"
     "<pICMS>18.0000</pICMS><vICMS>18.00</vICMS>" +
         kSubstituicao +
         "<vBCFCPST>0.00</vBCFCPST><pFCPST>0.0000</pFCPST><vFCPST>1.00</vFCPST><pCredSN>2.5600</pCredSN>"
         "<vCredICMSSN>1.28</vCredICMSSN></ICMSSN900></ICMS>"},
    {"CsosnVazio",
     kSimples,
     4.00,
     [](TICMS& i) { i.CSOSN = S::csosnVazio; },
     "<ICMS><ICMSSN><orig>0</orig><CSOSN/></ICMSSN></ICMS>",
     {"N12a/CSOSN - Nenhum valor informado"}},
};

// Both tables run through the same test body; the prefix separates them in the test names, so a
// CST or CSOSN run can be filtered on its own.
INSTANTIATE_TEST_SUITE_P(PorCST, GrupoICMS, ::testing::ValuesIn(kCasosCST), PeloNome());
INSTANTIATE_TEST_SUITE_P(PorCSOSN, GrupoICMS, ::testing::ValuesIn(kCasosSimples), PeloNome());

// Uses the default alert format, which the table test replaces, to check that the path names the
// item and the group. The fault is put in the second item so that nItem must read 2, not the index
// 1.
TEST_F(EscritorNFeTeste, AlertaDoICMSTrazOCaminhoDoGrupo) {
  TNFe nfe = NFCeSemComprador();
  nfe.Det[1].Imposto.ICMS.CSOSN = S::csosn101;
  // Six integer digits exceed the size allowed for the rate; it is the only bad value, so exactly
  // one alert is expected, with the value in brackets.
  nfe.Det[1].Imposto.ICMS.pCredSN = V("123456");
  TNFeW escritor(nfe);
  escritor.GerarXml();
  EXPECT_EQ(escritor.Gerador.ListaDeAlertas,
            Alertas{"TAG:<det nItem=\"2\"><imposto><ICMS><ICMSSN101> ID:N29/pCredSN(Alíquota aplicável de cálculo do "
                    "crédito (Simples Nacional).) - Tamanho maior que o máximo permitido [123456]."});
}

}  // namespace
}  // namespace pcn::testes
