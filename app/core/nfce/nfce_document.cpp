/*
 * Fills an NFC-e document for one sale from the company's settings, the sale's row, its items and
 * the payments handed in by the caller. gerar_NFCe works group by group, and the order matters:
 * the items must exist before they are summed, and the totals and payments before they are
 * compared. It adds to the totals and appends payments, so it expects a fresh TNFe. Any failure
 * leaves as an exception with the document only partly filled.
 */
#include "app/core/nfce/nfce_document.h"

#include <charconv>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/core/common/software_house.h"
#include "app/core/common/vorn_utils.h"
#include "app/core/nfce/nfce_items.h"
#include "dfe/layout/ibge_state_codes.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/model/codes_payments.h"
#include "util/strings.h"

namespace app {

namespace {

// The technical responsible: the maker of this checkout.
constexpr const char* kRespTecContato = "Suporte Vorn PDV";
constexpr const char* kRespTecEmail = "suporte@vornpdv.example";
constexpr const char* kRespTecFone = "1130000000";

// Runs one group of the building; a failure carries the group's message.
void Grupo(const char* mensagem, const std::function<void()>& preencher) {
  // The lambda runs at once, so capturing locals by reference is fine. Whatever std::exception it
  // throws becomes a runtime_error with the prefix, as in "Falha na tag IDE - Venda 12 não
  // encontrada"; the original type is lost.
  try {
    preencher();
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string(mensagem) + e.what());
  }
}

// A column that must hold a whole number (digits only).
int Inteiro(const std::string& texto) {
  int valor = 0;
  // from_chars stops at the first character that is not part of the number, so comparing the end
  // pointer refuses trailing text: a CEP of "01310-100" fails, while "01310100" gives 1310100.
  // Empty text, a leading space and a value too large for int are refused too.
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size())
    throw std::invalid_argument("'" + texto + "' não é um número inteiro válido");
  return valor;
}

// Any code other than 1 and 2, zero included, counts as the normal regime.
pcn::TpcnCRT Regime(int regime) {
  switch (regime) {
    case 1: return pcn::TpcnCRT::crtSimplesNacional;
    case 2: return pcn::TpcnCRT::crtSimplesExcessoReceita;
    default: return pcn::TpcnCRT::crtRegimeNormal;
  }
}

// tPag of a method's name: exact, case-sensitive, in this order.
pcn::TpcnFormaPagamento FormaPagamento(const std::string& descricao, std::string& xPag) {
  using F = pcn::TpcnFormaPagamento;
  if (descricao == "DINHEIRO") return F::fpDinheiro;
  if (descricao == "CHEQUE") return F::fpCheque;
  // Cards match by prefix, so a name such as "CREDITO 2X" is still a credit card; the other
  // methods need the exact name.
  if (descricao.starts_with("CREDITO")) return F::fpCartaoCredito;
  if (descricao.starts_with("DEBITO")) return F::fpCartaoDebito;
  if (descricao == "DEPOSITO") return F::fpDepositoBancario;
  if (descricao == "TRANSFERENCIA") return F::fpTransfBancario;
  if (descricao == "BOLETO") return F::fpBoletoBancario;
  if (descricao == "PIX") return F::fpPagamentoInstantaneo;
  // Only names not matched above fill xPag; for the others it is left alone. Case matters: "Pix"
  // ends here as fpOutro with xPag "Pix", and "CARTEIRA" keeps its own code but carries the
  // description too.
  xPag = descricao;
  return descricao == "CARTEIRA" ? F::fpCarteira : F::fpOutro;
}

// The card group from the method's PAGAMENTOS row; none without such a row. A brand code
// that is not one of the layout's gives no brand.
void DadosCartao(db::Transaction& leitura, pcn::TpagCollectionItem& pag, const std::string& descricao) {
  // Looks the method up by the same description the payment carries; if several rows share it, the
  // lowest PAG_ID is used.
  const db::ResultSet metodo = leitura.Execute(
      "SELECT FIRST 1 pag_cod_bandeira, pag_cnpj_bandeira FROM pagamentos WHERE pag_descricao = ? ORDER BY pag_id",
      {descricao});
  if (metodo.Empty()) return;
  const std::string bandeira = util::Trim(metodo(0, "PAG_COD_BANDEIRA").AsString());
  bool ok = false;
  const pcn::TpcnBandeiraCartao tBand = pcn::TextoParaBandeiraCartao(ok, bandeira);
  // An empty code is excluded explicitly, so the result does not depend on how the conversion
  // treats empty text.
  pag.tBand = ok && !bandeira.empty() ? tBand : pcn::TpcnBandeiraCartao::bcNaoInformado;
  pag.CNPJ = remover_pontuacao(metodo(0, "PAG_CNPJ_BANDEIRA").AsString());
  pag.cAut = "111";
  pag.tpIntegra = pcn::TextoParaTpIntegra(ok, "2");
}

}  // namespace

void gerar_NFCe(db::Transaction& leitura, const NfceSale& venda, const NfceIdentification& identificacao,
                pcn::TNFe& nfe) {
  const db::ResultSet empresa = leitura.Execute("SELECT FIRST 1 * FROM configuracao_empresa ORDER BY emp_id");
  const db::ResultSet configuracao =
      leitura.Execute("SELECT FIRST 1 nfce_obs_fixa FROM configuracao_2 ORDER BY cfg2_id");
  const db::ResultSet cupom =
      leitura.Execute("SELECT cup_pedido, cup_observacao FROM nfce WHERE cup_id = ?", {venda.venda.cupId});
  // Checking for the company row here, not after the query, lets the error carry the prefix of the
  // group that needs the column. The IDE group is the first to call it, so the later direct reads
  // of empresa(0, ...) can count on the row being there.
  const auto coluna = [&empresa](const char* nome) -> std::string {
    if (empresa.Empty()) throw std::runtime_error("Empresa não configurada (CONFIGURACAO_EMPRESA)");
    return empresa(0, nome).AsString();
  };

  Grupo("Falha na tag IDE - ", [&] {
    // This also covers the reading of CUP_OBSERVACAO at the end, which has no check of its own.
    if (cupom.Empty()) throw std::runtime_error("Venda " + std::to_string(venda.venda.cupId) + " não encontrada");
    pcn::TIde& ide = nfe.Ide;
    // This code is the sale's CUP_PEDIDO; the document's own number and series come from the
    // caller in identificacao.
    ide.cNF = static_cast<int>(cupom(0, "CUP_PEDIDO").AsInteger());
    ide.natOp = "VENDA DE MERCADORIA";
    ide.indPag = pcn::TpcnIndicadorPagamento::ipOutras;
    ide.modelo = 65;
    ide.serie = identificacao.serie;
    ide.nNF = identificacao.numero;
    ide.tpNF = pcn::TpcnTipoNFe::tnSaida;
    ide.tpAmb = identificacao.tpAmb;
    ide.verProc = coluna("VERSAO_SISTEMA");
    ide.cUF = pcn::UFParaCodigoUF(coluna("ESTADO"));
    // A negative code marks a state that was not recognised. It has to stop here, because the next
    // step turns the code back into the state's abbreviation to find its time zone.
    if (ide.cUF < 0) throw std::invalid_argument("UF '" + coluna("ESTADO") + "' inválida");
    // The writer puts the offset of the issuer's state after dhEmi: the clock time is that offset's.
    ide.dEmi = pcn::HoraDoEstado(identificacao.fuso, pcn::SiglaDoCodigoUF(ide.cUF), identificacao.emissao);
    // Departure repeats the converted time, not identificacao.emissao, so both moments agree in
    // the issuer's local time.
    ide.dSaiEnt = ide.dEmi;
    ide.hSaiEnt = ide.dEmi;
    ide.cMunFG = Inteiro(coluna("CODIGO_IBGE"));
    ide.finNFe = pcn::TpcnFinalidadeNFe::fnNormal;
    ide.indPres = pcn::TpcnPresencaComprador::pcPresencial;
    ide.indFinal = pcn::TpcnConsumidorFinal::cfConsumidorFinal;
    ide.tpImp = pcn::TpcnTipoImpressao::tiNFCe;
    pcn::TinfRespTec& respTec = nfe.infRespTec;
    respTec.CNPJ = kSoftwareHouseCNPJ;
    respTec.xContato = kRespTecContato;
    respTec.email = kRespTecEmail;
    respTec.fone = kRespTecFone;
  });

  Grupo("Falha na tag EMITENTE - ", [&] {
    pcn::TEmit& emit = nfe.Emit;
    // The stored CNPJ and state registration may carry dots, slashes or dashes; they are removed
    // before going into the document.
    emit.CNPJCPF = remover_pontuacao(coluna("CNPJ"));
    emit.IE = remover_pontuacao(coluna("INSCRICAO_ESTADUAL"));
    emit.xNome = coluna("RAZAO_SOCIAL");
    emit.xFant = coluna("FANTASIA");
    emit.IEST.clear();
    emit.CRT = Regime(static_cast<int>(empresa(0, "REGIME_TRIBUTARIO").AsInteger()));
    pcn::TenderEmit& endereco = emit.EnderEmit;
    endereco.fone = coluna("TELEFONE");
    endereco.CEP = Inteiro(coluna("CEP"));
    endereco.xLgr = coluna("RUA");
    endereco.nro = coluna("NUMERO");
    endereco.xCpl = coluna("COMPLEMENTO");
    endereco.xBairro = coluna("BAIRRO");
    endereco.xMun = coluna("CIDADE");
    endereco.cMun = Inteiro(coluna("CODIGO_IBGE"));
    endereco.UF = remover_pontuacao(coluna("ESTADO"));
    endereco.cPais = pcn::kCodigoPaisBrasil;
    endereco.xPais = pcn::kNomePaisBrasil;
  });

  Grupo("Falha na tag DESTINATARIO - ", [&] {
    // This leaves only the lambda: a sale without an identified buyer keeps Dest untouched, and
    // the building goes on with the items.
    if (venda.documento.empty()) return;
    nfe.Dest.CNPJCPF = venda.documento;
    nfe.Dest.indIEDest = pcn::TpcnindIEDest::inNaoContribuinte;
  });

  // The same discount goes to the item generation, to vDesc and into vNF, so the three must keep
  // using one value.
  const util::Currency desconto = venda.venda.totDesconto;
  NfceTaxSettings impostos;
  impostos.regime = static_cast<int>(empresa(0, "REGIME_TRIBUTARIO").AsInteger());
  impostos.segmentacao = static_cast<int>(empresa(0, "TIPO_SEGMENTACAO").AsInteger());
  impostos.perPis = empresa(0, "PER_PIS").AsDouble();
  impostos.perCofins = empresa(0, "PER_COFINS").AsDouble();
  // Must run before the TOTAL group, which sums the items added here. It is outside Grupo, so its
  // exceptions leave without a prefix from this function.
  GerarItensNFCe(leitura, venda.venda.cupId, impostos, desconto, venda.venda.totCupom, nfe);

  pcn::TICMSTot& total = nfe.Total.ICMSTot;
  Grupo("Falha na tag TOTAL - ", [&] {
    // A sale without items would otherwise go on with all its sums at zero.
    if (nfe.Det.Count() == 0) throw std::runtime_error("Venda sem itens");
    for (int i = 0; i < nfe.Det.Count(); ++i) {
      const pcn::TDetCollectionItem& det = nfe.Det[i];
      // The sums start from what the document already holds, hence the need for a fresh one. Tax
      // amounts are added as the items carry them and rounded only once, further down.
      total.vPIS += det.Imposto.PIS.vPIS;
      total.vCOFINS += det.Imposto.COFINS.vCOFINS;
      total.vTotTrib += det.Imposto.vTotTrib;
      total.vBC += det.Imposto.ICMS.vBC;
      total.vICMS += det.Imposto.ICMS.vICMS;
      total.vProd += det.Prod.vProd;
    }
    total.vDesc = desconto;
    // The taxes summed above are not added to the note's value: products of 36,00 with a discount
    // of 3,60 give 32,40.
    total.vNF = total.vProd - desconto;
  });

  Grupo("Falha na tag FATURA - ", [&] {
    if (venda.pagamentos.empty()) throw std::runtime_error("Venda sem pagamentos");
    for (const NfcePayment& pagamento : venda.pagamentos) {
      pcn::TpagCollectionItem& pag = nfe.pag.New();
      // FormaPagamento returns the code and, for a method outside its list, writes the description
      // straight into this payment's xPag.
      pag.tPag = FormaPagamento(pagamento.descricao, pag.xPag);
      pag.vPag = pagamento.valor;
      // Only these two codes get card data; the other methods cause no query on PAGAMENTOS.
      if (pag.tPag == pcn::TpcnFormaPagamento::fpCartaoCredito || pag.tPag == pcn::TpcnFormaPagamento::fpCartaoDebito)
        DadosCartao(leitura, pag, pagamento.descricao);
    }
    // Each vPag is what the buyer handed over, so the change is recorded separately instead of
    // being taken off a payment.
    nfe.pag.vTroco = venda.venda.totTroco;
  });

  Grupo("Falha ao Validar Centavos - ", [&] {
    // Rounding the sums once, rather than each item, avoids piling up small differences. None of
    // the three enters vNF, so the comparison below is not affected.
    total.vPIS = total.vPIS.Round(2);
    total.vCOFINS = total.vCOFINS.Round(2);
    total.vTotTrib = total.vTotTrib.Round(2);
    util::Currency pago;
    for (int i = 0; i < nfe.pag.Count(); ++i) pago += nfe.pag[i].vPag;
    // The comparison is exact, without tolerance: 50,00 paid with 17,60 change closes a note of
    // 32,40, while a difference of one cent refuses the document.
    if (pago - nfe.pag.vTroco != total.vNF)
      throw std::runtime_error("pagamentos de " + pago.ToString(2) + " com troco de " + nfe.pag.vTroco.ToString(2) +
                               " não fecham o total da nota, " + total.vNF.ToString(2));
  });

  std::string observacao;
  if (!configuracao.Empty()) observacao = configuracao(0, "NFCE_OBS_FIXA").AsString();
  // The separator is written even if one side is empty: without a sale remark the text starts with
  // " - ", and without a fixed remark it ends with it.
  nfe.InfAdic.infCpl = cupom(0, "CUP_OBSERVACAO").AsString() + " - " + observacao;
  nfe.InfAdic.infAdFisco.clear();
  nfe.Transp.modFrete = pcn::TpcnModalidadeFrete::mfSemFrete;
}

}  // namespace app
