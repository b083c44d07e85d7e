/*
 * Builds the sample NFC-e documents that the writer tests feed to GerarXml. Shared helpers fill
 * the identification, the issuer, the items and the payments, and two of the four documents start
 * from a simpler one and change it. Editing a base document therefore alters the derived one too,
 * along with the access keys and XML texts the tests expect. Amounts, dates and codes are
 * constants, and the document Id is left unset for the writer to fill in.
 */
#include "nfe/model/tests/nfe_writer_documents.h"

#include "dfe/base/chave_acesso.h"

namespace pcn::testes {
namespace {

using util::Currency;

void PreencherEmitente(TNFe& nfe, TpcnCRT crt) {
  TEmit& emit = nfe.Emit;
  emit.CNPJCPF = kCNPJEmitente;
  emit.xNome = "MERCADO EXEMPLO LTDA";
  emit.xFant = "MERCADO EXEMPLO";
  emit.EnderEmit.xLgr = "RUA DAS FLORES";
  emit.EnderEmit.nro = "100";
  emit.EnderEmit.xBairro = "CENTRO";
  emit.EnderEmit.cMun = 3550308;
  emit.EnderEmit.xMun = "SAO PAULO";
  emit.EnderEmit.UF = "SP";
  // Held as a number, so the leading zero of the eight-digit postal code 01001000 is not stored.
  emit.EnderEmit.CEP = 1001000;
  emit.EnderEmit.xPais = "BRASIL";
  emit.EnderEmit.fone = "(11) 3333-4444";
  emit.IE = "110.042.490.114";
  emit.CRT = crt;
}

void PreencherIdentificacao(TNFe& nfe, TpcnTipoAmbiente tpAmb) {
  nfe.infNFe.SetVersao(4.00);
  TIde& ide = nfe.Ide;
  ide.cUF = 35;
  // A non-zero code keeps the access key the same on each run; with zero the writer draws one.
  // State, date, model, series and number above and below enter the key as well.
  ide.cNF = 12345678;
  ide.natOp = "VENDA DE MERCADORIA";
  ide.modelo = 65;
  ide.serie = 1;
  ide.nNF = 1234;
  ide.dEmi = DataEmissao();
  ide.tpNF = TpcnTipoNFe::tnSaida;
  ide.idDest = TpcnDestinoOperacao::doInterna;
  ide.cMunFG = 3550308;
  ide.tpImp = TpcnTipoImpressao::tiNFCe;
  ide.tpEmis = TpcnTipoEmissao::teNormal;
  ide.tpAmb = tpAmb;
  ide.finNFe = TpcnFinalidadeNFe::fnNormal;
  ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
  ide.indPres = TpcnPresencaComprador::pcPresencial;
  ide.procEmi = TpcnProcessoEmissao::peAplicativoContribuinte;
  ide.verProc = "PDV 1.0";
  nfe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
}

void Pagamento(TNFe& nfe, TpcnFormaPagamento forma, const char* valor) {
  TpagCollectionItem& pag = nfe.pag.New();
  pag.tPag = forma;
  pag.vPag = Currency::Parse(valor);
}

}  // namespace

util::DateTime DataEmissao() { return util::DateTime::Encode(2026, 3, 10, 14, 30, 15); }

TDetCollectionItem& NovoItem(TNFe& nfe, int nItem, const std::string& cProd, const std::string& xProd, double qCom,
                             double vUnCom) {
  TDetCollectionItem& item = nfe.Det.New();
  TProd& prod = item.Prod;
  prod.nItem = nItem;
  prod.cProd = cProd;
  prod.xProd = xProd;
  prod.NCM = "19052090";
  prod.CFOP = "5102";
  prod.uCom = "UN";
  prod.qCom = Currency::FromDouble(qCom);
  prod.vUnCom = vUnCom;
  // The product is computed in double and then rounded to cents, for example 3 x 4.99 = 14.97. The
  // other amounts of the documents rely on this value.
  prod.vProd = Currency::FromDouble(qCom * vUnCom).Round(2);
  prod.uTrib = "UN";
  // The taxable unit equals the commercial one here, so quantity and unit price are simply
  // repeated.
  prod.qTrib = prod.qCom;
  prod.vUnTrib = vUnCom;
  prod.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
  return item;
}

TNFe NFCeSemComprador() {
  TNFe nfe;
  PreencherIdentificacao(nfe, TpcnTipoAmbiente::taProducao);
  PreencherEmitente(nfe, TpcnCRT::crtSimplesNacional);
  TDetCollectionItem& arroz = NovoItem(nfe, 1, "1001", "ARROZ TIPO 1 5KG", 2, 24.9);
  arroz.Prod.NCM = "10063021";
  arroz.Imposto.vTotTrib = Currency::Parse("6.42");
  arroz.Imposto.ICMS.CSOSN = TpcnCSOSNIcms::csosn102;
  TDetCollectionItem& cafe = NovoItem(nfe, 2, "2002", "CAFE TORRADO 500G", 1, 17.5);
  cafe.Prod.cEAN = "7891000100103";
  cafe.Prod.cEANTrib = "7891000100103";
  cafe.Prod.NCM = "09012100";
  cafe.Prod.vDesc = Currency::Parse("1.00");
  cafe.Imposto.ICMS.CSOSN = TpcnCSOSNIcms::csosn102;
  Pagamento(nfe, TpcnFormaPagamento::fpDinheiro, "70.00");
  // The figures agree: 49.80 + 17.50 - 1.00 of discount = 66.30, and 70.00 paid less 3.70 of
  // change is also 66.30.
  nfe.pag.vTroco = Currency::Parse("3.70");
  return nfe;
}

TNFe NFCeComCPF() {
  TNFe nfe;
  PreencherIdentificacao(nfe, TpcnTipoAmbiente::taHomologacao);
  PreencherEmitente(nfe, TpcnCRT::crtRegimeNormal);
  nfe.Dest.CNPJCPF = kCPFComprador;
  nfe.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
  TDetCollectionItem& leite = NovoItem(nfe, 1, "3003", "LEITE INTEGRAL 1L", 3, 4.99);
  leite.Prod.NCM = "04012010";
  TICMS& icms00 = leite.Imposto.ICMS;
  icms00.CST = TpcnCSTIcms::cst00;
  icms00.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
  icms00.vBC = leite.Prod.vProd;
  icms00.pICMS = Currency::Parse("18");
  // 18% of 14.97 is 2.6946, rounded to 2.69. It is typed in and not computed, so a new price or
  // quantity needs a new value here.
  icms00.vICMS = Currency::Parse("2.69");
  TDetCollectionItem& refri = NovoItem(nfe, 2, "4004", "REFRIGERANTE 2L", 1, 8.5);
  refri.Prod.NCM = "22021000";
  refri.Prod.CEST = "03.007.00";
  refri.Prod.indEscala = TpcnIndEscala::ieRelevante;
  TICMS& icms60 = refri.Imposto.ICMS;
  icms60.orig = TpcnOrigemMercadoria::oeNacional;
  icms60.CST = TpcnCSTIcms::cst60;
  icms60.vBCSTRet = Currency::Parse("7.20");
  icms60.pST = Currency::Parse("18");
  // The base of 7.20 at 18% gives 1.30 after rounding, split into 0.90 for this field and 0.40 for
  // the next.
  icms60.vICMSSubstituto = Currency::Parse("0.90");
  icms60.vICMSSTRet = Currency::Parse("0.40");
  // 14.97 + 8.50 = 23.47, paid exactly, so there is no change.
  Pagamento(nfe, TpcnFormaPagamento::fpDinheiro, "23.47");
  return nfe;
}

TNFe NFCeCartaoAutorizada() {
  TNFe nfe = NFCeComCPF();
  nfe.Emit.xFant = "PADARIA SÃO JOÃO & FILHOS";
  nfe.Det[1].Prod.xProd = "PÃO FRANCÊS \"EXTRA\" <KG> & CIA d'Ávila";
  nfe.Det[1].infAdProd = "LOTE 12\r\nVALIDADE 30 DIAS";
  // Drops the cash payment of the base document; otherwise cash and card together would pay the
  // total twice.
  nfe.pag.Clear();
  TpagCollectionItem& cartao = nfe.pag.New();
  cartao.tPag = TpcnFormaPagamento::fpCartaoCredito;
  cartao.vPag = Currency::Parse("23.47");
  cartao.tpIntegra = TtpIntegra::tiPagIntegrado;
  cartao.CNPJ = "01027058000191";
  cartao.tBand = TpcnBandeiraCartao::bcVisa;
  cartao.cAut = "A1B2C3";

  // The key is assembled from the document's own fields, so the protocol and the QR code carry the
  // same key the writer derives. Changing one of these fields later would make them disagree.
  dfe::DadosChaveAcesso dados;
  dados.cUF = nfe.Ide.cUF;
  dados.dEmi = nfe.Ide.dEmi;
  dados.CNPJCPF = kCNPJEmitente;
  dados.modelo = nfe.Ide.modelo;
  dados.serie = nfe.Ide.serie;
  dados.nNF = nfe.Ide.nNF;
  // Written as a number; it has to match the teNormal set in the identification.
  dados.tpEmis = 1;
  dados.cNF = nfe.Ide.cNF;
  const std::string chave = dfe::MontarChaveAcesso(dados);
  nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + chave +
                          "|2|2|1|3F2A9C0B7D1E4F5061728394A5B6C7D8E9F01234";
  nfe.infNFeSupl.urlChave = "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta";
  nfe.signature.DigestValue = "q83vEjRWeJq83vEjRWeJq83vEjQ=";
  nfe.signature.SignatureValue = "c2lnbmF0dXJlIGRlIHRlc3Rl";
  nfe.signature.X509Certificate = "Y2VydGlmaWNhZG8gZGUgdGVzdGU=";
  nfe.procNFe.tpAmb = TpcnTipoAmbiente::taHomologacao;
  nfe.procNFe.verAplic = "SP_NFCE_PL_009_V400";
  nfe.procNFe.chNFe = chave;
  nfe.procNFe.dhRecbto = util::DateTime::Encode(2026, 3, 10, 14, 30, 20);
  // A protocol number makes the writer wrap the document in nfeProc.
  nfe.procNFe.nProt = "135260000123456";
  nfe.procNFe.digVal = nfe.signature.DigestValue;
  nfe.procNFe.cStat = 100;
  nfe.procNFe.xMotivo = "Autorizado o uso da NF-e";
  return nfe;
}

TNFe NFCeComDadosRuins() {
  TNFe nfe = NFCeSemComprador();
  nfe.Ide.cUF = 99;
  nfe.Ide.natOp.clear();
  nfe.Ide.cMunFG = 1234567;
  // Last two digits changed from the valid 81, so the check digits no longer match. The
  // recipient's CPF below fails likewise, since 123456789 calls for 09.
  nfe.Emit.CNPJCPF = "11222333000199";
  nfe.Emit.EnderEmit.UF = "XX";
  nfe.Dest.CNPJCPF = "12345678900";
  // The check digit for 789100010010 is 3, not 4.
  nfe.Det[0].Prod.cEAN = "7891000100104";
  nfe.Det[0].Prod.NCM = "1006302";
  // One character over the 120 allowed for a product description.
  nfe.Det[1].Prod.xProd = std::string(121, 'X');
  nfe.Det[1].Imposto.ICMS.CSOSN = TpcnCSOSNIcms::csosnVazio;
  return nfe;
}

}  // namespace pcn::testes
