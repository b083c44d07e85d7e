/*
 * Holds the values of the document's closing groups; nothing here calculates, checks or formats
 * them. Groups nest by value, so a TTransp or TCobr always contains its sub-groups, and whether
 * one was filled in must be judged from its contents. Repeated groups are TOwningList collections,
 * empty at first and grown with New. Assign, taken from TGrupoCopiavel or from the list, copies a
 * whole branch with its nested lists.
 */
#pragma once
// Groups that follow the items in the NF-e/NFC-e document tree: totals, transport, billing,
// payments (with the change), intermediary, additional information, export, purchase and
// sugar-cane supply.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "nfe/model/codes_payments.h"
#include "nfe/model/codes_taxes.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_tree_items.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace pcn {

using util::Currency;

// Document totals are stored independently of the items: changing a product or a tax in Det leaves
// them as they were, so whoever fills the document must keep both in step.
struct TICMSTot : TGrupoCopiavel<TICMSTot> {
  Currency vBC, vICMS, vICMSDeson;
  Currency vFCPUFDest, vICMSUFDest, vICMSUFRemet;
  Currency vFCP;
  Currency vBCST, vST, vFCPST, vFCPSTRet;
  Currency vProd, vFrete, vSeg, vDesc;
  Currency vII, vIPI, vIPIDevol, vPIS, vCOFINS;
  Currency vOutro, vNF, vTotTrib;
  Currency vICMSMono, vICMSMonoReten, vICMSMonoRet;
  Currency qBCMono, qBCMonoReten, qBCMonoRet;
};

struct TISSQNtot : TGrupoCopiavel<TISSQNtot> {
  Currency vServ, vBC, vISS, vPIS, vCOFINS;
  util::DateTime dCompet;
  Currency vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
  // Empty braces select the enumerator whose value is zero, not a separate "not informed" state.
  TpcnRegTribISSQN cRegTrib{};
};

struct TretTrib : TGrupoCopiavel<TretTrib> {
  Currency vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};

// The three groups exist in every document, including one with no services or withheld taxes.
struct TTotal : TGrupoCopiavel<TTotal> {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
};

struct TTransporta : TGrupoCopiavel<TTransporta> {
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

// vServ, vBCRet and vICMSRet are amounts while pICMSRet is a rate, and no code here derives one
// from the others.
struct TretTransp : TGrupoCopiavel<TretTransp> {
  Currency vServ, vBCRet, pICMSRet, vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
};

// A vehicle of the transport: the towing vehicle (veicTransp) or a trailer (reboque).
struct TVeiculo : TGrupoCopiavel<TVeiculo> {
  std::string placa;
  std::string UF;
  std::string RNTC;
};
using TveicTransp = TVeiculo;
using TreboqueCollectionItem = TVeiculo;
using TreboqueCollection = TOwningList<TreboqueCollectionItem>;

struct TLacresCollectionItem : TGrupoCopiavel<TLacresCollectionItem> {
  std::string nLacre;
};
using TLacresCollection = TOwningList<TLacresCollectionItem>;

// Seals belong to their volume: copying the volume copies Lacres too, and deleting it from Vol
// frees them.
struct TVolCollectionItem : TGrupoCopiavel<TVolCollectionItem> {
  int qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  Currency pesoL, pesoB;
  TLacresCollection Lacres;
};
using TVolCollection = TOwningList<TVolCollectionItem>;

// The towing vehicle is a single member that is always there, while trailers are a list that may
// be empty, although both use TVeiculo.
struct TTransp : TGrupoCopiavel<TTransp> {
  TpcnModalidadeFrete modFrete{};
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  std::string vagao;
  std::string balsa;
};

// vLiq is stored as given and is not worked out from vOrig and vDesc.
struct TFat : TGrupoCopiavel<TFat> {
  std::string nFat;
  Currency vOrig, vDesc, vLiq;
};

struct TDupCollectionItem : TGrupoCopiavel<TDupCollectionItem> {
  std::string nDup;
  util::DateTime dVenc;
  Currency vDup;
};
using TDupCollection = TOwningList<TDupCollectionItem>;

struct TCobr : TGrupoCopiavel<TCobr> {
  TFat Fat;
  TDupCollection Dup;
};

struct TpagCollectionItem : TGrupoCopiavel<TpagCollectionItem> {
  // The "none" enumerator is named explicitly, so a new payment starts without an indicator
  // whatever its numeric value is. TIde's own indPag starts at the zero value instead.
  TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipNenhum;
  TpcnFormaPagamento tPag{};
  std::string xPag;
  Currency vPag;
  TtpIntegra tpIntegra{};
  std::string CNPJ;
  // No brand until one is set: its code text is empty, so no tBand is written.
  TpcnBandeiraCartao tBand = TpcnBandeiraCartao::bcNaoInformado;
  std::string cAut;
};

// The payments (detPag) and the change given to the buyer; a copy carries both.
class TpagCollection : public TOwningList<TpagCollectionItem> {
 public:
  // Hides the list's Assign, which would copy the payments and leave vTroco behind. The class
  // assignment used here copies both.
  void Assign(const TpagCollection& origem) { *this = origem; }

  // Belongs to the collection and not to a payment, so Clear and Delete, which act on items, leave
  // it unchanged.
  Currency vTroco;
};

struct TinfIntermed : TGrupoCopiavel<TinfIntermed> {
  std::string CNPJ;
  std::string idCadIntTran;
};

using TobsContCollectionItem = TobsItem;
using TobsContCollection = TOwningList<TobsContCollectionItem>;
using TobsFiscoCollectionItem = TobsContCollectionItem;
using TobsFiscoCollection = TOwningList<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem : TGrupoCopiavel<TprocRefCollectionItem> {
  std::string nProc;
  TpcnIndicadorProcesso indProc{};
  TtpAto tpAto{};
};
using TprocRefCollection = TOwningList<TprocRefCollectionItem>;

struct TInfAdic : TGrupoCopiavel<TInfAdic> {
  std::string infAdFisco;
  std::string infCpl;
  // obsCont and obsFisco have the same type, so the compiler accepts one in place of the other;
  // the member name is what tells them apart.
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

struct TExporta : TGrupoCopiavel<TExporta> {
  std::string UFembarq;
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

struct TCompra : TGrupoCopiavel<TCompra> {
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
};

struct TForDiaCollectionItem : TGrupoCopiavel<TForDiaCollectionItem> {
  int dia = 0;
  Currency qtde;
};
using TForDiaCollection = TOwningList<TForDiaCollectionItem>;

struct TDeducCollectionItem : TGrupoCopiavel<TDeducCollectionItem> {
  std::string xDed;
  Currency vDed;
};
using TDeducCollection = TOwningList<TDeducCollectionItem>;

// Daily quantities in fordia are fixed point, but the three quantity totals are doubles, so
// comparing a sum of days with qTotMes needs a tolerance or rounding.
struct TCana : TGrupoCopiavel<TCana> {
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor, vTotDed, vLiqFor;
};

}  // namespace pcn
