/*
 * Drives the reading of a whole document and reads its identification and parties. LerXml resets
 * the tree, checks the text, stores the layout version and then calls one method per group; the
 * version must come first because several of them branch on it. All share Leitor, whose current
 * group moves with each successful rExtrai, so a method reads a group's own fields before it
 * enters a nested group. A group that is absent leaves the values of a new document.
 */
#include "nfe/model/nfe_reader.h"

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/pcn_error.h"
#include "dfe/layout/time_zone.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_reader_fields.h"
#include "util/number_text.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace pcn {

using namespace leitura;

namespace {

// A numeric code of -2 is kept as zeros when the access key is built again, instead of
// drawing a new random code.
constexpr int kCodigoNumericoZeros = -2;

}  // namespace

// Compares with the version already stored in the tree, so it means nothing before LerXml has set
// it. With a limit of 3, layouts 3.10 and 4.00 pass and 2.00 does not.
bool TNFeR::VersaoAPartirDe(double minimo) const { return NFe.infNFe.GetVersao() >= minimo; }

bool TNFeR::LerXml() {
  // NFe refers to the owner's document, so the reset reaches it at once: a text refused by the
  // checks below leaves an empty document, not the former one.
  NFe = TNFe();
  const std::string& texto = Leitor.Arquivo();
  // Names are matched as written, so a document whose elements carry a namespace prefix
  // would read as a document without groups: it is refused instead.
  if (const std::string prefixado = util::FirstPrefixedElement(texto); !prefixado.empty())
    throw Error(std::string(kPrefixoNaoPermitido) + prefixado);
  // No group has been extracted yet, so the whole text becomes the current one for the attribute
  // searches that follow.
  Leitor.SetGrupo(texto);

  NFe.infNFe.ID = Leitor.rAtributo("Id", "infNFe");
  // An Id without a single digit, such as "NFe" alone, counts as missing; otherwise the attribute
  // is kept as written, prefix included.
  if (util::SomenteDigitos(NFe.infNFe.ID).empty()) throw Error("Não encontrei o atributo: Id");
  // In an nfeProc the wrapper's versao comes first; the search restarts at infNFe.
  const double versao = util::TextoParaNumero(Leitor.rAtributo("versao", "infNFe"), -1);
  // The -1 is the fallback handed to the conversion, which tells a missing versao from a real one.
  if (versao == -1) throw Error("Não encontrei o atributo: versao");
  NFe.infNFe.SetVersao(versao);

  LerIde();
  LerEmit();
  LerAvulsa();
  LerDest();
  LerLocal("retirada", NFe.Retirada);
  LerLocal("entrega", NFe.Entrega);
  LerAutXML();
  LerDet();
  LerTotal();
  LerTransp();
  LerCobr();
  LerPag();
  LerInfIntermed();
  LerInfAdic();
  LerExporta();
  LerCompra();
  LerCana();
  LerInfRespTec();
  LerAssinatura();
  LerInfNFeSupl();
  LerProtNFe();
  return true;
}

void TNFeR::LerIde() {
  if (Leitor.rExtrai(1, "ide").empty()) return;
  TIde& ide = NFe.Ide;
  ide.cUF = Inteiro(Leitor, "cUF");
  ide.cNF = Inteiro(Leitor, "cNF");
  // The replacement applies only to a code read as 0; 12345678, for example, stays as it is.
  if (ide.cNF == 0) ide.cNF = kCodigoNumericoZeros;
  ide.natOp = Texto(Leitor, "natOp");
  ide.indPag = Codigo(Leitor, TextoParaIndicadorPagamento, "indPag");
  ide.modelo = Inteiro(Leitor, "mod");
  ide.serie = Inteiro(Leitor, "serie");
  ide.nNF = Inteiro(Leitor, "nNF");
  // From 3.10 one field holds date, time and offset, so dhEmi is read twice, once for the moment
  // and once for its zone. Layout 2.00 has separate date and time fields.
  if (VersaoAPartirDe(3)) {
    ide.dEmi = DataHora(Leitor, "dhEmi");
    ide.fusoEmi = FusoDoTexto(Texto(Leitor, "dhEmi"));
    ide.dSaiEnt = DataHora(Leitor, "dhSaiEnt");
  } else {
    ide.dEmi = Data(Leitor, "dEmi");
    ide.dSaiEnt = Data(Leitor, "dSaiEnt");
    ide.hSaiEnt = Hora(Leitor, "hSaiEnt");
  }
  ide.tpNF = Codigo(Leitor, TextoParaTipoNFe, "tpNF");
  if (VersaoAPartirDe(3)) ide.idDest = Codigo(Leitor, TextoParaDestinoOperacao, "idDest");
  ide.cMunFG = Inteiro(Leitor, "cMunFG");
  ide.tpImp = Codigo(Leitor, TextoParaTipoImpressao, "tpImp");
  ide.tpEmis = Codigo(Leitor, TextoParaTipoEmissao, "tpEmis");
  ide.cDV = Inteiro(Leitor, "cDV");
  ide.tpAmb = Codigo(Leitor, TextoParaTipoAmbiente, "tpAmb");
  ide.finNFe = Codigo(Leitor, TextoParaFinalidadeNFe, "finNFe");
  if (VersaoAPartirDe(3)) {
    ide.indFinal = Codigo(Leitor, TextoParaConsumidorFinal, "indFinal");
    ide.indPres = Codigo(Leitor, TextoParaPresencaComprador, "indPres");
  }
  if (VersaoAPartirDe(4)) ide.indIntermed = Codigo(Leitor, TextoParaIndIntermed, "indIntermed");
  ide.procEmi = Codigo(Leitor, TextoParaProcessoEmissao, "procEmi");
  ide.verProc = Texto(Leitor, "verProc");
  ide.dhCont = DataHora(Leitor, "dhCont");
  ide.xJust = Texto(Leitor, "xJust");
  // Kept last: it moves the reader into the NFref elements, which have their own cUF, mod, serie
  // and nNF.
  LerNFref();
}

// Each NFref holds one kind of reference, so the three readings of mod see that one
// reference's model.
void TNFeR::LerNFref() {
  NFe.Ide.NFref.Clear();
  // Occurrences count from 1 inside ide. With two references, i = 1 and i = 2 each add an item,
  // and the empty answer for i = 3 ends the loop.
  for (int i = 1; !Leitor.rExtrai(2, "NFref", "", i).empty(); ++i) {
    TNFrefCollectionItem& ref = NFe.Ide.NFref.New();
    ref.refNFe = Bruto(Leitor, "refNFe");
    ref.refNFeSig = Bruto(Leitor, "refNFeSig");
    // refNF is a container, so its raw content only shows whether it is there. Without this test
    // the fields of a refNFP, which share most names, would also land in RefNF.
    if (!util::Trim(Bruto(Leitor, "refNF")).empty()) {
      ref.RefNF.cUF = Inteiro(Leitor, "cUF");
      ref.RefNF.AAMM = Bruto(Leitor, "AAMM");
      ref.RefNF.CNPJ = Bruto(Leitor, "CNPJ");
      ref.RefNF.modelo = Inteiro(Leitor, "mod");
      ref.RefNF.serie = Inteiro(Leitor, "serie");
      ref.RefNF.nNF = Inteiro(Leitor, "nNF");
    }
    if (!util::Trim(Bruto(Leitor, "refNFP")).empty()) {
      ref.RefNFP.cUF = Inteiro(Leitor, "cUF");
      ref.RefNFP.AAMM = Bruto(Leitor, "AAMM");
      ref.RefNFP.CNPJCPF = Leitor.rCampoCNPJCPF();
      ref.RefNFP.IE = Bruto(Leitor, "IE");
      // Kept as text but passed through an integer, so a model written "04" is stored as "4".
      ref.RefNFP.modelo = std::to_string(Inteiro(Leitor, "mod"));
      ref.RefNFP.serie = Inteiro(Leitor, "serie");
      ref.RefNFP.nNF = Inteiro(Leitor, "nNF");
    }
    ref.refCTe = Bruto(Leitor, "refCTe");
    ref.RefECF.modelo = Codigo(Leitor, TextoParaECFModRef, "mod");
    ref.RefECF.nECF = Texto(Leitor, "nECF");
    ref.RefECF.nCOO = Texto(Leitor, "nCOO");
  }
}

void TNFeR::LerEmit() {
  if (Leitor.rExtrai(1, "emit").empty()) return;
  TEmit& emit = NFe.Emit;
  emit.CNPJCPF = Leitor.rCampoCNPJCPF();
  emit.xNome = Texto(Leitor, "xNome");
  emit.xFant = Texto(Leitor, "xFant");
  emit.IE = Texto(Leitor, "IE");
  emit.IEST = Texto(Leitor, "IEST");
  emit.IM = Texto(Leitor, "IM");
  emit.CNAE = Texto(Leitor, "CNAE");
  emit.CRT = Codigo(Leitor, TextoParaCRT, "CRT");
  // The address is entered last because the emitter's IE, IM and CRT lie outside enderEmit and
  // could not be found from there.
  if (!Leitor.rExtrai(2, "enderEmit").empty()) LerEndereco(emit.EnderEmit, true);
}

// Reads from the reader's current group, which the caller must have selected. The emitter and the
// buyer pass paisPadrao true; the pick-up and delivery places pass false and keep the country as
// read.
void TNFeR::LerEndereco(TEndereco& endereco, bool paisPadrao) {
  endereco.xLgr = Texto(Leitor, "xLgr");
  endereco.nro = Texto(Leitor, "nro");
  endereco.xCpl = Texto(Leitor, "xCpl");
  endereco.xBairro = Texto(Leitor, "xBairro");
  endereco.cMun = Inteiro(Leitor, "cMun");
  endereco.xMun = Texto(Leitor, "xMun");
  endereco.UF = Texto(Leitor, "UF");
  endereco.CEP = Inteiro(Leitor, "CEP");
  endereco.cPais = Inteiro(Leitor, "cPais");
  endereco.xPais = Texto(Leitor, "xPais");
  endereco.fone = Texto(Leitor, "fone");
  if (!paisPadrao) return;
  // The code and the name are completed independently, so a name present in the text survives a
  // missing code.
  if (endereco.cPais == 0) endereco.cPais = kCodigoPaisBrasil;
  if (endereco.xPais.empty()) endereco.xPais = kNomePaisBrasil;
}

void TNFeR::LerAvulsa() {
  if (Leitor.rExtrai(1, "avulsa").empty()) return;
  TAvulsa& avulsa = NFe.Avulsa;
  avulsa.CNPJ = Texto(Leitor, "CNPJ");
  avulsa.xOrgao = Texto(Leitor, "xOrgao");
  avulsa.matr = Texto(Leitor, "matr");
  avulsa.xAgente = Texto(Leitor, "xAgente");
  avulsa.fone = Texto(Leitor, "fone");
  avulsa.UF = Texto(Leitor, "UF");
  avulsa.nDAR = Texto(Leitor, "nDAR");
  avulsa.dEmi = Data(Leitor, "dEmi");
  avulsa.vDAR = Fixo(Leitor, "vDAR");
  avulsa.repEmi = Texto(Leitor, "repEmi");
  avulsa.dPag = Data(Leitor, "dPag");
}

void TNFeR::LerDest() {
  TDest& dest = NFe.Dest;
  if (Leitor.rExtrai(1, "dest").empty()) {
    // An NFC-e without a buyer is a sale to a non-contributor.
    dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
    return;
  }
  dest.CNPJCPF = Leitor.rCampoCNPJCPF();
  if (VersaoAPartirDe(3)) dest.idEstrangeiro = Texto(Leitor, "idEstrangeiro");
  dest.xNome = Texto(Leitor, "xNome");
  if (VersaoAPartirDe(3)) dest.indIEDest = Codigo(Leitor, TextoParaindIEDest, "indIEDest");
  dest.IE = Texto(Leitor, "IE");
  dest.ISUF = Texto(Leitor, "ISUF");
  if (VersaoAPartirDe(3)) dest.IM = Texto(Leitor, "IM");
  dest.Email = Texto(Leitor, "email");
  if (!Leitor.rExtrai(2, "enderDest").empty()) LerEndereco(dest.EnderDest, true);
}

// The address fields stand directly in the group, with no nested element, so LerEndereco leaves
// the current group alone and email and IE can still be read after it.
void TNFeR::LerLocal(std::string_view grupo, TLocal& local) {
  if (Leitor.rExtrai(1, grupo).empty()) return;
  local.CNPJCPF = Leitor.rCampoCNPJCPF();
  local.xNome = Texto(Leitor, "xNome");
  LerEndereco(local, false);
  local.Email = Texto(Leitor, "email");
  local.IE = Texto(Leitor, "IE");
}

void TNFeR::LerAutXML() {
  NFe.autXML.Clear();
  for (int i = 1; !Leitor.rExtrai(1, "autXML", "", i).empty(); ++i) NFe.autXML.New().CNPJCPF = Leitor.rCampoCNPJCPF();
}

}  // namespace pcn
