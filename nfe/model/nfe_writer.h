#pragma once
// Writer of one NF-e/NFC-e document tree into the XML of the layout (2.00, 3.00, 3.10 or
// 4.00, as the document names; this system issues 4.00). It builds the access key and the
// document's Id, writes the outer elements, the groups of infNFe in the layout's order, the
// supplementary NFC-e group, the signature skeleton and, for an authorised document, the
// nfeProc wrapper with its protocol. Every field goes through the field writer Gerador with
// the layout's field identifier and a Portuguese description: bad data becomes alert lines
// in Gerador.ListaDeAlertas, never an exception, and the XML is written anyway.
//
// The output is deterministic: the same document gives the same bytes, which the signature
// depends on (the signer regenerates the document after filling infNFeSupl).
#include <string>
#include <string_view>

#include "dfe/layout/gerador.h"
#include "dfe/layout/layout_options.h"
#include "nfe/model/nfe_tree.h"

namespace pcn {

// Namespace of the NF-e layout schemas.
inline constexpr std::string_view kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";

class TNFeW {
 public:
  // Options of the NF-e writer (a class of its own, distinct from the field writer's).
  class TGeradorOpcoes {
   public:
    bool GerarTagIPIparaNaoTributado() const { return true; }
    // Kept for the settings that carry it; no TXT layout exists, so nothing more is produced.
    bool GerarTXTSimultaneamente = false;
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = TpcnTagAssinatura::taSomenteSeAssinada;
    std::string PathArquivoMunicipios;
    bool ValidarInscricoes() const { return false; }
    bool ValidarListaServicos() const { return false; }
    // From 4.00, fat's values are written even when zero; its number only when it has one.
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
  };

  // The document stays with its owner and must outlive the writer.
  explicit TNFeW(TNFe& AOwner);

  // Writes the whole document into Gerador.ArquivoFormatoXML (replacing what was there) and
  // fills Gerador.ListaDeAlertas; true when no alert was raised. The run also sets, in the
  // document, infNFe.ID, Ide.cNF and Ide.cDV from the access key, signature.URI, and the
  // group writers' changes (Dest.indIEDest before 3.10, empty GTINs from 4.00).
  bool GerarXml();

  // Writes the supplementary NFC-e group alone (infNFeSupl, nothing when qrCode is empty)
  // into Gerador.ArquivoFormatoXML, replacing what was there, with its alerts in
  // Gerador.ListaDeAlertas: what GerarXml puts after infNFe, for a document signed before
  // its QR data were known. True when no alert was raised.
  bool GerarXmlInfNFeSupl();

  // The access key followed by "-nfe.xml".
  std::string ObterNomeArquivo() const;

  TGerador Gerador;
  TNFe& NFe;
  TGeradorOpcoes Opcoes;
  int IdCSRT = 0;
  std::string CSRT;

 private:
  // Layout version of the document and the version tests of the group writers.
  double Versao() const;
  bool VersaoAPartirDe(double minimo) const;

  void GerarChaveAcesso();
  void GerarInfNFe();
  void GerarInfNFeSupl();
  bool DeveGerarAssinatura() const;
  void GerarAssinatura();
  std::string TextoProtocolo() const;

  // Identification and referenced documents.
  void GerarIde();
  void GerarNFref();
  void GerarRefNFe(const TNFrefCollectionItem& ref);
  void GerarRefNF(const TRefNF& ref);
  void GerarRefNFP(const TRefNFP& ref);
  void GerarRefCTe(const TNFrefCollectionItem& ref);
  void GerarRefECF(const TRefECF& ref);
  std::string DataHoraComFuso(util::DateTime dataHora) const;

  // Parties and places.
  void GerarEmit();
  void GerarEnderEmit();
  void GerarAvulsa();
  void GerarDest();
  std::string GerarEnderDest();
  void GerarRetirada();
  void GerarEntrega();
  void GerarLocal(const TLocal& local, char letra, bool normalizar);
  void GerarAutXML();
  // State, municipality name and code to write for an address: the stored values for
  // Brazil (1058), "EX", "EXTERIOR" and 9999999 for any other country; with
  // NormatizarMunicipios a missing code or name is completed from the municipality file.
  void NormalizarMunicipioPais(int cPais, const std::string& UF, const std::string& xMun, int cMun, std::string& xUF,
                               std::string& xMunNormal, int& cMunNormal) const;

  // Items, products and the head of the item taxes.
  void GerarDet();
  void GerarProd(int Index);
  void GerarNVE(const TProd& prod);
  void GerarImposto(int Index);
  void GerarICMS(int Index);

  // Groups written by the writers of the other item taxes, of the groups of particular
  // products and of the closing groups.
  void GerarDI(int Index);
  void GerarDetExport(int Index);
  void GerarRastro(int Index);
  void GerarVeicProd(int Index);
  void GerarMed(int Index);
  void GerarArma(int Index);
  void GerarComb(int Index);
  void GerarIPI(int Index);
  void GerarII(int Index);
  void GerarISSQN(int Index);
  void GerarPIS(int Index);
  void GerarPISST(int Index);
  void GerarCOFINS(int Index);
  void GerarCOFINSST(int Index);
  void GerarICMSUFDest(int Index);
  void GerarImpostoDevol(int Index);
  void GerarObsItem(int Index);
  void GerarTotal();
  void GerarTransp();
  void GerarCobr();
  void GerarPag();
  void GerarInfIntermed();
  void GerarInfAdic();
  void GerarExporta();
  void GerarCompra();
  void GerarCana();
  void GerarInfRespTec();

  // Inner groups of the writers above.
  void GerarAdi(const TDICollectionItem& DI);
  void GerarCIDE(const TCIDE& CIDE);
  void GerarEncerrante(const Tencerrante& encerrante);
  void GerarOrigComb(const TorigCombCollection& origComb);
  void GerarICMSComb(const TICMSComb& ICMS);
  void GerarICMSInter(const TICMSInter& ICMSInter);
  void GerarICMSCons(const TICMSCons& ICMSCons);
  void GerarICMSTot();
  void GerarISSQNtot();
  void GerarRetTrib();
  void GerarTransporta();
  void GerarRetTransp();
  void GerarVeicTransp();
  void GerarReboque();
  void GerarVol();
  void GerarLacres(int Index);
  void GerarFat();
  void GerarDup();
  void GerarObsCont();
  void GerarObsFisco();
  void GerarProcRef();
  void GerarForDia();
  void GerarDeduc();
  // One observation element (obsCont or obsFisco) with its xCampo attribute, escaped.
  void GerarObservacao(std::string_view tag, std::string_view id, std::string_view idAlerta, std::string_view idTexto,
                       const TobsItem& obs, bool apararCampo);
  // Field type of a percentage: tcInt for exactly 100, tcDe3 for 0 and for values below 1
  // whose fourth decimal digit is 0, tcDe4 otherwise.
  static TpcnTipoCampo TipoCampoPercentual(util::Currency valor);
  // A rate field: tcDe4 up to 7 characters from layout 3.10, else tcDe2 up to 5.
  void wTaxa(std::string_view ID, std::string_view TAG, util::Currency valor, std::string_view Descricao);
  // The alert of a list longer than the layout allows.
  void AlertaMaximo(std::string_view ID, std::string_view TAG, std::string_view Descricao, int maximo);

  // Rates are written with four decimal places from layout 3.10 on.
  bool FUsar_tcDe4 = false;
  std::string FVersao;
  std::string FChaveNFe;
};

}  // namespace pcn
