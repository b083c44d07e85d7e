/*
 * Reads the taxes of one item into its Imposto. LerImposto selects imposto as the level 2 group,
 * then extracts each tax at level 3 and passes the matching part of the tree to a method that
 * reads from the reader's current group. Those methods therefore rely on their caller having just
 * made the extraction, except LerPisCofins, which selects its four groups itself. Percentages,
 * quantities and amounts alike go through Fixo and end with four decimals. LerIPI also looks at
 * the document's direction in NFe.Ide, so the identification has to be read before the items.
 */
#include "nfe/model/nfe_reader.h"

#include "dfe/layout/codes_identification.h"
#include "nfe/model/codes_taxes.h"
#include "nfe/model/nfe_reader_fields.h"

namespace pcn {

using namespace leitura;

// The tax groups are cut out of imposto, which is read whether or not the item has it: a
// missing imposto leaves every tax of the item at a new item's values.
void TNFeR::LerImposto(TDetCollectionItem& item) {
  TImposto& imposto = item.Imposto;
  Leitor.rExtrai(2, "imposto");
  // The total is a direct child of imposto and is read before the first tax extraction narrows the
  // group.
  imposto.vTotTrib = Fixo(Leitor, "vTotTrib");
  // Each level 3 extraction starts again from imposto, so it does not matter that LerICMS leaves a
  // level 4 group selected. The tests are independent: an item holding both ICMS and ISSQN gets
  // both read.
  if (!Leitor.rExtrai(3, "ICMS").empty()) LerICMS(imposto.ICMS);
  if (!Leitor.rExtrai(3, "ICMSUFDest").empty()) LerICMSUFDest(imposto.ICMSUFDest);
  if (!Leitor.rExtrai(3, "IPI").empty()) LerIPI(imposto.IPI);
  // The import tax has only four amounts and is read in place; the base is tagged vBC in the XML
  // but stored in vBc.
  if (!Leitor.rExtrai(3, "II").empty()) {
    imposto.II.vBc = Fixo(Leitor, "vBC");
    imposto.II.vDespAdu = Fixo(Leitor, "vDespAdu");
    imposto.II.vII = Fixo(Leitor, "vII");
    imposto.II.vIOF = Fixo(Leitor, "vIOF");
  }
  // Called without a test because PIS, COFINS and their ST groups are siblings under imposto and
  // each is checked inside.
  LerPisCofins(imposto);
  if (!Leitor.rExtrai(3, "ISSQN").empty()) LerISSQN(imposto.ISSQN);
}

// Every field is read from the whole ICMS element, whatever situation group it holds; the
// partition and ST-repass groups are told apart by their element names.
void TNFeR::LerICMS(TICMS& icms) {
  icms.orig = Codigo(Leitor, TextoParaOrigemMercadoria, "orig");
  // CST goes to the converter as written, leading zero included, while CSOSN takes the integer
  // route. Both are read for every item, since the group's name is not consulted to learn which of
  // the two it carries.
  icms.CST = Codigo(Leitor, TextoParaCSTIcms, "CST");
  icms.CSOSN = CodigoNumerico(Leitor, TextoParaCSOSNIcms, "CSOSN");
  icms.modBC = Codigo(Leitor, TextoParaDeterminacaoBaseIcms, "modBC");
  icms.pRedBC = Fixo(Leitor, "pRedBC");
  icms.vBC = Fixo(Leitor, "vBC");
  icms.pICMS = Fixo(Leitor, "pICMS");
  icms.vICMSOp = Fixo(Leitor, "vICMSOp");
  icms.pDif = Fixo(Leitor, "pDif");
  icms.vICMSDif = Fixo(Leitor, "vICMSDif");
  icms.vICMS = Fixo(Leitor, "vICMS");
  icms.vBCFCP = Fixo(Leitor, "vBCFCP");
  icms.pFCP = Fixo(Leitor, "pFCP");
  icms.vFCP = Fixo(Leitor, "vFCP");
  icms.modBCST = Codigo(Leitor, TextoParaDeterminacaoBaseIcmsST, "modBCST");
  icms.pMVAST = Fixo(Leitor, "pMVAST");
  icms.pRedBCST = Fixo(Leitor, "pRedBCST");
  icms.vBCST = Fixo(Leitor, "vBCST");
  icms.pICMSST = Fixo(Leitor, "pICMSST");
  icms.vICMSST = Fixo(Leitor, "vICMSST");
  icms.vBCFCPST = Fixo(Leitor, "vBCFCPST");
  icms.pFCPST = Fixo(Leitor, "pFCPST");
  icms.vFCPST = Fixo(Leitor, "vFCPST");
  icms.UFST = Texto(Leitor, "UFST");
  icms.pBCOp = Fixo(Leitor, "pBCOp");
  icms.vBCSTRet = Fixo(Leitor, "vBCSTRet");
  icms.vICMSSTRet = Fixo(Leitor, "vICMSSTRet");
  icms.vICMSDeson = Fixo(Leitor, "vICMSDeson");
  icms.vBCFCPSTRet = Fixo(Leitor, "vBCFCPSTRet");
  icms.pFCPSTRet = Fixo(Leitor, "pFCPSTRet");
  icms.vFCPSTRet = Fixo(Leitor, "vFCPSTRet");
  icms.pST = Fixo(Leitor, "pST");
  icms.motDesICMS = Codigo(Leitor, TextoParaMotivoDesoneracaoICMS, "motDesICMS");
  icms.pCredSN = Fixo(Leitor, "pCredSN");
  icms.vCredICMSSN = Fixo(Leitor, "vCredICMSSN");
  icms.vBCSTDest = Fixo(Leitor, "vBCSTDest");
  icms.vICMSSTDest = Fixo(Leitor, "vICMSSTDest");
  icms.pRedBCEfet = Fixo(Leitor, "pRedBCEfet");
  icms.vBCEfet = Fixo(Leitor, "vBCEfet");
  icms.pICMSEfet = Fixo(Leitor, "pICMSEfet");
  icms.vICMSEfet = Fixo(Leitor, "vICMSEfet");
  icms.vICMSSTDeson = Fixo(Leitor, "vICMSSTDeson");
  // The ST reason shares its code table with motDesICMS, so a change to that converter affects
  // both members.
  icms.motDesICMSST = Codigo(Leitor, TextoParaMotivoDesoneracaoICMS, "motDesICMSST");
  icms.pFCPDif = Fixo(Leitor, "pFCPDif");
  icms.vFCPDif = Fixo(Leitor, "vFCPDif");
  icms.vFCPEfet = Fixo(Leitor, "vFCPEfet");
  icms.adRemICMS = Fixo(Leitor, "adRemICMS");
  icms.vICMSMono = Fixo(Leitor, "vICMSMono");
  icms.adRemICMSReten = Fixo(Leitor, "adRemICMSReten");
  icms.vICMSMonoReten = Fixo(Leitor, "vICMSMonoReten");
  icms.adRemICMSDif = Fixo(Leitor, "adRemICMSDif");
  icms.vICMSMonoDif = Fixo(Leitor, "vICMSMonoDif");
  icms.adRemICMSRet = Fixo(Leitor, "adRemICMSRet");
  icms.vICMSMonoRet = Fixo(Leitor, "vICMSMonoRet");
  icms.qBCMono = Fixo(Leitor, "qBCMono");
  icms.qBCMonoReten = Fixo(Leitor, "qBCMonoReten");
  icms.pRedAdRem = Fixo(Leitor, "pRedAdRem");
  icms.motRedAdRem = Codigo(Leitor, TextoParaMotRedAdRem, "motRedAdRem");
  icms.qBCMonoDif = Fixo(Leitor, "qBCMonoDif");
  icms.qBCMonoRet = Fixo(Leitor, "qBCMonoRet");
  icms.vICMSSubstituto = Fixo(Leitor, "vICMSSubstituto");

  // This has to follow the field reads, because the extraction narrows the group from ICMS to the
  // partition element. The same CST digits mean different situations depending on the enclosing
  // element: 10 inside ICMSPart becomes cstPart10, whereas 10 in another group stays cst10. A CST
  // other than 10 or 90 is left alone here.
  if (!Leitor.rExtrai(4, "ICMSPart").empty()) {
    if (icms.CST == TpcnCSTIcms::cst10) icms.CST = TpcnCSTIcms::cstPart10;
    if (icms.CST == TpcnCSTIcms::cst90) icms.CST = TpcnCSTIcms::cstPart90;
  } else if (!Leitor.rExtrai(4, "ICMSST").empty()) {
    // Reached only without an ICMSPart. Code 41 inside ICMSST becomes cstRep41 and 60 becomes
    // cstRep60, which keeps them distinct from the ordinary cst41 and cst60.
    if (icms.CST == TpcnCSTIcms::cst41) icms.CST = TpcnCSTIcms::cstRep41;
    if (icms.CST == TpcnCSTIcms::cst60) icms.CST = TpcnCSTIcms::cstRep60;
  }
}

// Rates and amounts of the destination-state share are copied as written, with no check that the
// amounts follow from the base and rates.
void TNFeR::LerICMSUFDest(TICMSUFDest& uf) {
  uf.vBCUFDest = Fixo(Leitor, "vBCUFDest");
  uf.vBCFCPUFDest = Fixo(Leitor, "vBCFCPUFDest");
  uf.pFCPUFDest = Fixo(Leitor, "pFCPUFDest");
  uf.pICMSUFDest = Fixo(Leitor, "pICMSUFDest");
  uf.pICMSInter = Fixo(Leitor, "pICMSInter");
  uf.pICMSInterPart = Fixo(Leitor, "pICMSInterPart");
  uf.vFCPUFDest = Fixo(Leitor, "vFCPUFDest");
  uf.vICMSUFDest = Fixo(Leitor, "vICMSUFDest");
  uf.vICMSUFRemet = Fixo(Leitor, "vICMSUFRemet");
}

// The CST is preset from the document's direction and replaced by the IPITrib or IPINT
// group, one of which the layout always has.
void TNFeR::LerIPI(TIPI& ipi) {
  // These five fields lie outside the IPITrib and IPINT groups and must be read while IPI is still
  // selected.
  ipi.clEnq = Texto(Leitor, "clEnq");
  ipi.CNPJProd = Texto(Leitor, "CNPJProd");
  ipi.cSelo = Texto(Leitor, "cSelo");
  ipi.qSelo = Inteiro(Leitor, "qSelo");
  ipi.cEnq = Texto(Leitor, "cEnq");
  // tpNF must already hold this document's value: an entry starts at ipi53, anything else at
  // ipi03.
  ipi.CST = NFe.Ide.tpNF == TpcnTipoNFe::tnEntrada ? TpcnCstIpi::ipi53 : TpcnCstIpi::ipi03;
  // Extracted at level 3, the same level as IPI, so it takes IPI's place as the current group.
  // Both ways of charging are read, by base and rate (vBC, pIPI) and by quantity and unit value
  // (qUnid, vUnid), without looking at the CST.
  if (!Leitor.rExtrai(3, "IPITrib").empty()) {
    ipi.CST = Codigo(Leitor, TextoParaCstIpi, "CST");
    ipi.vBC = Fixo(Leitor, "vBC");
    ipi.qUnid = Fixo(Leitor, "qUnid");
    ipi.vUnid = Fixo(Leitor, "vUnid");
    ipi.pIPI = Fixo(Leitor, "pIPI");
    ipi.vIPI = Fixo(Leitor, "vIPI");
  }
  // This group supplies a CST alone; the amounts keep the values they had. Being tested last, it
  // would win over IPITrib if both were present.
  if (!Leitor.rExtrai(3, "IPINT").empty()) ipi.CST = Codigo(Leitor, TextoParaCstIpi, "CST");
}

// PIS and COFINS never match their ST twins, and each comes first in the layout, so the
// first closing tag found always ends the right element.
void TNFeR::LerPisCofins(TImposto& imposto) {
  // All four groups use the same tags, such as vBC and qBCProd, so a field read is only right
  // directly after its own group's extraction. Moving a read into another block would silently
  // pick up that tax's value.
  if (!Leitor.rExtrai(3, "PIS").empty()) {
    imposto.PIS.CST = Codigo(Leitor, TextoParaCstPis, "CST");
    imposto.PIS.vBC = Fixo(Leitor, "vBC");
    imposto.PIS.pPIS = Fixo(Leitor, "pPIS");
    imposto.PIS.vPIS = Fixo(Leitor, "vPIS");
    imposto.PIS.qBCProd = Fixo(Leitor, "qBCProd");
    imposto.PIS.vAliqProd = Fixo(Leitor, "vAliqProd");
  }
  if (!Leitor.rExtrai(3, "PISST").empty()) {
    // The ST groups have no CST to read; an indicator of whether the amount is summed is read in
    // its place.
    imposto.PISST.vBc = Fixo(Leitor, "vBC");
    imposto.PISST.pPis = Fixo(Leitor, "pPIS");
    imposto.PISST.qBCProd = Fixo(Leitor, "qBCProd");
    imposto.PISST.vAliqProd = Fixo(Leitor, "vAliqProd");
    imposto.PISST.vPIS = Fixo(Leitor, "vPIS");
    imposto.PISST.indSomaPISST = Codigo(Leitor, TextoParaIndSomaPISST, "indSomaPISST");
  }
  // Tested independently of PIS, so either contribution can be present without the other. The rate
  // (pCOFINS) and the per-quantity value (vAliqProd) are both read, and neither is derived from
  // the other.
  if (!Leitor.rExtrai(3, "COFINS").empty()) {
    imposto.COFINS.CST = Codigo(Leitor, TextoParaCstCofins, "CST");
    imposto.COFINS.vBC = Fixo(Leitor, "vBC");
    imposto.COFINS.pCOFINS = Fixo(Leitor, "pCOFINS");
    imposto.COFINS.qBCProd = Fixo(Leitor, "qBCProd");
    imposto.COFINS.vAliqProd = Fixo(Leitor, "vAliqProd");
    imposto.COFINS.vCOFINS = Fixo(Leitor, "vCOFINS");
  }
  if (!Leitor.rExtrai(3, "COFINSST").empty()) {
    imposto.COFINSST.vBC = Fixo(Leitor, "vBC");
    imposto.COFINSST.pCOFINS = Fixo(Leitor, "pCOFINS");
    imposto.COFINSST.qBCProd = Fixo(Leitor, "qBCProd");
    imposto.COFINSST.vAliqProd = Fixo(Leitor, "vAliqProd");
    imposto.COFINSST.vCOFINS = Fixo(Leitor, "vCOFINS");
    imposto.COFINSST.indSomaCOFINSST = Codigo(Leitor, TextoParaIndSomaCOFINSST, "indSomaCOFINSST");
  }
}

// Municipality and country codes become integers, so "0123" is stored as 123, while the service
// list code, the municipal service code and the process number stay text and keep their
// punctuation and zeros.
void TNFeR::LerISSQN(TISSQN& issqn) {
  issqn.vBC = Fixo(Leitor, "vBC");
  issqn.vAliq = Fixo(Leitor, "vAliq");
  issqn.vISSQN = Fixo(Leitor, "vISSQN");
  issqn.cMunFG = Inteiro(Leitor, "cMunFG");
  issqn.cListServ = Texto(Leitor, "cListServ");
  issqn.cSitTrib = Codigo(Leitor, TextoParaISSQNcSitTrib, "cSitTrib");
  issqn.vDeducao = Fixo(Leitor, "vDeducao");
  issqn.vOutro = Fixo(Leitor, "vOutro");
  issqn.vDescIncond = Fixo(Leitor, "vDescIncond");
  issqn.vDescCond = Fixo(Leitor, "vDescCond");
  issqn.vISSRet = Fixo(Leitor, "vISSRet");
  issqn.indISS = Codigo(Leitor, TextoParaindISS, "indISS");
  issqn.cServico = Texto(Leitor, "cServico");
  issqn.cMun = Inteiro(Leitor, "cMun");
  issqn.cPais = Inteiro(Leitor, "cPais");
  issqn.nProcesso = Texto(Leitor, "nProcesso");
  issqn.indIncentivo = Codigo(Leitor, TextoParaindIncentivo, "indIncentivo");
}

}  // namespace pcn
