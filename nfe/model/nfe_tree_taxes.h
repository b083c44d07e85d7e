/*
 * Stores an item's taxes as plain values, gathered in TImposto, without computing a tax or
 * checking one group against another. All groups exist for every item, so a tax that does not
 * apply is still a member with its starting values. Enumerated fields begin at the zero-valued
 * enumerator, which makes an unset code look the same as that code chosen on purpose. Assign on
 * TImposto copies all the groups at once.
 */
#pragma once
// Tax groups of one item of the NF-e/NFC-e document tree (imposto): one ICMS record for every
// situation (the writer picks the fields the situation needs), IPI, II, PIS, PIS-ST, COFINS,
// COFINS-ST, ISSQN and the interstate ICMS share. Values and rates are fixed point.
#include <string>

#include "nfe/model/codes_taxes.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/currency.h"

namespace pcn {

using util::Currency;

// CST and CSOSN are both present whichever one applies, and setting one does not reset the other.
// The same holds for the value fields, so reusing a record for another situation leaves the old
// amounts in place.
struct TICMS : TGrupoCopiavel<TICMS> {
  TpcnOrigemMercadoria orig{};
  TpcnCSTIcms CST{};
  TpcnCSOSNIcms CSOSN{};
  TpcnDeterminacaoBaseIcms modBC{};
  Currency pRedBC, vBC, pICMS, vICMS;
  TpcnDeterminacaoBaseIcmsST modBCST{};
  Currency pMVAST, pRedBCST, vBCST, pICMSST, vICMSST;
  std::string UFST;
  Currency pBCOp;
  Currency vBCSTRet, vICMSSTRet;
  // Reason for vICMSDeson; the reason for vICMSSTDeson is motDesICMSST, which shares the type but
  // is set separately.
  TpcnMotivoDesoneracaoICMS motDesICMS{};
  Currency pCredSN, vCredICMSSN;
  Currency vBCSTDest, vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp, pDif, vICMSDif;
  Currency vBCFCP, pFCP, vFCP;
  Currency vBCFCPST, pFCPST, vFCPST;
  Currency vBCFCPSTRet, pFCPSTRet, vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet;
  Currency vICMSSubstituto;
  Currency vICMSSTDeson;
  TpcnMotivoDesoneracaoICMS motDesICMSST{};
  Currency pFCPDif, vFCPDif, vFCPEfet;
  Currency adRemICMS, vICMSMono;
  Currency adRemICMSReten, vICMSMonoReten;
  Currency adRemICMSDif, vICMSMonoDif;
  Currency adRemICMSRet, vICMSMonoRet;
  Currency qBCMono, qBCMonoReten;
  Currency pRedAdRem;
  TmotRedAdRem motRedAdRem{};
  Currency qBCMonoDif, qBCMonoRet;
};

// Has room for taxation by rate (vBC, pIPI) and by unit (qUnid, vUnid); no field records which of
// them was used.
struct TIPI : TGrupoCopiavel<TIPI> {
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int qSelo = 0;
  std::string cEnq;
  TpcnCstIpi CST{};
  Currency vBC, qUnid, vUnid, pIPI, vIPI;
};

struct TII : TGrupoCopiavel<TII> {
  Currency vBc, vDespAdu, vII, vIOF;
};

// A percentage rate goes in pPIS and an amount per unit in vAliqProd, matching the bases vBC and
// qBCProd.
struct TPIS : TGrupoCopiavel<TPIS> {
  TpcnCstPis CST{};
  Currency vBC, pPIS, vPIS, qBCProd, vAliqProd;
};

// Member names differ in case from TPIS: vBc and pPis here, vBC and pPIS there.
struct TPISST : TGrupoCopiavel<TPISST> {
  Currency vBc, pPis, qBCProd, vAliqProd, vPIS;
  TIndSomaPISST indSomaPISST{};
};

struct TCOFINS : TGrupoCopiavel<TCOFINS> {
  TpcnCstCofins CST{};
  // vBCProd is carried and copied; no writer or reader uses it.
  Currency vBC, pCOFINS, vCOFINS, vBCProd, vAliqProd, qBCProd;
};

struct TCOFINSST : TGrupoCopiavel<TCOFINSST> {
  Currency vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST{};
};

// cPais starts at 0; the Brazil preset applies to the issuer and recipient addresses and not to
// this field.
struct TISSQN : TGrupoCopiavel<TISSQN> {
  Currency vBC, vAliq, vISSQN;
  int cMunFG = 0;
  std::string cListServ;
  TpcnISSQNcSitTrib cSitTrib{};
  Currency vDeducao, vOutro, vDescIncond, vDescCond;
  TpcnindISSRet indISSRet{};
  Currency vISSRet;
  TpcnindISS indISS{};
  std::string cServico;
  int cMun = 0;
  int cPais = 0;
  std::string nProcesso;
  TpcnindIncentivo indIncentivo{};
};

// vFCPUFDest, vICMSUFDest and vICMSUFRemet have namesakes in TICMSTot for the document, which are
// not updated from here.
struct TICMSUFDest : TGrupoCopiavel<TICMSUFDest> {
  Currency vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
      vICMSUFRemet;
};

struct TImposto : TGrupoCopiavel<TImposto> {
  Currency vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
};

}  // namespace pcn
