/*
 * Reads the groups that follow the items, from the totals to the signature and the protocol. Each
 * method selects its group by name, returns early when it is absent, and copies the fields into
 * the matching part of the tree. Level 1 searches the whole text and deeper levels search inside
 * the group chosen one level up, so sibling groups can be read in turn. The methods rely on LerXml
 * having reset the tree and stored the layout version.
 */
#include "nfe/model/nfe_reader.h"

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/time_zone.h"
#include "nfe/model/codes_payments.h"
#include "nfe/model/codes_taxes.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_reader_fields.h"

namespace pcn {

using namespace leitura;

// ICMSTot and ISSQNtot both have vBC, vPIS, vCOFINS and vOutro, so each is made the current group
// before its fields are read; taken from total itself, the first of a name would serve both.
void TNFeR::LerTotal() {
  if (Leitor.rExtrai(1, "total").empty()) return;
  TTotal& total = NFe.Total;
  if (!Leitor.rExtrai(2, "ICMSTot").empty()) {
    TICMSTot& icms = total.ICMSTot;
    icms.vBC = Fixo(Leitor, "vBC");
    icms.vICMS = Fixo(Leitor, "vICMS");
    icms.vICMSDeson = Fixo(Leitor, "vICMSDeson");
    icms.vFCPUFDest = Fixo(Leitor, "vFCPUFDest");
    icms.vICMSUFDest = Fixo(Leitor, "vICMSUFDest");
    icms.vICMSUFRemet = Fixo(Leitor, "vICMSUFRemet");
    icms.vFCP = Fixo(Leitor, "vFCP");
    icms.vBCST = Fixo(Leitor, "vBCST");
    icms.vST = Fixo(Leitor, "vST");
    icms.vFCPST = Fixo(Leitor, "vFCPST");
    icms.vFCPSTRet = Fixo(Leitor, "vFCPSTRet");
    icms.qBCMono = Fixo(Leitor, "qBCMono");
    icms.vICMSMono = Fixo(Leitor, "vICMSMono");
    icms.qBCMonoReten = Fixo(Leitor, "qBCMonoReten");
    icms.vICMSMonoReten = Fixo(Leitor, "vICMSMonoReten");
    icms.qBCMonoRet = Fixo(Leitor, "qBCMonoRet");
    icms.vICMSMonoRet = Fixo(Leitor, "vICMSMonoRet");
    icms.vProd = Fixo(Leitor, "vProd");
    icms.vFrete = Fixo(Leitor, "vFrete");
    icms.vSeg = Fixo(Leitor, "vSeg");
    icms.vDesc = Fixo(Leitor, "vDesc");
    icms.vII = Fixo(Leitor, "vII");
    icms.vIPI = Fixo(Leitor, "vIPI");
    icms.vIPIDevol = Fixo(Leitor, "vIPIDevol");
    icms.vPIS = Fixo(Leitor, "vPIS");
    icms.vCOFINS = Fixo(Leitor, "vCOFINS");
    icms.vOutro = Fixo(Leitor, "vOutro");
    icms.vNF = Fixo(Leitor, "vNF");
    icms.vTotTrib = Fixo(Leitor, "vTotTrib");
  }
  if (!Leitor.rExtrai(2, "ISSQNtot").empty()) {
    TISSQNtot& issqn = total.ISSQNtot;
    issqn.vServ = Fixo(Leitor, "vServ");
    issqn.vBC = Fixo(Leitor, "vBC");
    issqn.vISS = Fixo(Leitor, "vISS");
    issqn.vPIS = Fixo(Leitor, "vPIS");
    issqn.vCOFINS = Fixo(Leitor, "vCOFINS");
    // In a 2.00 document these properties keep the values of a new document.
    if (VersaoAPartirDe(3)) {
      issqn.dCompet = Data(Leitor, "dCompet");
      issqn.vDeducao = Fixo(Leitor, "vDeducao");
      issqn.vOutro = Fixo(Leitor, "vOutro");
      issqn.vDescIncond = Fixo(Leitor, "vDescIncond");
      issqn.vDescCond = Fixo(Leitor, "vDescCond");
      issqn.vISSRet = Fixo(Leitor, "vISSRet");
      issqn.cRegTrib = Codigo(Leitor, TextoParaRegTribISSQN, "cRegTrib");
    }
  }
  if (!Leitor.rExtrai(2, "retTrib").empty()) {
    TretTrib& ret = total.retTrib;
    ret.vRetPIS = Fixo(Leitor, "vRetPIS");
    ret.vRetCOFINS = Fixo(Leitor, "vRetCOFINS");
    ret.vRetCSLL = Fixo(Leitor, "vRetCSLL");
    ret.vBCIRRF = Fixo(Leitor, "vBCIRRF");
    ret.vIRRF = Fixo(Leitor, "vIRRF");
    ret.vBCRetPrev = Fixo(Leitor, "vBCRetPrev");
    ret.vRetPrev = Fixo(Leitor, "vRetPrev");
  }
}

// Serves both the towing vehicle and the trailers, which share these tags; the caller has already
// made one of them the current group.
void TNFeR::LerVeiculo(TVeiculo& veiculo) {
  veiculo.placa = Texto(Leitor, "placa");
  veiculo.UF = Texto(Leitor, "UF");
  veiculo.RNTC = Texto(Leitor, "RNTC");
}

void TNFeR::LerTransp() {
  if (Leitor.rExtrai(1, "transp").empty()) return;
  TTransp& transp = NFe.Transp;
  // The three fields that belong to transp itself come before the nested groups, since each
  // extraction below moves the reader away from them.
  transp.modFrete = Codigo(Leitor, TextoParaModalidadeFrete, "modFrete");
  transp.vagao = Texto(Leitor, "vagao");
  transp.balsa = Texto(Leitor, "balsa");
  if (!Leitor.rExtrai(2, "transporta").empty()) {
    TTransporta& transporta = transp.Transporta;
    transporta.CNPJCPF = Leitor.rCampoCNPJCPF();
    transporta.xNome = Texto(Leitor, "xNome");
    transporta.IE = Texto(Leitor, "IE");
    transporta.xEnder = Texto(Leitor, "xEnder");
    transporta.xMun = Texto(Leitor, "xMun");
    transporta.UF = Texto(Leitor, "UF");
  }
  if (!Leitor.rExtrai(2, "retTransp").empty()) {
    TretTransp& ret = transp.retTransp;
    ret.vServ = Fixo(Leitor, "vServ");
    ret.vBCRet = Fixo(Leitor, "vBCRet");
    ret.pICMSRet = Fixo(Leitor, "pICMSRet");
    ret.vICMSRet = Fixo(Leitor, "vICMSRet");
    ret.CFOP = Bruto(Leitor, "CFOP");
    // The strict conversion raises an error for a text that is not an integer, unlike the cMunFG
    // of ide. The document then holds everything up to the CFOP above, but no vehicle, trailer or
    // volume.
    ret.cMunFG = InteiroEstrito(Texto(Leitor, "cMunFG"));
  }
  if (!Leitor.rExtrai(2, "veicTransp").empty()) LerVeiculo(transp.veicTransp);
  transp.Reboque.Clear();
  for (int i = 1; !Leitor.rExtrai(2, "reboque", "", i).empty(); ++i) LerVeiculo(transp.Reboque.New());
  transp.Vol.Clear();
  // Each pass returns to level 2, so the search for the next volume starts from transp again even
  // though the seals of the last one moved the reader deeper.
  for (int i = 1; !Leitor.rExtrai(2, "vol", "", i).empty(); ++i) {
    TVolCollectionItem& vol = transp.Vol.New();
    vol.qVol = Inteiro(Leitor, "qVol");
    vol.esp = Texto(Leitor, "esp");
    vol.marca = Texto(Leitor, "marca");
    vol.nVol = Texto(Leitor, "nVol");
    vol.pesoL = Fixo(Leitor, "pesoL");
    vol.pesoB = Fixo(Leitor, "pesoB");
    // Level 3 searches inside the current volume and j restarts at 1 for each: with two seals on
    // the first volume and one on the second, the lists hold two and one. The seals come last
    // because they move the reader off the volume's own fields.
    for (int j = 1; !Leitor.rExtrai(3, "lacres", "", j).empty(); ++j) vol.Lacres.New().nLacre = Texto(Leitor, "nLacre");
  }
}

// fat and dup are looked for in the whole text: their names occur nowhere else.
void TNFeR::LerCobr() {
  // cobr serves only as a gate: without it the invoice and the instalments are not looked for, and
  // when it is there the searches below do not depend on its content.
  if (Leitor.rExtrai(1, "cobr").empty()) return;
  TCobr& cobr = NFe.Cobr;
  if (!Leitor.rExtrai(1, "fat").empty()) {
    cobr.Fat.nFat = Texto(Leitor, "nFat");
    cobr.Fat.vOrig = Fixo(Leitor, "vOrig");
    cobr.Fat.vDesc = Fixo(Leitor, "vDesc");
    cobr.Fat.vLiq = Fixo(Leitor, "vLiq");
  }
  cobr.Dup.Clear();
  for (int i = 1; !Leitor.rExtrai(1, "dup", "", i).empty(); ++i) {
    TDupCollectionItem& dup = cobr.Dup.New();
    dup.nDup = Texto(Leitor, "nDup");
    dup.dVenc = Data(Leitor, "dVenc");
    dup.vDup = Fixo(Leitor, "vDup");
  }
}

// From 4.00 the payments are the detPag elements of pag, which also holds the change;
// in 3.10 each pag element is one payment.
void TNFeR::LerPag() {
  // A 2.00 document leaves here, so its payment list stays as the reset left it.
  if (!VersaoAPartirDe(3)) return;
  NFe.pag.Clear();
  const char* elemento = "pag";
  if (VersaoAPartirDe(4)) {
    elemento = "detPag";
    // The change is read before the loop, because the first detPag becomes the current group and
    // vTroco lies outside it.
    if (!Leitor.rExtrai(1, "pag").empty()) NFe.pag.vTroco = Fixo(Leitor, "vTroco");
  }
  // A 4.00 text with one pag holding two detPag gives two items, and so does a 3.10 text with two
  // pag elements. In both cases the payment is at level 1, which lets card be sought at level 2
  // below.
  for (int i = 1; !Leitor.rExtrai(1, elemento, "", i).empty(); ++i) {
    TpagCollectionItem& pag = NFe.pag.New();
    pag.indPag = Codigo(Leitor, TextoParaIndicadorPagamento, "indPag");
    pag.tPag = Codigo(Leitor, TextoParaFormaPagamento, "tPag");
    pag.xPag = Texto(Leitor, "xPag");
    pag.vPag = Fixo(Leitor, "vPag");
    // The card data come after the payment's own fields, since this moves the reader into card. A
    // payment without it keeps a new item's values in these four properties.
    if (!Leitor.rExtrai(2, "card").empty()) {
      pag.tpIntegra = Codigo(Leitor, TextoParaTpIntegra, "tpIntegra");
      pag.CNPJ = Texto(Leitor, "CNPJ");
      pag.tBand = Codigo(Leitor, TextoParaBandeiraCartao, "tBand");
      pag.cAut = Texto(Leitor, "cAut");
    }
  }
}

void TNFeR::LerInfIntermed() {
  if (Leitor.rExtrai(1, "infIntermed").empty()) return;
  NFe.infIntermed.CNPJ = Texto(Leitor, "CNPJ");
  NFe.infIntermed.idCadIntTran = Texto(Leitor, "idCadIntTran");
}

void TNFeR::LerInfAdic() {
  if (Leitor.rExtrai(1, "infAdic").empty()) return;
  TInfAdic& adic = NFe.InfAdic;
  // Both long texts are read while infAdic is still the current group; the loops below move into
  // its children.
  adic.infAdFisco = Texto(Leitor, "infAdFisco");
  adic.infCpl = Texto(Leitor, "infCpl");
  adic.obsCont.Clear();
  for (int i = 1; !Leitor.rExtrai(2, "obsCont", "", i).empty(); ++i) LerObs(adic.obsCont.New());
  adic.obsFisco.Clear();
  for (int i = 1; !Leitor.rExtrai(2, "obsFisco", "", i).empty(); ++i) LerObs(adic.obsFisco.New());
  adic.procRef.Clear();
  for (int i = 1; !Leitor.rExtrai(2, "procRef", "", i).empty(); ++i) {
    TprocRefCollectionItem& proc = adic.procRef.New();
    proc.nProc = Texto(Leitor, "nProc");
    proc.indProc = Codigo(Leitor, TextoParaIndicadorProcesso, "indProc");
    // A procRef without this field reads as taNenhum, the first value of the table.
    proc.tpAto = Codigo(Leitor, TextoParaTpAto, "tpAto");
  }
}

void TNFeR::LerExporta() {
  if (Leitor.rExtrai(1, "exporta").empty()) return;
  TExporta& exporta = NFe.exporta;
  // The tag has a capital E where the property does not; names are matched as written, so the
  // tag's spelling must stay.
  exporta.UFembarq = Texto(Leitor, "UFEmbarq");
  exporta.xLocEmbarq = Texto(Leitor, "xLocEmbarq");
  exporta.UFSaidaPais = Texto(Leitor, "UFSaidaPais");
  exporta.xLocExporta = Texto(Leitor, "xLocExporta");
  exporta.xLocDespacho = Texto(Leitor, "xLocDespacho");
}

void TNFeR::LerCompra() {
  if (Leitor.rExtrai(1, "compra").empty()) return;
  NFe.compra.xNEmp = Texto(Leitor, "xNEmp");
  NFe.compra.xPed = Texto(Leitor, "xPed");
  NFe.compra.xCont = Texto(Leitor, "xCont");
}

void TNFeR::LerCana() {
  if (Leitor.rExtrai(1, "cana").empty()) return;
  TCana& cana = NFe.cana;
  cana.safra = Texto(Leitor, "safra");
  cana.ref = Texto(Leitor, "ref");
  cana.qTotMes = Real(Leitor, "qTotMes");
  cana.qTotAnt = Real(Leitor, "qTotAnt");
  cana.qTotGer = Real(Leitor, "qTotGer");
  cana.vFor = Fixo(Leitor, "vFor");
  cana.vTotDed = Fixo(Leitor, "vTotDed");
  cana.vLiqFor = Fixo(Leitor, "vLiqFor");
  cana.fordia.Clear();
  for (int i = 1; !Leitor.rExtrai(2, "forDia", "", i).empty(); ++i) {
    TForDiaCollectionItem& dia = cana.fordia.New();
    // The day is an attribute of forDia itself, so no tag is named. The item is added before the
    // conversion, so a day that is not an integer raises an error with that item already in the
    // list.
    dia.dia = InteiroEstrito(Leitor.rAtributo("dia"));
    dia.qtde = Fixo(Leitor, "qtde");
  }
  cana.deduc.Clear();
  for (int i = 1; !Leitor.rExtrai(2, "deduc", "", i).empty(); ++i) {
    TDeducCollectionItem& deduc = cana.deduc.New();
    deduc.xDed = Texto(Leitor, "xDed");
    deduc.vDed = Fixo(Leitor, "vDed");
  }
}

void TNFeR::LerInfRespTec() {
  if (Leitor.rExtrai(1, "infRespTec").empty()) return;
  TinfRespTec& resp = NFe.infRespTec;
  resp.CNPJ = Texto(Leitor, "CNPJ");
  resp.xContato = Texto(Leitor, "xContato");
  resp.email = Texto(Leitor, "email");
  resp.fone = Texto(Leitor, "fone");
  resp.idCSRT = Inteiro(Leitor, "idCSRT");
  resp.hashCSRT = Texto(Leitor, "hashCSRT");
}

// Always read: a text without a signature leaves the four values empty.
void TNFeR::LerAssinatura() {
  // The signature stands beside infNFe, not inside it, and the reader is still on whatever group
  // was extracted last. Going back to the whole text lets the four searches find it.
  Leitor.SetGrupo(Leitor.Arquivo());
  TSignature& assinatura = NFe.signature;
  assinatura.URI = Leitor.rAtributo("URI", "Reference");
  assinatura.DigestValue = Texto(Leitor, "DigestValue");
  assinatura.SignatureValue = Texto(Leitor, "SignatureValue");
  assinatura.X509Certificate = Texto(Leitor, "X509Certificate");
}

void TNFeR::LerInfNFeSupl() {
  // This group is also outside infNFe; the level 1 search finds it wherever the signature step
  // left the reader.
  if (Leitor.rExtrai(1, "infNFeSupl").empty()) return;
  NFe.infNFeSupl.qrCode = Texto(Leitor, "qrCode");
  NFe.infNFeSupl.urlChave = Texto(Leitor, "urlChave");
}

void TNFeR::LerProtNFe() {
  // An NFe element without its nfeProc has no protocol, so procNFe stays as the reset left it.
  if (Leitor.rExtrai(1, "protNFe").empty()) return;
  LerProtocoloNFe(Leitor, NFe.procNFe);
}

// A free function with the reader as a parameter, so it works for whatever group the caller has
// selected and needs no TNFeR. It does not clear proc: every field read here is simply
// overwritten.
void LerProtocoloNFe(TLeitor& Leitor, TProcNFe& proc) {
  proc.tpAmb = Codigo(Leitor, TextoParaTipoAmbiente, "tpAmb");
  proc.verAplic = Texto(Leitor, "verAplic");
  proc.chNFe = Texto(Leitor, "chNFe");
  proc.dhRecbto = DataHora(Leitor, "dhRecbto");
  // The same text is read a second time for its offset: a time ending in -03:00 gives the moment
  // above and the zone here.
  proc.fusoRecbto = FusoDoTexto(Texto(Leitor, "dhRecbto"));
  proc.nProt = Texto(Leitor, "nProt");
  // The Id is an attribute, so it is asked for by the name of its element, infProt, while the
  // other fields are found by their own tags.
  proc.infProtId = Leitor.rAtributo("Id", "infProt");
  proc.digVal = Texto(Leitor, "digVal");
  proc.cStat = Inteiro(Leitor, "cStat");
  proc.xMotivo = Texto(Leitor, "xMotivo");
  proc.cMsg = Inteiro(Leitor, "cMsg");
  proc.xMsg = Texto(Leitor, "xMsg");
}

}  // namespace pcn
