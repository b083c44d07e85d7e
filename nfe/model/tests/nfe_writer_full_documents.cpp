/*
 * Builds complete invoice trees with fixed contents for the writer's tests, in layers.
 * NFCeCompleta starts from the CPF NFC-e of the shared fixtures and fills taxes, totals, payments
 * and closing groups; NFe55Completa starts from that result, converts it with TornarNFe and adds
 * the header groups, items 3 to 8 and the remaining sections. The local helpers edit the TNFe they
 * receive, and those that call New append, so running one twice on a document would duplicate its
 * entries. Totals are literals, not sums taken from the items, so a changed item amount does not
 * carry over to them.
 */
#include "nfe/model/tests/nfe_writer_full_documents.h"

#include "dfe/base/chave_acesso.h"
#include "nfe/model/tests/nfe_writer_documents.h"
#include "nfe/model/tests/nfe_writer_fixtures.h"

namespace pcn::testes {
namespace {

using util::Currency;
using util::DateTime;

// Appends one payment and returns a reference to the stored entry, so that callers can add what
// only some methods need, such as the card's cAut. The list is not cleared here: both callers run
// pag.Clear() first, otherwise the new payments would follow those already in the document.
TpagCollectionItem& Pagamento(TNFe& nfe, TpcnFormaPagamento forma, const char* valor) {
  TpagCollectionItem& pag = nfe.pag.New();
  pag.tPag = forma;
  pag.vPag = V(valor);
  return pag;
}

// Called only by NFCeCompleta; NFe55Completa inherits the result and adds its own infAdFisco and a
// second process reference on top.
void InformacoesFinais(TNFe& nfe) {
  TInfAdic& info = nfe.InfAdic;
  // The ampersand here, and the quotes and angle brackets in xCampo below, are characters that XML
  // treats specially, so the golden file pins how the writer escapes them.
  info.infCpl = "TROCA EM ATE 7 DIAS & SEM CUSTO";
  TobsItem& obs = info.obsCont.New();
  obs.xCampo = "Vendedor \"A&B\" <1>";
  obs.xTexto = "MARIA";
  TobsItem& fisco = info.obsFisco.New();
  // The spaces at both ends are deliberate input: trimming them here would remove the only padded
  // value in this group.
  fisco.xCampo = " Regime ";
  fisco.xTexto = "ESPECIAL";
  TprocRefCollectionItem& processo = info.procRef.New();
  processo.nProc = "123456";
  processo.indProc = TpcnIndicadorProcesso::ipSEFAZ;
  processo.tpAto = TtpAto::taTermoAcordo;
  nfe.infIntermed.CNPJ = "06990590000123";
  nfe.infIntermed.idCadIntTran = "LOJA-EXEMPLO";
  nfe.infRespTec.CNPJ = "03217045000100";
  nfe.infRespTec.xContato = "SUPORTE PDV";
  nfe.infRespTec.email = "suporte@exemplo.com.br";
  nfe.infRespTec.fone = "1130304040";
}

// Gives the same key on each call, because every part, cNF included, is fixed. GruposDoCabecalho
// uses it for refNFe and refNFeSig and ItemExportacao for chNFe, so a change here moves three
// places in the golden XML.
std::string ChaveReferenciada() {
  dfe::DadosChaveAcesso dados;
  dados.cUF = 35;
  dados.dEmi = DateTime::Encode(2026, 2, 1);
  dados.CNPJCPF = kCNPJEmitente;
  dados.modelo = 55;
  dados.serie = 1;
  dados.nNF = 77;
  dados.tpEmis = 1;
  dados.cNF = 10203040;
  return dfe::MontarChaveAcesso(dados);
}

std::string ChaveDoCTe() {
  dfe::DadosChaveAcesso dados;
  dados.cUF = 35;
  dados.dEmi = DateTime::Encode(2026, 2, 5);
  dados.CNPJCPF = "19131243000197";
  // Model 57 is what sets this key apart as a CT-e; the NF-e key above has 55.
  dados.modelo = 57;
  dados.serie = 1;
  dados.nNF = 4455;
  dados.tpEmis = 1;
  dados.cNF = 50607080;
  return dfe::MontarChaveAcesso(dados);
}

// One reference of each kind, the pick-up and delivery places and two authorised parties.
void GruposDoCabecalho(TNFe& nfe) {
  // Each reference gets its own NFref entry, since an entry holds a single kind of reference.
  // Filling two kinds in the same entry would no longer give one element per document.
  nfe.Ide.NFref.New().refNFe = ChaveReferenciada();
  nfe.Ide.NFref.New().refNFeSig = ChaveReferenciada();
  TRefNF& nota = nfe.Ide.NFref.New().RefNF;
  nota.cUF = 35;
  nota.AAMM = "2601";
  nota.CNPJ = kCNPJEmitente;
  nota.modelo = 1;
  nota.serie = 2;
  nota.nNF = 345;
  TRefNFP& produtor = nfe.Ide.NFref.New().RefNFP;
  produtor.cUF = 31;
  produtor.AAMM = "2512";
  // Eleven digits, a CPF, where the issuer of the previous reference is given by CNPJ. The field
  // accepts both, so the length tells them apart.
  produtor.CNPJCPF = "39053344705";
  produtor.IE = "ISENTO";
  produtor.modelo = "04";
  produtor.serie = 0;
  produtor.nNF = 12;
  nfe.Ide.NFref.New().refCTe = ChaveDoCTe();
  TRefECF& cupom = nfe.Ide.NFref.New().RefECF;
  cupom.modelo = TpcnECFModRef::ECFModRef2D;
  cupom.nECF = "1";
  cupom.nCOO = "123456";

  // The pick-up place leaves out complement, country, phone, e-mail and state registration, while
  // the delivery place below fills them, so optional address tags are covered both absent and
  // present.
  TRetirada& retirada = nfe.Retirada;
  retirada.CNPJCPF = "19131243000197";
  retirada.xNome = "DEPOSITO CENTRAL";
  retirada.xLgr = "RODOVIA ANHANGUERA";
  retirada.nro = "KM 95";
  retirada.xBairro = "DISTRITO INDUSTRIAL";
  retirada.cMun = 3509502;
  retirada.xMun = "CAMPINAS";
  retirada.UF = "SP";
  retirada.CEP = 13065000;
  TEntrega& entrega = nfe.Entrega;
  entrega.CNPJCPF = "39053344705";
  entrega.xNome = "JOSE DA SILVA";
  entrega.xLgr = "RUA DOS GUAJAJARAS";
  entrega.nro = "40";
  entrega.xCpl = "LOJA 2";
  entrega.xBairro = "CENTRO";
  entrega.cMun = 3106200;
  entrega.xMun = "BELO HORIZONTE";
  entrega.UF = "MG";
  entrega.CEP = 30180100;
  entrega.cPais = 1058;
  entrega.xPais = "BRASIL";
  // Typed with punctuation, unlike the digits-only phone in infRespTec, so formatted input reaches
  // the writer too.
  entrega.fone = "(31) 3333-4444";
  entrega.Email = "entrega@exemplo.com.br";
  entrega.IE = "ISENTO";

  // One 14-digit and one 11-digit number, so the list holds both a company and a person.
  nfe.autXML.New().CNPJCPF = "03217045000100";
  nfe.autXML.New().CNPJCPF = "39053344705";
}

// Item 3: an imported engine with its import declaration, II and the new-vehicle group.
void ItemImportado(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe, 3, "5005", "MOTOCICLETA 150CC", 1, 9000);
  item.Prod.NCM = "87112020";
  item.Imposto.ICMS.CST = TpcnCSTIcms::cst41;
  // Declarations and their additions are nested lists: adi belongs to this di, and a further
  // addition would need another New on di.adi, not on the item.
  TDICollectionItem& di = item.Prod.DI.New();
  di.nDi = "2612345678";
  di.dDi = DateTime::Encode(2026, 2, 10);
  di.xLocDesemb = "PORTO DE SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = DateTime::Encode(2026, 2, 12);
  di.tpViaTransp = TpcnTipoViaTransp::tvMaritima;
  di.vAFRMM = V("125.50");
  di.tpIntermedio = TpcnTipoIntermedio::tiContaPropria;
  di.cExportador = "EXP-001";
  TAdiCollectionItem& adi = di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 1;
  adi.cFabricante = "FABRICANTE XYZ";
  TII& ii = item.Imposto.II;
  ii.vBc = V("8000.00");
  ii.vDespAdu = V("150.00");
  ii.vII = V("1600.00");
  ii.vIOF = V("30.00");
  // veicProd is a single structure inside the product, so it is filled in place; the medicine and
  // weapon groups are lists and need New.
  TveicProd& veiculo = item.Prod.veicProd;
  veiculo.tpOP = TpcnTipoOperacao::toVendaConcessionaria;
  veiculo.chassi = "9BWZZZ377VT004251";
  veiculo.cCor = "01";
  veiculo.xCor = "VERMELHA";
  veiculo.pot = "15";
  veiculo.Cilin = "150";
  veiculo.pesoL = "120";
  veiculo.pesoB = "130";
  veiculo.nSerie = "123456789";
  veiculo.tpComb = "02";
  veiculo.nMotor = "MTR150X2026";
  veiculo.CMT = "0.2500";
  veiculo.dist = "1300";
  veiculo.anoMod = 2026;
  veiculo.anoFab = 2026;
  veiculo.tpPint = "S";
  veiculo.tpVeic = 4;
  veiculo.espVeic = 1;
  veiculo.VIN = "N";
  veiculo.condVeic = TpcnCondicaoVeiculo::cvAcabado;
  veiculo.cMod = "123456";
  veiculo.cCorDENATRAN = "11";
  veiculo.lota = 2;
  veiculo.tpRest = 0;
}

// Item 4: a medicine with two traceability batches.
void ItemMedicamento(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe, 4, "6006", "DIPIRONA 500MG 10 COMP", 2, 7.25);
  item.Prod.NCM = "30049099";
  item.Imposto.ICMS.CST = TpcnCSTIcms::cst40;
  // Both batches carry a quantity of 1, which together match the 2 passed to NovoItem. Changing
  // the item's quantity means changing qLote or the number of batches as well.
  for (const char* lote : {"L2026A", "L2026B"}) {
    TRastroCollectionItem& rastro = item.Prod.rastro.New();
    rastro.nLote = lote;
    rastro.qLote = V("1");
    rastro.dFab = DateTime::Encode(2026, 1, 5);
    rastro.dVal = DateTime::Encode(2028, 1, 5);
  }
  TmedCollectionItem& med = item.Prod.med.New();
  med.cProdANVISA = "1234567890123";
  med.vPMC = V("9.80");
}

// Item 5: a weapon.
void ItemArma(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe, 5, "7007", "CARABINA DE PRESSAO", 1, 850);
  item.Prod.NCM = "93040000";
  item.Imposto.ICMS.CST = TpcnCSTIcms::cst40;
  TarmaCollectionItem& arma = item.Prod.arma.New();
  arma.tpArma = TpcnTipoArma::taUsoPermitido;
  arma.nSerie = "CP12345";
  arma.nCano = "CN54321";
  arma.descr = "CARABINA DE PRESSAO CALIBRE 5.5";
}

// Item 6: liquefied petroleum gas with every fuel sub-group.
void ItemCombustivel(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe, 6, "8008", "GAS LIQUEFEITO P13", 1, 110);
  item.Prod.NCM = "27111910";
  item.Prod.CFOP = "5656";
  item.Imposto.ICMS.CST = TpcnCSTIcms::cst40;
  TComb& comb = item.Prod.comb;
  comb.cProdANP = 210203001;
  comb.descANP = "GLP";
  // The three gas shares add up to 100: 97.5 + 2.5 + 0. The zero is set on purpose, to complete
  // the trio.
  comb.pGLP = V("97.5");
  comb.pGNn = V("2.5");
  comb.pGNi = V("0");
  comb.vPart = V("105.00");
  comb.CODIF = "123456789";
  comb.qTemp = V("13.0000");
  comb.UFcons = "SP";
  // The fuel figures agree with one another: 13 x 0.1000 gives the CIDE of 1.30, and the pump
  // readings below, 1013.000 - 1000.000, give the same 13 as qTemp.
  comb.CIDE.qBCProd = V("13");
  comb.CIDE.vAliqProd = V("0.1000");
  comb.CIDE.vCIDE = V("1.30");
  comb.encerrante.nBico = 1;
  comb.encerrante.nTanque = 2;
  comb.encerrante.vEncIni = V("1000.000");
  comb.encerrante.vEncFin = V("1013.000");
  comb.pBio = V("0.5");
  TorigCombCollectionItem& origem = comb.origComb.New();
  origem.indImport = TindImport::iiNacional;
  origem.cUFOrig = 35;
  origem.pOrig = V("100");
}

// Item 7: a service under ISSQN.
void ItemServico(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe, 7, "9009", "INSTALACAO DE SOFTWARE", 1, 200);
  // A service has no goods classification, hence "00". No ICMS code is set on this item, unlike
  // the goods, because ISSQN is the tax that applies; 200.00 at 5% gives its 10.00.
  item.Prod.NCM = "00";
  item.Prod.CFOP = "5933";
  TISSQN& issqn = item.Imposto.ISSQN;
  issqn.vBC = V("200.00");
  issqn.vAliq = V("5");
  issqn.vISSQN = V("10.00");
  issqn.cMunFG = 3550308;
  issqn.cListServ = "01.07";
  issqn.indISS = TpcnindISS::iiExigivel;
  issqn.indIncentivo = TpcnindIncentivo::iiNao;
}

// Item 8: an export item with its indirect-export registration.
void ItemExportacao(TNFe& nfe) {
  TDetCollectionItem& item = NovoItem(nfe, 8, "1010", "CAFE EM GRAOS SACA 60KG", 1, 1500);
  item.Prod.NCM = "09011110";
  item.Imposto.ICMS.CST = TpcnCSTIcms::cst41;
  TdetExportCollectionItem& exportacao = item.Prod.detExport.New();
  exportacao.chNFe = ChaveReferenciada();
  exportacao.qExport = V("1");
}

// Replaces every total that NFCeCompleta had set, so it has to run after it. Several amounts
// repeat item values and must be kept in step by hand: vII 1600.00 from item 3, vIPI 1.50 from
// item 1, vIPIDevol 0.25 from item 2 and the ISSQN 10.00 from item 7.
void Totais(TNFe& nfe) {
  TICMSTot& tot = nfe.Total.ICMSTot;
  tot.vBC = V("14.97");
  tot.vICMS = V("2.69");
  tot.vFCPUFDest = V("0.15");
  tot.vICMSUFDest = V("0.60");
  tot.vProd = V("11593.97");
  tot.vII = V("1600.00");
  tot.vIPI = V("1.50");
  tot.vIPIDevol = V("0.25");
  tot.vPIS = V("0.25");
  tot.vCOFINS = V("1.14");
  tot.vNF = V("11395.47");
  tot.vTotTrib = V("1500.00");
  TISSQNtot& iss = nfe.Total.ISSQNtot;
  iss.vServ = V("200.00");
  iss.vBC = V("200.00");
  iss.vISS = V("10.00");
  iss.dCompet = DateTime::Encode(2026, 3, 10);
  iss.cRegTrib = TpcnRegTribISSQN::RTISSMEEPP;
  TretTrib& ret = nfe.Total.retTrib;
  ret.vRetPIS = V("1.30");
  ret.vRetCOFINS = V("6.00");
}

void Transporte(TNFe& nfe) {
  TTransp& transp = nfe.Transp;
  transp.modFrete = TpcnModalidadeFrete::mfContaEmitente;
  transp.Transporta.CNPJCPF = "19131243000197";
  transp.Transporta.xNome = "TRANSPORTES RAPIDOS LTDA";
  transp.Transporta.IE = "ISENTO";
  transp.Transporta.xEnder = "AV BRASIL 1000";
  transp.Transporta.xMun = "CAMPINAS";
  transp.Transporta.UF = "SP";
  // The retained ICMS is consistent: 150.00 at 12% is 18.00.
  transp.retTransp.vServ = V("150.00");
  transp.retTransp.vBCRet = V("150.00");
  transp.retTransp.pICMSRet = V("12");
  transp.retTransp.vICMSRet = V("18.00");
  // Written with a dot, while the item CFOPs such as "5656" are plain digits.
  transp.retTransp.CFOP = "5.353";
  transp.retTransp.cMunFG = 3509502;
  transp.veicTransp.placa = "ABC1D23";
  transp.veicTransp.UF = "SP";
  transp.veicTransp.RNTC = "12345678";
  TreboqueCollectionItem& reboque = transp.Reboque.New();
  reboque.placa = "XYZ9A87";
  reboque.UF = "MG";
  TVolCollectionItem& vol = transp.Vol.New();
  vol.qVol = 3;
  vol.esp = "CAIXA";
  vol.marca = "EXEMPLO";
  vol.nVol = "1-3";
  vol.pesoL = V("250.5");
  vol.pesoB = V("262.75");
  // Seals hang from the volume, not from the transport group, so both go to the entry created
  // above.
  vol.Lacres.New().nLacre = "LACRE-001";
  vol.Lacres.New().nLacre = "LACRE-002";
}

void Cobranca(TNFe& nfe) {
  TFat& fat = nfe.Cobr.Fat;
  fat.nFat = "1234";
  fat.vOrig = V("11395.47");
  fat.vLiq = V("11395.47");
  // The total 11395.47 is odd in cents and cannot be halved evenly, so the second instalment takes
  // the extra cent: 5697.73 + 5697.74 = 11395.47.
  const char* valores[] = {"5697.73", "5697.74"};
  for (int i = 0; i < 2; ++i) {
    TDupCollectionItem& dup = nfe.Cobr.Dup.New();
    // Gives "001" and "002". The fixed "00" prefix keeps three digits only up to the ninth
    // instalment.
    dup.nDup = "00" + std::to_string(i + 1);
    // April 10 and May 10; adding i to the month works only while the result stays within 12.
    dup.dVenc = DateTime::Encode(2026, 4 + i, 10);
    dup.vDup = V(valores[i]);
  }
}

void Cana(TNFe& nfe) {
  TCana& cana = nfe.cana;
  cana.safra = "2025/2026";
  cana.ref = "03/2026";
  // Two days of 10.5 make the month's 21, and with the earlier 100.25 the grand total is 121.25.
  // Adding a day requires new values for qTotMes and qTotGer.
  for (int dia : {1, 2}) {
    TForDiaCollectionItem& fornecimento = cana.fordia.New();
    fornecimento.dia = dia;
    fornecimento.qtde = V("10.5");
  }
  cana.qTotMes = 21;
  cana.qTotAnt = 100.25;
  cana.qTotGer = 121.25;
  TDeducCollectionItem& deducao = cana.deduc.New();
  deducao.xDed = "TAXA DE TRANSPORTE";
  deducao.vDed = V("50.00");
  cana.vFor = V("2100.00");
  cana.vTotDed = V("50.00");
  // Supply value less deductions: 2100.00 - 50.00.
  cana.vLiqFor = V("2050.00");
}

}  // namespace

// Changes only the identification fields and the buyer's address; items, payments and the buyer's
// document stay as they were. The interstate destination and the Minas Gerais address belong
// together, so change them as a pair.
void TornarNFe(TNFe& nfe) {
  nfe.Ide.modelo = 55;
  nfe.Ide.tpImp = TpcnTipoImpressao::tiRetrato;
  nfe.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
  nfe.Ide.indPres = TpcnPresencaComprador::pcNao;
  TenderDest& endereco = nfe.Dest.EnderDest;
  endereco.xLgr = "RUA DA BAHIA";
  endereco.nro = "1200";
  endereco.xBairro = "CENTRO";
  endereco.cMun = 3106200;
  endereco.xMun = "BELO HORIZONTE";
  endereco.UF = "MG";
  endereco.CEP = 30160011;
  endereco.cPais = 1058;
  endereco.xPais = "BRASIL";
}

TNFe NFeComCPF() {
  TNFe nfe = NFCeComCPF();
  TornarNFe(nfe);
  return nfe;
}

TNFe NFCeCompleta() {
  TNFe nfe = NFCeComCPF();
  TImposto& leite = nfe.Det[0].Imposto;
  leite.vTotTrib = V("2.10");
  leite.PIS.CST = TpcnCstPis::pis49;
  leite.COFINS.CST = TpcnCstCofins::cof07;
  TImposto& refri = nfe.Det[1].Imposto;
  refri.PIS.CST = TpcnCstPis::pis01;
  // Amounts are rounded to cents: 8.50 at 0.65% is 0.05525, stored as 0.06, and COFINS at 3% is
  // 0.255, stored as 0.26. Both are repeated in the totals below.
  refri.PIS.vBC = V("8.50");
  refri.PIS.pPIS = V("0.65");
  refri.PIS.vPIS = V("0.06");
  refri.COFINS.CST = TpcnCstCofins::cof01;
  refri.COFINS.vBC = V("8.50");
  refri.COFINS.pCOFINS = V("3");
  refri.COFINS.vCOFINS = V("0.26");
  TICMSTot& tot = nfe.Total.ICMSTot;
  tot.vBC = V("14.97");
  tot.vICMS = V("2.69");
  tot.vProd = V("23.47");
  tot.vPIS = V("0.06");
  tot.vCOFINS = V("0.26");
  tot.vNF = V("23.47");
  tot.vTotTrib = V("2.10");
  // Drops the payments that came with the base document, so that exactly the two below remain.
  nfe.pag.Clear();
  Pagamento(nfe, TpcnFormaPagamento::fpDinheiro, "20.00").indPag = TpcnIndicadorPagamento::ipVista;
  TpagCollectionItem& cartao = Pagamento(nfe, TpcnFormaPagamento::fpCartaoCredito, "13.47");
  cartao.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
  cartao.CNPJ = "01027058000191";
  cartao.cAut = "000123";
  // Change is what was paid beyond the total: 20.00 + 13.47 - 23.47 = 10.00.
  nfe.pag.vTroco = V("10.00");
  InformacoesFinais(nfe);
  return nfe;
}

TNFe NFe55Completa() {
  TNFe nfe = NFCeCompleta();
  TornarNFe(nfe);

  TDetCollectionItem& leite = nfe.Det[0];
  TIPI& ipi = leite.Imposto.IPI;
  // A taxed code with base and rate: 14.97 at 10% is 1.497, rounded to 1.50. Item 2 gets a code
  // without values, to cover the untaxed form.
  ipi.CST = TpcnCstIpi::ipi50;
  ipi.vBC = V("14.97");
  ipi.pIPI = V("10");
  ipi.vIPI = V("1.50");
  leite.Imposto.ICMSUFDest.vBCUFDest = V("14.97");
  leite.Imposto.ICMSUFDest.vBCFCPUFDest = V("14.97");
  leite.Imposto.ICMSUFDest.pFCPUFDest = V("1");
  leite.Imposto.ICMSUFDest.pICMSUFDest = V("18");
  leite.Imposto.ICMSUFDest.pICMSInter = V("12");
  leite.Imposto.ICMSUFDest.pICMSInterPart = V("100");
  leite.Imposto.ICMSUFDest.vFCPUFDest = V("0.15");
  leite.Imposto.ICMSUFDest.vICMSUFDest = V("0.60");
  leite.obsCont.xCampo = "Lote <interno>";
  leite.obsCont.xTexto = "L-77";
  leite.obsFisco.xCampo = "Benef\"icio\"";
  leite.obsFisco.xTexto = "SEM";

  TDetCollectionItem& refri = nfe.Det[1];
  refri.Imposto.IPI.CST = TpcnCstIpi::ipi53;
  // Moves this item from PIS by percentage to PIS by quantity. The base and rate left by
  // NFCeCompleta are reset so that only the quantity pair describes the tax: 2 x 0.1000 = 0.20.
  refri.Imposto.PIS.CST = TpcnCstPis::pis49;
  refri.Imposto.PIS.vBC = Currency();
  refri.Imposto.PIS.pPIS = Currency();
  refri.Imposto.PIS.qBCProd = V("2");
  refri.Imposto.PIS.vAliqProd = V("0.1000");
  refri.Imposto.PIS.vPIS = V("0.20");
  refri.Imposto.PISST.vBc = V("8.50");
  refri.Imposto.PISST.pPis = V("0.65");
  refri.Imposto.PISST.vPIS = V("0.06");
  // PIS-ST is marked as not part of the total and COFINS-ST below as part of it, so both settings
  // of the indicator are exercised.
  refri.Imposto.PISST.indSomaPISST = TIndSomaPISST::ispPISSTNaoCompoe;
  refri.Imposto.COFINS.CST = TpcnCstCofins::cof07;
  // COFINS-ST is given by quantity, 2 x 0.4400 = 0.88, while PIS-ST above is given by base and
  // rate.
  refri.Imposto.COFINSST.qBCProd = V("2");
  refri.Imposto.COFINSST.vAliqProd = V("0.4400");
  refri.Imposto.COFINSST.vCOFINS = V("0.88");
  refri.Imposto.COFINSST.indSomaCOFINSST = TIndSomaCOFINSST::iscCOFINSSTCompoe;
  refri.pDevol = V("50");
  refri.vIPIDevol = V("0.25");

  // Last use of the references to items 1 and 2. Keep such edits above the helpers that follow,
  // which create further items, so that no reference is held while the item list grows.
  leite.Prod.NVE.New().NVE = "AA0001";
  leite.Prod.NVE.New().NVE = "BB0002";

  GruposDoCabecalho(nfe);
  ItemImportado(nfe);
  ItemMedicamento(nfe);
  ItemArma(nfe);
  ItemCombustivel(nfe);
  ItemServico(nfe);
  ItemExportacao(nfe);

  Totais(nfe);
  Transporte(nfe);
  Cobranca(nfe);
  // Removes the cash and card payments inherited from NFCeCompleta; the single bank slip then
  // covers the whole 11395.47.
  nfe.pag.Clear();
  TpagCollectionItem& boleto = Pagamento(nfe, TpcnFormaPagamento::fpBoletoBancario, "11395.47");
  boleto.indPag = TpcnIndicadorPagamento::ipPrazo;
  // The 10.00 of change belonged to the cash payment, so it is reset explicitly.
  nfe.pag.vTroco = Currency();
  nfe.InfAdic.infAdFisco = "DOCUMENTO EMITIDO POR ME OU EPP";
  // Second process reference; the first came from InformacoesFinais through NFCeCompleta.
  TprocRefCollectionItem& judicial = nfe.InfAdic.procRef.New();
  judicial.nProc = "0001234-56.2026";
  judicial.indProc = TpcnIndicadorProcesso::ipJusticaFederal;
  judicial.tpAto = TtpAto::taRegimeEspecial;
  nfe.exporta.UFSaidaPais = "SP";
  nfe.exporta.xLocExporta = "PORTO DE SANTOS";
  nfe.exporta.xLocDespacho = "RECINTO ALFANDEGADO";
  nfe.compra.xNEmp = "2026NE000123";
  nfe.compra.xPed = "PED-998";
  nfe.compra.xCont = "CONTRATO 45/2026";
  Cana(nfe);
  return nfe;
}

}  // namespace pcn::testes
