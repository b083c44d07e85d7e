/*
 * Fills the item list of the document tree from the XML text. LerDet isolates one item at a time
 * and hands it to LerItem, which goes through the product, tax, returned-tax and observation
 * groups. The methods share the reader Leitor, whose current group is moved by rExtrai: a group's
 * own fields have to be read before a nested group is extracted. Repeated groups are numbered from
 * 1 and read until an extraction comes back empty, after the target list has been cleared.
 * Optional single groups are tested first, and their members stay untouched when the group is
 * absent.
 */
#include "nfe/model/nfe_reader.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/pcn_error.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_reader_fields.h"
#include "util/number_text.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace pcn {

using namespace leitura;

namespace {

// Used both to find the items in the text and to select the level 1 group, so the two steps cannot
// drift apart.
constexpr std::string_view kItem = "det";

// The items block: from the first item up to, not including, the totals, without its
// CR LF pairs. Empty when either end is missing.
std::string BlocoDosItens(std::string_view documento) {
  const std::size_t inicio = util::FindStartTag(documento, kItem);
  const std::size_t fim = util::FindStartTag(documento, "total");
  // The order check matters because the length is unsigned: with the totals before the first item,
  // fim - inicio would wrap to a huge count and the cut would run to the end of the document.
  if (inicio == std::string_view::npos || fim == std::string_view::npos || fim < inicio) return "";
  return util::ReplaceAll(documento.substr(inicio, fim - inicio), "\r\n", "");
}

}  // namespace

// Each item is cut out of the block by hand, from its start tag through its first closing
// tag, and the field reader is given that text alone, so nothing of another item can be
// read into it. The item's element is taken whatever its start tag holds besides nItem,
// whose value must be an integer (util::ConvertError otherwise); an item that is not
// closed raises pcn::Error instead of leaving the items after it unread.
void TNFeR::LerDet() {
  // A copy is needed because SetArquivo below replaces the reader's text with one item after
  // another, and the whole document has to be put back afterwards.
  const std::string documento = Leitor.Arquivo();
  const std::string bloco = BlocoDosItens(documento);
  // Cleared before the search, so a document without items ends with an empty list and a second
  // read does not append to the first.
  NFe.Det.Clear();
  try {
    for (std::size_t desde = 0; util::FindStartTag(bloco, kItem, desde) != std::string::npos;) {
      const auto item = util::FindElement(bloco, kItem, kItem, desde);
      if (!item) throw Error("Item do documento sem a tag de fechamento </det>");
      // The next search starts after this item's closing tag; without this step the loop would
      // find the same item forever.
      desde = item->end;
      Leitor.SetArquivo(bloco.substr(item->start, item->end - item->start));
      // The group is narrowed to the start tag alone, from the opening bracket up to the content,
      // so nItem can only come from the item's own attributes.
      Leitor.SetGrupo(bloco.substr(item->start, item->contentStart - item->start));
      const int nItem = InteiroEstrito(Leitor.rAtributo("nItem"));
      Leitor.rExtrai(1, kItem);
      // The entry is created after nItem has been parsed, so an item with an invalid number adds
      // nothing to the list.
      TDetCollectionItem& det = NFe.Det.New();
      det.Prod.nItem = nItem;
      LerItem(det);
    }
  } catch (...) {
    // A failing item leaves the reader holding the whole document, not that item's text.
    Leitor.SetArquivo(documento);
    // The list is not rolled back: items read before the failure stay in NFe.Det, and so does a
    // partly filled one if LerItem threw.
    throw;
  }
  Leitor.SetArquivo(documento);
}

void TNFeR::LerItem(TDetCollectionItem& item) {
  // Read first, while the current group is still the whole item; LerProd then moves the reader
  // into prod. The calls below each select their own level 2 group and do not depend on what the
  // previous one left selected.
  item.infAdProd = Texto(Leitor, "infAdProd");
  LerProd(item.Prod);
  LerImposto(item);
  LerImpostoDevol(item);
  LerObsItem(item);
}

void TNFeR::LerProd(TProd& prod) {
  Leitor.rExtrai(2, "prod");
  prod.cProd = Texto(Leitor, "cProd");
  prod.cEAN = Texto(Leitor, "cEAN");
  prod.cBarra = Texto(Leitor, "cBarra");
  prod.xProd = Texto(Leitor, "xProd");
  prod.NCM = Texto(Leitor, "NCM");
  prod.CEST = Texto(Leitor, "CEST");
  // For layouts before 4 these three members are not assigned at all and keep the values of a new
  // item.
  if (VersaoAPartirDe(4)) {
    prod.indEscala = Codigo(Leitor, TextoParaIndEscala, "indEscala");
    prod.CNPJFab = Texto(Leitor, "CNPJFab");
    prod.cBenef = Texto(Leitor, "cBenef");
  }
  prod.EXTIPI = Texto(Leitor, "EXTIPI");
  prod.SetCFOP(Bruto(Leitor, "CFOP"));
  prod.uCom = Texto(Leitor, "uCom");
  prod.qCom = Fixo(Leitor, "qCom");
  // Unit prices are kept as doubles, since Fixo would round them to four decimals: 0.0123456789
  // would become 0.0123 and no longer multiply out to the line total.
  prod.vUnCom = Real(Leitor, "vUnCom");
  prod.vProd = Fixo(Leitor, "vProd");
  prod.cEANTrib = Texto(Leitor, "cEANTrib");
  prod.cBarraTrib = Texto(Leitor, "cBarraTrib");
  prod.uTrib = Texto(Leitor, "uTrib");
  prod.qTrib = Fixo(Leitor, "qTrib");
  prod.vUnTrib = Real(Leitor, "vUnTrib");
  prod.vFrete = Fixo(Leitor, "vFrete");
  prod.vSeg = Fixo(Leitor, "vSeg");
  prod.vDesc = Fixo(Leitor, "vDesc");
  prod.vOutro = Fixo(Leitor, "vOutro");
  bool ok = false;
  // The indicator is read as a number and written back as text before the conversion, so the
  // converter sees the number's own form and not the field's spelling. The success flag is
  // ignored, as in Codigo.
  prod.IndTot = TextoParaIndicadorTotal(ok, util::FormatarDecimal(Real(Leitor, "indTot"), '.', ""));
  prod.xPed = Texto(Leitor, "xPed");
  prod.nItemPed = Texto(Leitor, "nItemPed");
  prod.nRECOPI = Texto(Leitor, "nRECOPI");
  prod.nFCI = Texto(Leitor, "nFCI");

  prod.NVE.Clear();
  // NVE is both the repeated group and the field inside it, so each extracted element is read
  // again under its own name. From here on the current group is no longer prod, which is why the
  // plain product fields come earlier.
  for (int i = 1; !Leitor.rExtrai(3, "NVE", "", i).empty(); ++i) prod.NVE.New().NVE = Texto(Leitor, "NVE");
  LerDI(prod);
  LerDetExport(prod);
  LerRastro(prod);
  if (!Leitor.rExtrai(3, "veicProd").empty()) LerVeicProd(prod.veicProd);
  LerMed(prod);
  LerArma(prod);
  if (!Leitor.rExtrai(3, "comb").empty()) LerComb(prod.comb);
}

void TNFeR::LerDI(TProd& prod) {
  prod.DI.Clear();
  for (int i = 1; !Leitor.rExtrai(3, "DI", "", i).empty(); ++i) {
    TDICollectionItem& di = prod.DI.New();
    di.nDi = Texto(Leitor, "nDI");
    di.dDi = Data(Leitor, "dDI");
    di.xLocDesemb = Texto(Leitor, "xLocDesemb");
    di.UFDesemb = Texto(Leitor, "UFDesemb");
    di.dDesemb = Data(Leitor, "dDesemb");
    // Going through an integer makes "07" and "7" the same code: both reach the converter as "7".
    di.tpViaTransp = CodigoNumerico(Leitor, TextoParaTipoViaTransp, "tpViaTransp");
    di.vAFRMM = Fixo(Leitor, "vAFRMM");
    di.tpIntermedio = CodigoNumerico(Leitor, TextoParaTipoIntermedio, "tpIntermedio");
    di.CNPJ = Leitor.rCampoCNPJCPF();
    di.UFTerceiro = Texto(Leitor, "UFTerceiro");
    di.cExportador = Texto(Leitor, "cExportador");
    // Additions are level 4 groups of the declaration selected by the outer loop. This loop moves
    // the group away from DI, so the declaration's own fields must stay above it; the next outer
    // pass selects a DI again.
    for (int j = 1; !Leitor.rExtrai(4, "adi", "", j).empty(); ++j) {
      TAdiCollectionItem& adi = di.adi.New();
      adi.nAdicao = Inteiro(Leitor, "nAdicao");
      adi.nSeqAdi = Inteiro(Leitor, "nSeqAdic");
      adi.cFabricante = Texto(Leitor, "cFabricante");
      adi.vDescDI = Fixo(Leitor, "vDescDI");
      adi.nDraw = Texto(Leitor, "nDraw");
    }
  }
}

void TNFeR::LerDetExport(TProd& prod) {
  prod.detExport.Clear();
  for (int i = 1; !Leitor.rExtrai(3, "detExport", "", i).empty(); ++i) {
    TdetExportCollectionItem& exportacao = prod.detExport.New();
    exportacao.nDraw = Texto(Leitor, "nDraw");
    // The result is not tested, so the three fields below are read whether or not the export entry
    // has an exportInd. nDraw belongs to detExport itself and is read before the move.
    Leitor.rExtrai(4, "exportInd");
    exportacao.nRE = Texto(Leitor, "nRE");
    exportacao.chNFe = Texto(Leitor, "chNFe");
    exportacao.qExport = Fixo(Leitor, "qExport");
  }
}

void TNFeR::LerRastro(TProd& prod) {
  prod.rastro.Clear();
  for (int i = 1; !Leitor.rExtrai(3, "rastro", "", i).empty(); ++i) {
    TRastroCollectionItem& rastro = prod.rastro.New();
    rastro.nLote = Texto(Leitor, "nLote");
    rastro.qLote = Fixo(Leitor, "qLote");
    rastro.dFab = Data(Leitor, "dFab");
    rastro.dVal = Data(Leitor, "dVal");
    rastro.cAgreg = Texto(Leitor, "cAgreg");
  }
}

// Weights, power and displacement are kept as text, exactly as the document spells them, while
// years, capacity and the numeric type codes become integers and lose any leading zeros.
void TNFeR::LerVeicProd(TveicProd& veic) {
  veic.tpOP = Codigo(Leitor, TextoParaTipoOperacao, "tpOp");
  veic.chassi = Texto(Leitor, "chassi");
  veic.cCor = Texto(Leitor, "cCor");
  veic.xCor = Texto(Leitor, "xCor");
  veic.pot = Texto(Leitor, "pot");
  veic.Cilin = Texto(Leitor, "cilin");
  veic.pesoL = Texto(Leitor, "pesoL");
  veic.pesoB = Texto(Leitor, "pesoB");
  veic.nSerie = Texto(Leitor, "nSerie");
  veic.tpComb = Texto(Leitor, "tpComb");
  veic.nMotor = Texto(Leitor, "nMotor");
  veic.CMT = Texto(Leitor, "CMT");
  veic.dist = Texto(Leitor, "dist");
  veic.anoMod = Inteiro(Leitor, "anoMod");
  veic.anoFab = Inteiro(Leitor, "anoFab");
  veic.tpPint = Texto(Leitor, "tpPint");
  veic.tpVeic = Inteiro(Leitor, "tpVeic");
  veic.espVeic = Inteiro(Leitor, "espVeic");
  veic.VIN = Texto(Leitor, "VIN");
  veic.condVeic = Codigo(Leitor, TextoParaCondicaoVeiculo, "condVeic");
  veic.cMod = Texto(Leitor, "cMod");
  veic.cCorDENATRAN = Texto(Leitor, "cCorDENATRAN");
  veic.lota = Inteiro(Leitor, "lota");
  veic.tpRest = Inteiro(Leitor, "tpRest");
}

void TNFeR::LerMed(TProd& prod) {
  prod.med.Clear();
  for (int i = 1; !Leitor.rExtrai(3, "med", "", i).empty(); ++i) {
    // Batch fields here share their names with those of rastro; the extracted group decides which
    // element they come from.
    TmedCollectionItem& med = prod.med.New();
    med.cProdANVISA = Texto(Leitor, "cProdANVISA");
    med.xMotivoIsencao = Texto(Leitor, "xMotivoIsencao");
    med.nLote = Texto(Leitor, "nLote");
    med.qLote = Fixo(Leitor, "qLote");
    med.dFab = Data(Leitor, "dFab");
    med.dVal = Data(Leitor, "dVal");
    med.vPMC = Fixo(Leitor, "vPMC");
  }
}

void TNFeR::LerArma(TProd& prod) {
  prod.arma.Clear();
  for (int i = 1; !Leitor.rExtrai(3, "arma", "", i).empty(); ++i) {
    TarmaCollectionItem& arma = prod.arma.New();
    // The code goes to the converter as text, without the integer step used for the import codes,
    // so its spelling must be one the converter knows.
    arma.tpArma = Codigo(Leitor, TextoParaTipoArma, "tpArma");
    arma.nSerie = Texto(Leitor, "nSerie");
    arma.nCano = Texto(Leitor, "nCano");
    arma.descr = Texto(Leitor, "descr");
  }
}

// Field names match ignoring case, so both UFCons readings take the fuel group's own
// field; an ICMSCons element then replaces the second with its own.
void TNFeR::LerComb(TComb& comb) {
  comb.cProdANP = Inteiro(Leitor, "cProdANP");
  comb.pMixGN = Fixo(Leitor, "pMixGN");
  comb.descANP = Texto(Leitor, "descANP");
  comb.pGLP = Fixo(Leitor, "pGLP");
  comb.pGNn = Fixo(Leitor, "pGNn");
  comb.pGNi = Fixo(Leitor, "pGNi");
  comb.vPart = Fixo(Leitor, "vPart");
  comb.CODIF = Bruto(Leitor, "CODIF");
  comb.qTemp = Fixo(Leitor, "qTemp");
  comb.UFcons = Texto(Leitor, "UFCons");
  comb.ICMSCons.UFcons = Texto(Leitor, "UFCons");
  comb.pBio = Fixo(Leitor, "pBio");

  // The groups from here down are level 4, taken from comb, and each extraction leaves comb's own
  // fields out of reach, so a new plain fuel field belongs above this line.
  comb.origComb.Clear();
  for (int i = 1; !Leitor.rExtrai(4, "origComb", "", i).empty(); ++i) {
    TorigCombCollectionItem& origem = comb.origComb.New();
    origem.indImport = Codigo(Leitor, TextoParaIndImport, "indImport");
    origem.cUFOrig = Inteiro(Leitor, "cUFOrig");
    origem.pOrig = Fixo(Leitor, "pOrig");
  }
  if (!Leitor.rExtrai(4, "CIDE").empty()) {
    comb.CIDE.qBCProd = Fixo(Leitor, "qBCProd");
    comb.CIDE.vAliqProd = Fixo(Leitor, "vAliqProd");
    comb.CIDE.vCIDE = Fixo(Leitor, "vCIDE");
  }
  if (!Leitor.rExtrai(4, "encerrante").empty()) {
    comb.encerrante.nBico = Inteiro(Leitor, "nBico");
    comb.encerrante.nBomba = Inteiro(Leitor, "nBomba");
    comb.encerrante.nTanque = Inteiro(Leitor, "nTanque");
    comb.encerrante.vEncIni = Fixo(Leitor, "vEncIni");
    comb.encerrante.vEncFin = Fixo(Leitor, "vEncFin");
  }
  if (!Leitor.rExtrai(4, "ICMSComb").empty()) {
    comb.ICMS.vBCICMS = Fixo(Leitor, "vBCICMS");
    comb.ICMS.vICMS = Fixo(Leitor, "vICMS");
    comb.ICMS.vBCICMSST = Fixo(Leitor, "vBCICMSST");
    comb.ICMS.vICMSST = Fixo(Leitor, "vICMSST");
  }
  if (!Leitor.rExtrai(4, "ICMSInter").empty()) {
    comb.ICMSInter.vBCICMSSTDest = Fixo(Leitor, "vBCICMSSTDest");
    comb.ICMSInter.vICMSSTDest = Fixo(Leitor, "vICMSSTDest");
  }
  if (!Leitor.rExtrai(4, "ICMSCons").empty()) {
    comb.ICMSCons.vBCICMSSTCons = Fixo(Leitor, "vBCICMSSTCons");
    comb.ICMSCons.vICMSSTCons = Fixo(Leitor, "vICMSSTCons");
    comb.ICMSCons.UFcons = Texto(Leitor, "UFCons");
  }
}

void TNFeR::LerImpostoDevol(TDetCollectionItem& item) {
  if (Leitor.rExtrai(2, "impostoDevol").empty()) return;
  item.pDevol = Fixo(Leitor, "pDevol");
  // Level 2 now holds impostoDevol, so this IPI is the returned tax inside it and not the IPI
  // group of imposto that LerIPI reads.
  if (!Leitor.rExtrai(3, "IPI").empty()) item.vIPIDevol = Fixo(Leitor, "vIPIDevol");
}

void TNFeR::LerObsItem(TDetCollectionItem& item) {
  if (Leitor.rExtrai(2, "obsItem").empty()) return;
  // Both observations have the same shape and go through LerObs, which works on whichever group
  // was just extracted.
  if (!Leitor.rExtrai(3, "obsCont").empty()) LerObs(item.obsCont);
  if (!Leitor.rExtrai(3, "obsFisco").empty()) LerObs(item.obsFisco);
}

void TNFeR::LerObs(TobsItem& obs) {
  // The field name is an attribute of the observation's start tag, while its text is a child
  // element, hence the two kinds of read.
  obs.xCampo = Leitor.rAtributo("xCampo");
  obs.xTexto = Texto(Leitor, "xTexto");
}

}  // namespace pcn
