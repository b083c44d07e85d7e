// Groups of a product that only some operations need: import declarations (DI with adi),
// export details (detExport), traceability batches (rastro), new vehicles (veicProd),
// medicines (med), weapons (arma) and fuels (comb). Each writes nothing when the product
// has no such data, which is the case of every product of the checkout.
#include "dfe/base/numeros_exportacao.h"
#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/model/nfe_writer.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using util::Currency;

// Writes the product groups that depend on the kind of goods, each into Gerador from
// NFe.Det[Index].Prod, so Index must be a valid item position. List groups loop over their entries
// and add an alert past the layout's limit without dropping any entry; single groups return early
// when their key field is unset. Layout versions change tags, fields and limits within a group.
// Fuels are the largest case: GerarComb picks between two layouts and hands the inner groups to
// helpers that assume comb is already open.
constexpr std::string_view kDescricaoItem = "Numero do item";
constexpr std::string_view kDescricaoDrawback = "Número do Drawback";
constexpr std::string_view kDescricaoUFCons = "Sigla da UF de consumo";
// The product code for which GerarComb adds the LPG shares and the starting value.
constexpr int kCodigoANPGLP = 210203001;

}  // namespace

// Chooses how many decimals a percentage is written with. Raw() counts ten-thousandths, so a
// remainder of 0 by 10 means the fourth decimal is zero. Examples: 0 gives three decimals, 100
// gives an integer, 0.5 (raw 5000) gives three, 0.1234 (raw 1234) gives four, and 12.5 gives four
// because it is not below 1.
TpcnTipoCampo TNFeW::TipoCampoPercentual(Currency valor) {
  if (valor == Currency()) return T::tcDe3;
  if (valor == Currency::FromInt(100)) return T::tcInt;
  const bool quartaCasaZero = valor.Raw() % 10 == 0;
  if (valor < Currency::FromInt(1) && quartaCasaZero) return T::tcDe3;
  return T::tcDe4;
}

// Writes one DI per import declaration, each with its additions nested inside. The transport,
// intermediary and third-party fields exist from layout 3.00 on.
void TNFeW::GerarDI(int Index) {
  const TDICollection& lista = NFe.Det[Index].Prod.DI;
  const bool de300 = VersaoAPartirDe(3.00);
  for (int i = 0; i < lista.Count(); ++i) {
    const TDICollectionItem& di = lista[i];
    Gerador.wGrupo("DI", "I18");
    Gerador.wCampo(T::tcStr, "I19", "nDI", 1, 15, 1, di.nDi, "Numero do Documento de Importação DI/DSI/DA");
    Gerador.wCampo(T::tcDat, "I20", "dDI", 10, 10, 1, di.dDi, "Data de registro da DI/DSI/DA");
    Gerador.wCampo(T::tcStr, "I21", "xLocDesemb", 1, 60, 1, di.xLocDesemb, "Local de Desembaraço");
    constexpr std::string_view kDescricaoUFDesemb = "Sigla da UF onde ocorreu o Desembaraço Aduaneiro";
    Gerador.wCampo(T::tcStr, "I22", "UFDesemb", 2, 2, 1, di.UFDesemb, kDescricaoUFDesemb);
    if (!UFValida(di.UFDesemb)) Gerador.wAlerta("I22", "UFDesemb", kDescricaoUFDesemb, kConteudoInvalido);
    Gerador.wCampo(T::tcDat, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
    if (de300) {
      Gerador.wCampo(T::tcStr, "I23a", "tpViaTransp", 1, 2, 1, TipoViaTranspParaTexto(di.tpViaTransp),
                     "Via de Transporte Internacional");
      // The AFRMM value is mandatory for sea transport and optional for the other routes.
      const int ocorrenciaAFRMM = di.tpViaTransp == TpcnTipoViaTransp::tvMaritima ? 1 : 0;
      Gerador.wCampo(T::tcDe2, "I23b", "vAFRMM", 0, 15, ocorrenciaAFRMM, di.vAFRMM, "Valor da AFRMM");
      Gerador.wCampo(T::tcStr, "I23c", "tpIntermedio", 1, 1, 1, TipoIntermedioParaTexto(di.tpIntermedio),
                     "Forma de Importação");
      Gerador.wCampo(T::tcStr, "I23d", "CNPJ", 14, 14, 0, di.CNPJ, "CNPJ(MF)");
      Gerador.wCampo(T::tcStr, "I23e", "UFTerceiro", 2, 2, 0, di.UFTerceiro, "Sigla da UF");
      // The third party's state is optional, so an empty one raises no alert; UFDesemb above is
      // mandatory and is checked even when empty.
      if (!di.UFTerceiro.empty() && !UFValida(di.UFTerceiro))
        Gerador.wAlerta("I23e", "UFTerceiro", "Sigla da UF", kConteudoInvalido);
    }
    Gerador.wCampo(T::tcStr, "I24", "cExportador", 1, 60, 1, di.cExportador, "Código do exportador");
    // Must run before the DI group is closed, since the additions are its children.
    GerarAdi(di);
    Gerador.wGrupo("/DI");
  }
  if (lista.Count() > 100) AlertaMaximo("I18", "DI", kDescricaoItem, 100);
}

// Writes the additions of one declaration into the DI group that GerarDI has open.
void TNFeW::GerarAdi(const TDICollectionItem& DI) {
  for (int i = 0; i < DI.adi.Count(); ++i) {
    const TAdiCollectionItem& adi = DI.adi[i];
    Gerador.wGrupo("adi", "I25");
    Gerador.wCampo(T::tcInt, "I26", "nAdicao", 1, 3, 0, adi.nAdicao, "Numero da Adição");
    Gerador.wCampo(T::tcInt, "I27", "nSeqAdic", 1, 5, 1, adi.nSeqAdi, "Numero seqüencial do item dentro da adição");
    Gerador.wCampo(T::tcStr, "I28", "cFabricante", 1, 60, 1, adi.cFabricante, "Fabricante");
    Gerador.wCampo(T::tcDe2, "I29", "vDescDI", 0, 15, 0, adi.vDescDI, "Valor do desconto do item da DI – adição");
    Gerador.wCampo(T::tcStr, "I29a", "nDraw", 1, 20, 0, adi.nDraw, kDescricaoDrawback);
    // The drawback number is optional: a blank one is accepted, and only a filled one has its
    // format checked.
    if (!util::Trim(adi.nDraw).empty() && !dfe::ChecarNumeroDrawback(adi.nDraw))
      Gerador.wAlerta("I29a", "nDraw", kDescricaoDrawback, kConteudoInvalido);
    Gerador.wGrupo("/adi");
  }
  // Same as more than 999: with 999 additions there is no alert, with 1000 there is one.
  if (DI.adi.Count() >= 1000) AlertaMaximo("I25", "adi", kDescricaoItem, 999);
}

// Writes one detExport per entry, with the drawback number and, for indirect exports, the inner
// exportInd group.
void TNFeW::GerarDetExport(int Index) {
  const TdetExportCollection& lista = NFe.Det[Index].Prod.detExport;
  for (int i = 0; i < lista.Count(); ++i) {
    const TdetExportCollectionItem& exportacao = lista[i];
    Gerador.wGrupo("detExport", "I50");
    Gerador.wCampo(T::tcStr, "I51", "nDraw", 1, 20, 0, exportacao.nDraw, kDescricaoDrawback);
    if (!util::Trim(exportacao.nDraw).empty() && !dfe::ChecarNumeroDrawback(exportacao.nDraw))
      Gerador.wAlerta("I51", "nDraw", kDescricaoDrawback, kConteudoInvalido);
    // Either the export registration or the access key is enough to open exportInd, and then both
    // tags are mandatory. An entry with nRE but no chNFe therefore still writes the chNFe field
    // and has the empty key checked.
    if (!exportacao.nRE.empty() || !exportacao.chNFe.empty()) {
      Gerador.wGrupo("exportInd", "I52");
      constexpr std::string_view kDescricaoRE = "Número do Registro de Exportação";
      Gerador.wCampo(T::tcStr, "I53", "nRE", 0, 12, 1, exportacao.nRE, kDescricaoRE);
      if (!dfe::ChecarNumeroRE(exportacao.nRE)) Gerador.wAlerta("I53", "nRE", kDescricaoRE, kConteudoInvalido);
      constexpr std::string_view kDescricaoChave = "Chave de acesso das NF-e referenciadas";
      // The key is written as digits only, so spaces or separators typed in it do not reach the
      // document; the check below receives the value as typed.
      Gerador.wCampo(T::tcEsp, "I54", "chNFe", 44, 44, 1, util::SomenteDigitos(exportacao.chNFe), kDescricaoChave);
      if (!ChaveAcessoValida(exportacao.chNFe)) Gerador.wAlerta("I54", "chNFe", kDescricaoChave, kConteudoInvalido);
      Gerador.wCampo(T::tcDe4, "I55", "qExport", 0, 15, 1, exportacao.qExport, "Qtde Exportada");
      Gerador.wGrupo("/exportInd");
    }
    Gerador.wGrupo("/detExport");
  }
  if (lista.Count() > 500) AlertaMaximo("I50", "detExport", kDescricaoItem, 500);
}

// Writes one rastro group per batch. There is no version test here: a filled list is written in
// any layout.
void TNFeW::GerarRastro(int Index) {
  const TRastroCollection& lista = NFe.Det[Index].Prod.rastro;
  for (int i = 0; i < lista.Count(); ++i) {
    const TRastroCollectionItem& rastro = lista[i];
    Gerador.wGrupo("rastro", "I80");
    Gerador.wCampo(T::tcStr, "I81", "nLote", 1, 20, 1, rastro.nLote, "Número do Lote do medicamento");
    Gerador.wCampo(T::tcDe3, "I82", "qLote", 0, 11, 1, rastro.qLote, "Quantidade de produto no Lote do medicamento");
    Gerador.wCampo(T::tcDat, "I83", "dFab", 10, 10, 1, rastro.dFab, "Data de fabricação");
    Gerador.wCampo(T::tcDat, "I84", "dVal", 10, 10, 1, rastro.dVal, "Data de validade");
    Gerador.wCampo(T::tcStr, "I85", "cAgreg", 1, 20, 0, rastro.cAgreg, "Código de Agregação");
    Gerador.wGrupo("/rastro");
  }
  if (lista.Count() > 500) AlertaMaximo("I80", "rastro", kDescricaoItem, 500);
}

// The chassis number decides whether the group exists. Layout 2.00 renamed two tags and added
// three fields at the end, so the version is tested at each of those points while the rest of the
// sequence is shared.
void TNFeW::GerarVeicProd(int Index) {
  const TveicProd& veiculo = NFe.Det[Index].Prod.veicProd;
  if (util::Trim(veiculo.chassi).empty()) return;
  const bool de200 = VersaoAPartirDe(2.00);
  Gerador.wGrupo("veicProd", "J01");
  Gerador.wCampo(T::tcStr, "J02", "tpOp", 1, 1, 1, TipoOperacaoParaTexto(veiculo.tpOP), "Tipo da operação");
  Gerador.wCampo(T::tcStr, "J03", "chassi", 17, 17, 1, veiculo.chassi, "Número do chassi");
  Gerador.wCampo(T::tcStr, "J04", "cCor", 1, 4, 1, veiculo.cCor, "Cor do Veículo");
  Gerador.wCampo(T::tcStr, "J05", "xCor", 1, 40, 1, veiculo.xCor, "Descrição da Cor");
  Gerador.wCampo(T::tcStr, "J06", "pot", 1, 4, 1, veiculo.pot, "Potência Motor");
  // The same Cilin field goes out as cilin with 1 to 4 characters, or before 2.00 as CM3 with
  // exactly 4.
  if (de200)
    Gerador.wCampo(T::tcStr, "J07", "cilin", 1, 4, 1, veiculo.Cilin, "Cilindradas");
  else
    Gerador.wCampo(T::tcStr, "J07", "CM3", 4, 4, 1, veiculo.Cilin, "Cilindradas");
  Gerador.wCampo(T::tcStr, "J08", "pesoL", 0, 9, 1, veiculo.pesoL, "Peso Líquido (em kg)");
  Gerador.wCampo(T::tcStr, "J09", "pesoB", 0, 9, 1, veiculo.pesoB, "Peso Bruto (em kg)");
  Gerador.wCampo(T::tcStr, "J10", "nSerie", 0, 9, 1, veiculo.nSerie, "Número de série");
  Gerador.wCampo(T::tcStr, "J11", "tpComb", 1, 2, 1, veiculo.tpComb, "Tipo de combustível");
  Gerador.wCampo(T::tcStr, "J12", "nMotor", 0, 21, 1, veiculo.nMotor, "Número de Motor");
  // CMT follows the same pattern: 1 to 9 characters from 2.00 on, and exactly 9 under the older
  // tag CMKG.
  if (de200)
    Gerador.wCampo(T::tcStr, "J13", "CMT", 1, 9, 1, veiculo.CMT, "Capacidade Máxima de Tração");
  else
    Gerador.wCampo(T::tcStr, "J13", "CMKG", 9, 9, 1, veiculo.CMT, "Capacidade Máxima de Tração");
  Gerador.wCampo(T::tcStr, "J14", "dist", 0, 4, 1, veiculo.dist, "Distância entre os eixos");
  Gerador.wCampo(T::tcInt, "J16", "anoMod", 0, 4, 1, veiculo.anoMod, "Ano do Modelo de Fabricação");
  Gerador.wCampo(T::tcInt, "J17", "anoFab", 0, 4, 1, veiculo.anoFab, "Ano de Fabricação");
  Gerador.wCampo(T::tcStr, "J18", "tpPint", 0, 1, 1, veiculo.tpPint, "Tipo de Pintura");
  Gerador.wCampo(T::tcInt, "J19", "tpVeic", 0, 2, 1, veiculo.tpVeic, "Tipo de Veículo");
  Gerador.wCampo(T::tcInt, "J20", "espVeic", 0, 1, 1, veiculo.espVeic, "Espécie de veículo");
  Gerador.wCampo(T::tcStr, "J21", "VIN", 0, 1, 1, veiculo.VIN, "Condição do VIN");
  Gerador.wCampo(T::tcStr, "J22", "condVeic", 0, 1, 1, CondicaoVeiculoParaTexto(veiculo.condVeic),
                 "Condições do Veículo");
  Gerador.wCampo(T::tcStr, "J23", "cMod", 0, 6, 1, veiculo.cMod, "Modelo do Veículo");
  if (de200) {
    Gerador.wCampo(T::tcStr, "J24", "cCorDENATRAN", 0, 2, 1, veiculo.cCorDENATRAN, "Código da Cor DENATRAN");
    Gerador.wCampo(T::tcInt, "J25", "lota", 1, 3, 1, veiculo.lota, "Indicador de lotação");
    Gerador.wCampo(T::tcInt, "J26", "tpRest", 1, 1, 1, veiculo.tpRest, "Restrição");
  }
  Gerador.wGrupo("/veicProd");
}

// Layout 4.00 replaces the batch fields of a medicine with its ANVISA code; the batch data then
// has its place in rastro. The maximum consumer price is common to both layouts.
void TNFeW::GerarMed(int Index) {
  const TmedCollection& lista = NFe.Det[Index].Prod.med;
  const bool de400 = VersaoAPartirDe(4.00);
  for (int i = 0; i < lista.Count(); ++i) {
    const TmedCollectionItem& med = lista[i];
    Gerador.wGrupo("med", "K01");
    if (de400) {
      constexpr std::string_view kDescricaoANVISA = "Código de Produto da ANVISA";
      Gerador.wCampo(T::tcStr, "K01a", "cProdANVISA", 6, 13, 1, med.cProdANVISA, kDescricaoANVISA);
      // ISENTO has six letters, so it is the one accepted value of that length. A code of 13
      // characters passes this test, while "123456" raises the alert.
      const bool codigoANVISAAceito = med.cProdANVISA.size() != 6 || med.cProdANVISA == "ISENTO";
      if (!codigoANVISAAceito) Gerador.wAlerta("K01a", "cProdANVISA", kDescricaoANVISA, "Valor inválido.");
      Gerador.wCampo(T::tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, med.xMotivoIsencao, kDescricaoANVISA);
    } else {
      Gerador.wCampo(T::tcStr, "K02", "nLote", 1, 20, 1, med.nLote, "Número do Lote do medicamento");
      Gerador.wCampo(T::tcDe3, "K03", "qLote", 0, 11, 1, med.qLote, "Quantidade de produto no Lote do medicamento");
      Gerador.wCampo(T::tcDat, "K04", "dFab", 10, 10, 1, med.dFab, "Data de fabricação");
      Gerador.wCampo(T::tcDat, "K05", "dVal", 10, 10, 1, med.dVal, "Data de validade");
    }
    Gerador.wCampo(T::tcDe2, "K06", "vPMC", 0, 15, 1, med.vPMC, "Preço Máximo ao Consumidor");
    Gerador.wGrupo("/med");
  }
  // From 4.00 on a product has at most one med, against 500 before, so a second entry already
  // raises the alert.
  const int limite = de400 ? 1 : 500;
  if (lista.Count() > limite) AlertaMaximo("K01", "med", kDescricaoItem, limite);
}

// Writes one arma group per weapon, all four fields mandatory.
void TNFeW::GerarArma(int Index) {
  const TarmaCollection& lista = NFe.Det[Index].Prod.arma;
  for (int i = 0; i < lista.Count(); ++i) {
    const TarmaCollectionItem& arma = lista[i];
    Gerador.wGrupo("arma", "L01");
    Gerador.wCampo(T::tcStr, "L02", "tpArma", 1, 1, 1, TipoArmaParaTexto(arma.tpArma),
                   "Indicador do tipo de arma de fogo");
    Gerador.wCampo(T::tcStr, "L03", "nSerie", 1, 15, 1, arma.nSerie, "Número de série");
    Gerador.wCampo(T::tcStr, "L04", "nCano", 1, 15, 1, arma.nCano, "Numero de série do cano");
    Gerador.wCampo(T::tcStr, "L05", "descr", 1, 256, 1, arma.descr, "Descrição completa");
    Gerador.wGrupo("/arma");
  }
  if (lista.Count() > 500) AlertaMaximo("L01", "arma", kDescricaoItem, 500);
}

// A positive ANP code decides whether the group exists. After the product data, the method chooses
// between the current layout, with state of consumption, pump and origin data, and the one before
// 2.00 that carried ICMS amounts inside comb. CIDE appears in both.
void TNFeW::GerarComb(int Index) {
  const TComb& comb = NFe.Det[Index].Prod.comb;
  if (comb.cProdANP <= 0) return;
  Gerador.wGrupo("comb", "L01");
  Gerador.wCampo(T::tcInt, "L102", "cProdANP", 9, 9, 1, comb.cProdANP, "Código do produto ANP");
  if (VersaoAPartirDe(4.00)) {
    Gerador.wCampo(T::tcStr, "LA03", "descANP", 2, 95, 1, comb.descANP, "Descrição do produto conforme ANP");
    // The shares and the starting value describe the composition of LPG, so other fuels skip them.
    if (comb.cProdANP == kCodigoANPGLP) {
      const auto parcela = [this](std::string_view id, std::string_view tag, Currency valor,
                                  std::string_view descricao) {
        // A share of exactly 100 is written with two decimals and as optional; any other value, 0
        // included, uses four decimals and is mandatory. So 100 goes out in the form 100.00 and
        // 33.3333 keeps all its decimals.
        const bool cem = valor == Currency::FromInt(100);
        Gerador.wCampo(cem ? T::tcDe2 : T::tcDe4, id, tag, 1, 7, cem ? 0 : 1, valor, descricao);
      };
      parcela("LA03a", "pGLP", comb.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
      parcela("LA03b", "pGNn", comb.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
      parcela("LA03c", "pGNi", comb.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
      Gerador.wCampo(T::tcDe2, "LA03d", "vPart", 1, 15, 1, comb.vPart, "Valor de partida");
    }
  } else {
    Gerador.wCampo(T::tcDe4, "L102a", "pMixGN", 0, 6, 0, comb.pMixGN, "Percentual de Gás Natural");
  }
  // The field is mandatory once requested, so a blank CODIF has to be stopped here.
  if (!util::Trim(comb.CODIF).empty())
    Gerador.wCampo(T::tcEsp, "L103", "CODIF", 0, 21, 1, comb.CODIF, "Código de autorização / registro do CODIF");
  // Zero means no quantity at ambient temperature was given, and the tag is left out.
  if (comb.qTemp != Currency())
    Gerador.wCampo(T::tcDe4, "L104", "qTemp", 1, 16, 1, comb.qTemp,
                   "Quantidade de combustível faturada à temperatura ambiente.");

  // True when at least one of the eight ICMS amounts is above zero; UFcons inside ICMSCons does
  // not count.
  const bool icmsCombustivelAntigo = comb.ICMS.vBCICMS > Currency() || comb.ICMS.vICMS > Currency() ||
                                     comb.ICMS.vBCICMSST > Currency() || comb.ICMS.vICMSST > Currency() ||
                                     comb.ICMSInter.vBCICMSSTDest > Currency() ||
                                     comb.ICMSInter.vICMSSTDest > Currency() ||
                                     comb.ICMSCons.vBCICMSSTCons > Currency() || comb.ICMSCons.vICMSSTCons > Currency();
  // The ICMS groups need both a layout before 2.00 and some amount. In layout 1.10 a fuel with
  // vICMS of 5.00 takes the else branch; with all amounts zero it takes this one. From 2.00 on the
  // amounts are ignored.
  if (VersaoAPartirDe(2.00) || !icmsCombustivelAntigo) {
    Gerador.wCampo(T::tcStr, "L120", "UFCons", 2, 2, 1, comb.UFcons, kDescricaoUFCons);
    if (!UFValida(comb.UFcons)) Gerador.wAlerta("L120", "UFcons", kDescricaoUFCons, kConteudoInvalido);
    GerarCIDE(comb.CIDE);
    // A nozzle number of 0 means there is no pump reading to report.
    if (comb.encerrante.nBico > 0) GerarEncerrante(comb.encerrante);
    Gerador.wCampo(TipoCampoPercentual(comb.pBio), "LA17", "pBio", 1, 5, 0, comb.pBio,
                   "Percentual do índice de mistura do Biodiesel");
    if (comb.origComb.Count() > 0) GerarOrigComb(comb.origComb);
  } else {
    GerarCIDE(comb.CIDE);
    // Written with whatever it holds, zeros included, even if the amount that selected this branch
    // belongs to ICMSInter or ICMSCons. Those two decide for themselves whether to appear.
    GerarICMSComb(comb.ICMS);
    GerarICMSInter(comb.ICMSInter);
    GerarICMSCons(comb.ICMSCons);
  }
  Gerador.wGrupo("/comb");
}

// Left out when base, rate and value are all zero or negative. One positive value is enough to
// write all three, since they are mandatory inside the group.
void TNFeW::GerarCIDE(const TCIDE& CIDE) {
  if (CIDE.qBCProd <= Currency() && CIDE.vAliqProd <= Currency() && CIDE.vCIDE <= Currency()) return;
  Gerador.wGrupo("CIDE", "L105");
  Gerador.wCampo(T::tcDe4, "L106", "qBCProd", 1, 16, 1, CIDE.qBCProd, "BC da CIDE");
  Gerador.wCampo(T::tcDe4, "L107", "vAliqProd", 1, 15, 1, CIDE.vAliqProd, "Valor da alíquota (em reais)");
  Gerador.wCampo(T::tcDe2, "L108", "vCIDE", 1, 15, 1, CIDE.vCIDE, "Valor da CIDE");
  Gerador.wGrupo("/CIDE");
}

// Writes the meter readings before and after the fuelling. It has no test of its own: the caller
// checks nBico first. The pump number is optional, while nozzle and tank are mandatory.
void TNFeW::GerarEncerrante(const Tencerrante& encerrante) {
  Gerador.wGrupo("encerrante", "LA11");
  Gerador.wCampo(T::tcInt, "LA12", "nBico", 1, 3, 1, encerrante.nBico, "Número de identificação do bico");
  Gerador.wCampo(T::tcInt, "LA13", "nBomba", 1, 3, 0, encerrante.nBomba, "Número de identificação da bomba");
  Gerador.wCampo(T::tcInt, "LA14", "nTanque", 1, 3, 1, encerrante.nTanque, "Número de identificação do tanque");
  Gerador.wCampo(T::tcDe3, "LA15", "vEncIni", 1, 15, 1, encerrante.vEncIni,
                 "Valor do Encerrante no início do abastecimento");
  Gerador.wCampo(T::tcDe3, "LA16", "vEncFin", 1, 15, 1, encerrante.vEncFin,
                 "Valor do Encerrante no final do abastecimento");
  Gerador.wGrupo("/encerrante");
}

// Writes one origComb per origin of the fuel, telling whether it was imported, its state and its
// share.
void TNFeW::GerarOrigComb(const TorigCombCollection& origComb) {
  for (int i = 0; i < origComb.Count(); ++i) {
    const TorigCombCollectionItem& origem = origComb[i];
    Gerador.wGrupo("origComb", "LA18");
    Gerador.wCampo(T::tcStr, "LA19", "indImport", 1, 1, 1, IndImportParaTexto(origem.indImport),
                   "indicador de importação");
    Gerador.wCampo(T::tcInt, "LA20", "cUFOrig", 2, 2, 1, origem.cUFOrig, "Código do UF (Unidade da Federação)");
    // The number of decimals is chosen for each entry: a single origin of 100 is written as an
    // integer, while shares of 60 and 40 use four decimals.
    Gerador.wCampo(TipoCampoPercentual(origem.pOrig), "LA21", "pOrig", 1, 5, 1, origem.pOrig,
                   "Percentual originário para a UF");
    Gerador.wGrupo("/origComb");
  }
  if (origComb.Count() > 30) AlertaMaximo("LA18", "origComb", kDescricaoItem, 30);
}

// Writes the four ICMS amounts with no test for zero; GerarComb decides when the group applies.
void TNFeW::GerarICMSComb(const TICMSComb& ICMS) {
  Gerador.wGrupo("ICMSComb", "L109");
  Gerador.wCampo(T::tcDe2, "L110", "vBCICMS", 1, 15, 1, ICMS.vBCICMS, "BC do ICMS");
  Gerador.wCampo(T::tcDe2, "L111", "vICMS", 1, 15, 1, ICMS.vICMS, "Valor do ICMS");
  Gerador.wCampo(T::tcDe2, "L112", "vBCICMSST", 1, 15, 1, ICMS.vBCICMSST, "BC do ICMS ST retido");
  Gerador.wCampo(T::tcDe2, "L113", "vICMSST", 1, 15, 1, ICMS.vICMSST, "Valor do ICMS Substituição Tributaria");
  Gerador.wGrupo("/ICMSComb");
}

// Left out when neither the base nor the value for the state of destination is positive; if one
// is, both are written.
void TNFeW::GerarICMSInter(const TICMSInter& ICMSInter) {
  if (ICMSInter.vBCICMSSTDest <= Currency() && ICMSInter.vICMSSTDest <= Currency()) return;
  Gerador.wGrupo("ICMSInter", "L114");
  Gerador.wCampo(T::tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, ICMSInter.vBCICMSSTDest,
                 "BC do ICMS ST da UF de destino");
  Gerador.wCampo(T::tcDe2, "L116", "vICMSSTDest", 1, 15, 1, ICMSInter.vICMSSTDest,
                 "Valor do ICMS Substituição Tributaria da UF de Destino");
  Gerador.wGrupo("/ICMSInter");
}

void TNFeW::GerarICMSCons(const TICMSCons& ICMSCons) {
  // Unlike ICMSInter, a filled state of consumption is enough to write the group, even with both
  // amounts at zero.
  if (ICMSCons.vBCICMSSTCons <= Currency() && ICMSCons.vICMSSTCons <= Currency() && util::Trim(ICMSCons.UFcons).empty())
    return;
  Gerador.wGrupo("ICMSCons", "L117");
  Gerador.wCampo(T::tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, ICMSCons.vBCICMSSTCons,
                 "Valor do ICMS ST da UF de consumo");
  Gerador.wCampo(T::tcDe2, "L119", "vICMSSTCons", 1, 15, 1, ICMSCons.vICMSSTCons,
                 "Valor do ICMS Substituição Tributaria da UF de Consumo");
  Gerador.wCampo(T::tcStr, "L120", "UFCons", 2, 2, 1, ICMSCons.UFcons, kDescricaoUFCons);
  // The state is mandatory inside the group, so an empty one that got here through a positive
  // amount is checked too.
  if (!UFValida(ICMSCons.UFcons)) Gerador.wAlerta("L120", "UFCons", kDescricaoUFCons, kConteudoInvalido);
  Gerador.wGrupo("/ICMSCons");
}

}  // namespace pcn
