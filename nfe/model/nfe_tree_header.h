#pragma once
// Header groups of the NF-e/NFC-e document tree: infNFe, ide with its referenced documents,
// emit, avulsa, dest, retirada, entrega, autXML, infNFeSupl and infRespTec. The groups only
// hold values; presence, length and format are the writer's business.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace pcn {

// Id and layout version of the document. A stored version of 0 or less reads as 2.0, so a
// new document reads 2.0 until the version is set; every version rule reads GetVersao.
class TInfNFe {
 public:
  TInfNFe() = default;
  // A copy takes the version as read (a source still at 0 gives 2.0).
  TInfNFe(const TInfNFe& origem) : ID(origem.ID), Versao_(origem.GetVersao()) {}
  TInfNFe& operator=(const TInfNFe& origem) {
    ID = origem.ID;
    Versao_ = origem.GetVersao();
    return *this;
  }
  void Assign(const TInfNFe& origem) { *this = origem; }

  double GetVersao() const { return Versao_ <= 0 ? 2.0 : Versao_; }
  void SetVersao(double versao) { Versao_ = versao; }
  // versao="4.00": the version as read, with two decimals.
  std::string VersaoStr() const;

  std::string ID;  // "NFe" + the 44-digit access key

 private:
  double Versao_ = 0;
};

struct TRefNF : TGrupoCopiavel<TRefNF> {
  int cUF = 0;
  std::string AAMM;
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
};

struct TRefNFP : TGrupoCopiavel<TRefNFP> {
  int cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  std::string modelo;
  int serie = 0;
  int nNF = 0;
};

struct TRefECF : TGrupoCopiavel<TRefECF> {
  TpcnECFModRef modelo{};
  std::string nECF;
  std::string nCOO;
};

struct TNFrefCollectionItem : TGrupoCopiavel<TNFrefCollectionItem> {
  std::string refNFe;
  std::string refNFeSig;
  std::string refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
};
using TNFrefCollection = TOwningList<TNFrefCollectionItem>;

struct TIde : TGrupoCopiavel<TIde> {
  int cUF = 0;
  int cNF = 0;
  std::string natOp;
  TpcnIndicadorPagamento indPag{};
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  util::DateTime dEmi;
  std::string fusoEmi;  // the offset dhEmi was read with ("-03:00"); empty for a document built here
  util::DateTime dSaiEnt;
  util::DateTime hSaiEnt;
  TpcnTipoNFe tpNF{};
  TpcnDestinoOperacao idDest{};
  int cMunFG = 0;
  TNFrefCollection NFref;
  TpcnTipoImpressao tpImp{};
  TpcnTipoEmissao tpEmis{};
  int cDV = 0;
  TpcnTipoAmbiente tpAmb{};
  TpcnFinalidadeNFe finNFe{};
  TpcnConsumidorFinal indFinal{};
  TpcnPresencaComprador indPres{};
  TindIntermed indIntermed{};
  TpcnProcessoEmissao procEmi{};
  std::string verProc;
  util::DateTime dhCont;
  std::string xJust;
};

// The country code and name of Brazil in the layout's country table.
inline constexpr int kCodigoPaisBrasil = 1058;
inline constexpr const char* kNomePaisBrasil = "BRASIL";

// Address of the issuer (enderEmit) and of the recipient (enderDest). The document presets
// the country of both to 1058 "BRASIL".
struct TEndereco : TGrupoCopiavel<TEndereco> {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  int cPais = 0;
  std::string xPais;
  std::string fone;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

struct TEmit : TGrupoCopiavel<TEmit> {
  std::string CNPJCPF;
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TpcnCRT CRT = TpcnCRT::crtRegimeNormal;
};

struct TAvulsa : TGrupoCopiavel<TAvulsa> {
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  util::DateTime dEmi;
  util::Currency vDAR;
  std::string repEmi;
  util::DateTime dPag;
};

struct TDest : TGrupoCopiavel<TDest> {
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string xNome;
  TenderDest EnderDest;
  TpcnindIEDest indIEDest{};
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;
};

// Pick-up (retirada) and delivery (entrega) places: the party and its address (the address
// fields in the layout's order between xNome and Email); their country is not preset.
struct TLocal : TEndereco, TGrupoCopiavel<TLocal> {
  using TGrupoCopiavel<TLocal>::Assign;

  std::string CNPJCPF;
  std::string xNome;
  std::string Email;
  std::string IE;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

struct TautXMLCollectionItem : TGrupoCopiavel<TautXMLCollectionItem> {
  std::string CNPJCPF;
};
using TautXMLCollection = TOwningList<TautXMLCollectionItem>;

struct TinfNFeSupl : TGrupoCopiavel<TinfNFeSupl> {
  std::string qrCode;
  std::string urlChave;
};

struct TinfRespTec : TGrupoCopiavel<TinfRespTec> {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

}  // namespace pcn
