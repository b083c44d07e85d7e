/*
 * Models one det item as a tree of values: TDetCollectionItem joins a TProd with its TImposto, and
 * TProd holds the specialised product groups and lists. Lists are filled from the outside in, for
 * example Det.New(), then Prod.DI.New(), then adi.New(). A reference returned by New stays valid
 * while its list grows, but not after that item is deleted or the list is cleared. Currency is
 * used unqualified because nfe_tree_taxes.h brings it into the namespace.
 */
#pragma once
// Items of the NF-e/NFC-e document tree (det): the product with its import, export,
// traceability, vehicle, medicine, weapon and fuel groups, the taxes and the observations.
// Quantities qCom and qTrib are fixed point; the unit values vUnCom and vUnTrib are doubles.
#include <string>
#include <utility>

#include "dfe/layout/codes_identification.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_tree_list.h"
#include "nfe/model/nfe_tree_taxes.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace pcn {

// A one-field group, so that the codes get the same list operations and Assign as the larger
// groups.
struct TNVECollectionItem : TGrupoCopiavel<TNVECollectionItem> {
  std::string NVE;
};
using TNVECollection = TOwningList<TNVECollectionItem>;

struct TAdiCollectionItem : TGrupoCopiavel<TAdiCollectionItem> {
  int nAdicao = 0;
  int nSeqAdi = 0;
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
};
using TAdiCollection = TOwningList<TAdiCollectionItem>;

// Additions are owned by their declaration: copying a TDICollectionItem duplicates adi, and
// removing it frees them.
struct TDICollectionItem : TGrupoCopiavel<TDICollectionItem> {
  std::string nDi;
  util::DateTime dDi;
  std::string xLocDesemb;
  std::string UFDesemb;
  util::DateTime dDesemb;
  // This field and tpIntermedio start at their zero-valued enumerators, so a new declaration does
  // not show whether they were set.
  TpcnTipoViaTransp tpViaTransp{};
  Currency vAFRMM;
  TpcnTipoIntermedio tpIntermedio{};
  std::string CNPJ;
  std::string UFTerceiro;
  std::string cExportador;
  TAdiCollection adi;
};
using TDICollection = TOwningList<TDICollectionItem>;

struct TdetExportCollectionItem : TGrupoCopiavel<TdetExportCollectionItem> {
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  Currency qExport;
};
using TdetExportCollection = TOwningList<TdetExportCollectionItem>;

// Lot number, quantity and dates also appear in TmedCollectionItem. The two groups are
// independent, and filling one does not fill the other.
struct TRastroCollectionItem : TGrupoCopiavel<TRastroCollectionItem> {
  std::string nLote;
  Currency qLote;
  util::DateTime dFab;
  util::DateTime dVal;
  std::string cAgreg;
};
using TRastroCollection = TOwningList<TRastroCollectionItem>;

struct TmedCollectionItem : TGrupoCopiavel<TmedCollectionItem> {
  std::string cProdANVISA;
  std::string xMotivoIsencao;
  std::string nLote;
  Currency qLote;
  util::DateTime dFab;
  util::DateTime dVal;
  Currency vPMC;
};
using TmedCollection = TOwningList<TmedCollectionItem>;

struct TarmaCollectionItem : TGrupoCopiavel<TarmaCollectionItem> {
  TpcnTipoArma tpArma{};
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
using TarmaCollection = TOwningList<TarmaCollectionItem>;

// Measures such as pot, Cilin, pesoL and pesoB are text, so they keep the digits and leading zeros
// they were given.
struct TveicProd : TGrupoCopiavel<TveicProd> {
  TpcnTipoOperacao tpOP{};
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  // Kept as text so that CombDescricao can hand back a code it does not know exactly as it was
  // stored.
  std::string tpComb;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int anoMod = 0;
  int anoFab = 0;
  std::string tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  std::string VIN;
  TpcnCondicaoVeiculo condVeic{};
  std::string cMod;
  std::string cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;

  // Description of the fuel code tpComb: "02 - GASOLINA" for "2"; a code outside 1 to 18, or
  // a text that is not a number, gives tpComb unchanged.
  std::string CombDescricao() const;
};

struct TCIDE : TGrupoCopiavel<TCIDE> {
  Currency qBCProd, vAliqProd, vCIDE;
};

// Separate from the item's TICMS in TImposto, although TComb names this member ICMS as well:
// Prod.comb.ICMS and Imposto.ICMS are different records.
struct TICMSComb : TGrupoCopiavel<TICMSComb> {
  Currency vBCICMS, vICMS, vBCICMSST, vICMSST;
};

struct TICMSInter : TGrupoCopiavel<TICMSInter> {
  Currency vBCICMSSTDest, vICMSSTDest;
};

struct TICMSCons : TGrupoCopiavel<TICMSCons> {
  Currency vBCICMSSTCons, vICMSSTCons;
  std::string UFcons;
};

// The opening and closing readings are stored as given; their order is not checked here.
struct Tencerrante : TGrupoCopiavel<Tencerrante> {
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  Currency vEncIni, vEncFin;
};

struct TorigCombCollectionItem : TGrupoCopiavel<TorigCombCollectionItem> {
  TindImport indImport{};
  int cUFOrig = 0;
  Currency pOrig;
};
using TorigCombCollection = TOwningList<TorigCombCollectionItem>;

// Always present inside TProd, so its existence does not mean that the product is a fuel. UFcons
// appears here and again in ICMSCons, as two fields that do not follow each other.
struct TComb : TGrupoCopiavel<TComb> {
  int cProdANP = 0;
  Currency pMixGN;
  std::string descANP;
  Currency pGLP, pGNn, pGNi, vPart;
  std::string CODIF;
  Currency qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  Currency pBio;
  TorigCombCollection origComb;
};

// The commercial set (uCom, qCom, vUnCom) and the taxable set (uTrib, qTrib, vUnTrib) are filled
// separately, and vProd is not recalculated from either of them.
struct TProd : TGrupoCopiavel<TProd> {
  std::string cProd;
  // Not linked to the position in Det: New leaves it at 0, and Delete moves later items down
  // without renumbering them.
  int nItem = 0;
  std::string cEAN;
  std::string cBarra;
  std::string xProd;
  std::string NCM;
  TNVECollection NVE;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  Currency qCom;
  // The unit value is a double while qCom and vProd are fixed point, so a product of the two has
  // to be rounded before it is compared with vProd.
  double vUnCom = 0;
  Currency vProd;
  std::string cEANTrib;
  std::string cBarraTrib;
  std::string uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete, vSeg, vDesc, vOutro;
  TpcnIndicadorTotal IndTot{};
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
  std::string CEST;
  // Starts at the explicit "none" enumerator, unlike IndTot, which starts at the zero value.
  TpcnIndEscala indEscala = TpcnIndEscala::ieNenhum;
  std::string CNPJFab;
  std::string cBenef;

  // Takes the text by value and moves it in, so a temporary is not copied again. CFOP is public,
  // and direct assignment has the same effect.
  void SetCFOP(std::string valor) { CFOP = std::move(valor); }
};

// An observation field: identification and content.
struct TobsItem : TGrupoCopiavel<TobsItem> {
  std::string xCampo;
  std::string xTexto;
};

// Item observations are single members here, whereas TInfAdic keeps lists of the same TobsItem
// type for the whole document.
struct TDetCollectionItem : TGrupoCopiavel<TDetCollectionItem> {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;
  Currency vIPIDevol;
  std::string infAdProd;
  TobsItem obsCont;
  TobsItem obsFisco;
};
using TDetCollection = TOwningList<TDetCollectionItem>;

}  // namespace pcn
