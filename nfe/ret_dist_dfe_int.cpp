/*
 * Reads a distribution answer and unpacks the documents packed inside it. LerXml takes the
 * answer's own fields and then walks the docZip elements of the batch. LerDocumento decodes each
 * into a second reader and offers it to four methods, one per kind of content, which return at
 * once when their root element is absent. The document type in tpDFe_ completes most of the tag
 * names, so the same code serves several families. Inside each document, extracting a group
 * changes what later field reads see, which fixes the order of the steps.
 */
#include "nfe/ret_dist_dfe_int.h"

#include <array>

#include "nfe/doc_zip_content.h"
#include "nfe/model/event_converter_registry.h"
#include "nfe/model/nfe_reader_fields.h"
#include "nfe/stored_documents.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

using namespace pcn::leitura;

// The current group behind a UTF-8 declaration.
std::string GrupoComDeclaracao(const pcn::TLeitor& leitor) {
  return util::AcrescentarDeclaracaoXML(leitor.Grupo(), util::kDeclaracaoUTF8);
}

// The situation of a document by the status of its protocol; nothing for other statuses.
void SituacaoDoProtocolo(int cStat, pcn::TSituacaoDFe& situacao) {
  // Status 100 gives snAutorizado, for example, while a status not listed leaves the situation as
  // it was.
  switch (cStat) {
    case 100: situacao = pcn::TSituacaoDFe::snAutorizado; break;
    case 101: situacao = pcn::TSituacaoDFe::snCancelado; break;
    case 110: situacao = pcn::TSituacaoDFe::snDenegado; break;
    case 132: situacao = pcn::TSituacaoDFe::snEncerrado; break;
    default: break;
  }
}

}  // namespace

// Field reads aren't wrapped in ReadWithoutRaising here, so an exception from one of them reaches
// the caller. Only an absent root is reported through failure, and XML holds the received text
// even then.
bool TRetDistDFeInt::LerXml() {
  XML = Leitor.Arquivo();
  failure.clear();
  if (!ReadRoot("retDistDFeInt")) {
    failure = "elemento retDistDFeInt não encontrado";
    return false;
  }
  dhResp = DataHora(Leitor, "dhResp");
  ultNSU = Texto(Leitor, "ultNSU");
  maxNSU = Texto(Leitor, "maxNSU");
  // Levels: 1 the answer, 2 its batch (loteDistDFeInt), 3 each docZip.
  if (!Leitor.rExtrai(2, "loteDistDFeInt").empty())
    for (int i = 1; !Leitor.rExtrai(3, "docZip", "", i).empty(); ++i) LerDocumento(docZip.New());
  return true;
}

bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo) {
  // A stored answer is read as the service's answer is: from the tree libxml2 parsed, every
  // element in the NF-e namespace, as a text written from that tree.
  Leitor.SetArquivo(StoredAnswer(CaminhoArquivo));
  return LerXml();
}

// Each kind of document is looked for in the content independently.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& item) {
  // Both attributes belong to the docZip element that the loop in LerXml has just made current.
  item.NSU = Leitor.rAtributo("NSU");
  item.schema = pcn::TextoParaSchemaDFe(Leitor.rAtributo("schema"));
  item.InfZip = Texto(Leitor, "docZip");
  // The content gets a reader of its own, so Leitor keeps its place in the answer while LerXml
  // goes on to the next docZip.
  pcn::TLeitor documento;
  documento.SetArquivo(util::XmlTextInUtf8(DecodeDocZip(item.InfZip)));
  LerResumoDFe(documento, item);
  LerResumoEvento(documento, item);
  LerDocumentoAutorizado(documento, item);
  LerEventoRegistrado(documento, item);
}

void TRetDistDFeInt::LerResumoDFe(pcn::TLeitor& leitor, TdocZipCollectionItem& item) {
  // With tpDFe_ "NFe" the root sought is resNFe.
  if (leitor.rExtrai(1, "res" + tpDFe_).empty()) return;
  item.XML = GrupoComDeclaracao(leitor);
  TresDFe& resumo = item.resDFe;
  resumo.chDFe = Texto(leitor, "ch" + tpDFe_);
  resumo.CNPJCPF = leitor.rCampoCNPJCPF();
  resumo.xNome = Texto(leitor, "xNome");
  resumo.IE = Texto(leitor, "IE");
  resumo.dhEmi = DataHora(leitor, "dhEmi");
  resumo.tpNF = Codigo(leitor, pcn::TextoParaTipoNFe, "tpNF");
  resumo.vNF = Fixo(leitor, "vNF");
  resumo.digVal = Texto(leitor, "digVal");
  resumo.dhRecbto = DataHora(leitor, "dhRecbto");
  resumo.nProt = Texto(leitor, "nProt");
  // The situation tag is fixed as cSitNFe, unlike the key's tag, which follows tpDFe_.
  resumo.cSitDFe = Codigo(leitor, pcn::TextoParaSituacaoDFe, "cSitNFe");
}

void TRetDistDFeInt::LerResumoEvento(pcn::TLeitor& leitor, TdocZipCollectionItem& item) {
  if (leitor.rExtrai(1, "resEvento").empty()) return;
  item.XML = GrupoComDeclaracao(leitor);
  TresEvento& resumo = item.resEvento;
  resumo.cOrgao = Inteiro(leitor, "cOrgao");
  resumo.CNPJCPF = leitor.rCampoCNPJCPF();
  resumo.chDFe = Texto(leitor, "ch" + tpDFe_);
  resumo.dhEvento = DataHora(leitor, "dhEvento");
  resumo.tpEvento = TipoEvento(leitor);
  resumo.nSeqEvento = static_cast<std::int8_t>(Inteiro(leitor, "nSeqEvento"));
  resumo.xEvento = Texto(leitor, "xEvento");
  resumo.dhRecbto = DataHora(leitor, "dhRecbto");
  resumo.nProt = Texto(leitor, "nProt");
}

// Levels: 1 the authorised document, 2 its groups (the document's own and the protocol).
void TRetDistDFeInt::LerDocumentoAutorizado(pcn::TLeitor& leitor, TdocZipCollectionItem& item) {
  // The family prefix is lower case in these roots: "NFe" gives nfeProc and nfeOSProc, "CTe" gives
  // cteProc and cteOSProc. GTVeProc is tried for every family.
  const std::string familia = util::LowerCase(tpDFe_);
  const std::array<std::string, 3> raizes = {familia + "Proc", familia + "OSProc", "GTVeProc"};
  bool achou = false;
  // Once a root is found no further extraction is made, so the found document stays the current
  // group.
  for (const std::string& raiz : raizes)
    if (!achou) achou = !leitor.rExtrai(1, raiz).empty();
  if (!achou) return;
  // Taken before the level 2 extractions, while the current group is still the whole document.
  item.XML = GrupoComDeclaracao(leitor);
  TresDFe& resumo = item.resDFe;
  // The CTe group is spelled infCte, so joining "inf" and the type would miss it; "NFe" gives
  // infNFe directly.
  if (!leitor.rExtrai(2, tpDFe_ == "CTe" ? "infCte" : "inf" + tpDFe_).empty()) {
    const std::string id = leitor.rAtributo("Id");
    // The Id is the type followed by the key: for "NFe" the first 3 characters are skipped and the
    // next 44 kept. An Id without that prefix leaves chDFe unchanged.
    if (id.starts_with(tpDFe_)) resumo.chDFe = id.substr(tpDFe_.size(), 44);
  }
  if (!leitor.rExtrai(2, "emit").empty()) {
    resumo.CNPJCPF = leitor.rCampoCNPJCPF();
    resumo.xNome = Texto(leitor, "xNome");
    resumo.IE = Texto(leitor, "IE");
  }
  if (!leitor.rExtrai(2, "ide").empty()) {
    resumo.dhEmi = DataHora(leitor, "dhEmi");
    // Layouts without dhEmi give only a day in dEmi, which is used when the first read is empty.
    if (resumo.dhEmi.IsEmpty()) resumo.dhEmi = Data(leitor, "dEmi");
    resumo.tpNF = Codigo(leitor, pcn::TextoParaTipoNFe, "tpNF");
  }
  if (!leitor.rExtrai(2, "total").empty()) resumo.vNF = Fixo(leitor, "vNF");
  // Documents with a vPrest group give their value in vTPrest; it is consulted only while the
  // value is still zero, so a nonzero total wins.
  if (resumo.vNF.IsZero() && !leitor.rExtrai(2, "vPrest").empty()) resumo.vNF = Fixo(leitor, "vTPrest");
  if (!leitor.rExtrai(2, "infProt").empty()) {
    resumo.digVal = Texto(leitor, "digVal");
    resumo.dhRecbto = DataHora(leitor, "dhRecbto");
    resumo.nProt = Texto(leitor, "nProt");
    // A status outside those handled by SituacaoDoProtocolo keeps the item's previous situation.
    SituacaoDoProtocolo(ReadStatus(leitor, "cStat"), resumo.cSitDFe);
  }
}

// Levels: 1 the registered event, 2 its detail or its answer, 3 the groups of the detail.
void TRetDistDFeInt::LerEventoRegistrado(pcn::TLeitor& leitor, TdocZipCollectionItem& item) {
  // The root carries the type as a suffix, as in procEventoNFe.
  if (leitor.rExtrai(1, "procEvento" + tpDFe_).empty()) return;
  item.XML = GrupoComDeclaracao(leitor);
  TprocEvento& evento = item.procEvento;
  evento.Id = leitor.rAtributo("Id");
  evento.cOrgao = Inteiro(leitor, "cOrgao");
  evento.tpAmb = Codigo(leitor, pcn::TextoParaTipoAmbiente, "tpAmb");
  evento.CNPJ = Texto(leitor, "CNPJ");
  evento.chDFe = Texto(leitor, "ch" + tpDFe_);
  evento.dhEvento = DataHora(leitor, "dhEvento");
  evento.tpEvento = TipoEvento(leitor);
  evento.nSeqEvento = Inteiro(leitor, "nSeqEvento");
  evento.verEvento = Texto(leitor, "verEvento");
  // The event's own fields are read above because this extraction narrows the reader to the
  // detail.
  if (!leitor.rExtrai(2, "detEvento").empty()) LerDetalheEvento(leitor, evento.detEvento);
  // The answer's tag comes with or without the type suffix. The second name is tried only when the
  // first is absent, so whichever is found is the current group for LerRespostaEvento.
  if (!leitor.rExtrai(2, "retEvento").empty() || !leitor.rExtrai(2, "retEvento" + tpDFe_).empty())
    LerRespostaEvento(leitor, evento.RetinfEvento);
}

void TRetDistDFeInt::LerDetalheEvento(pcn::TLeitor& leitor, TprocEvento_DetEvento& det) {
  det.versao = leitor.rAtributo("versao");
  // The detail's own fields have to be read before the level 3 groups below: CTe also has an
  // nProt, which goes to a separate field.
  det.nProt = Texto(leitor, "nProt");
  det.xJust = Texto(leitor, "xJust");
  det.xCorrecao = Texto(leitor, "xCorrecao");
  det.descEvento = Texto(leitor, "descEvento");
  det.tpAutor = Inteiro(leitor, "tpAutor");
  det.verAplic = Texto(leitor, "verAplic");
  // This group and the two kinds after it are optional; an absent one leaves its fields or list
  // untouched.
  if (!leitor.rExtrai(3, "CTe").empty()) {
    det.CTe.chCTe = Texto(leitor, "chCTe");
    det.CTe.modal = Codigo(leitor, pcn::TextoParaModal, "modal");
    det.CTe.dhEmi = DataHora(leitor, "dhEmi");
    det.CTe.nProt = Texto(leitor, "nProt");
    det.CTe.dhRecbto = DataHora(leitor, "dhRecbto");
  }
  if (!leitor.rExtrai(3, "emit").empty()) {
    det.emit.CNPJ = Texto(leitor, "CNPJ");
    det.emit.IE = Texto(leitor, "IE");
    det.emit.xNome = Texto(leitor, "xNome");
  }
  // The position i selects the next itensAverbados on each pass, and the first empty extraction
  // ends the list.
  for (int i = 1; !leitor.rExtrai(3, "itensAverbados", "", i).empty(); ++i) {
    TitensAverbadosCollectionItem& averbado = det.itensAverbados.New();
    averbado.dhEmbarque = DataHora(leitor, "dhEmbarque");
    averbado.dhAverbacao = DataHora(leitor, "dhAverbacao");
    averbado.nDue = Texto(leitor, "nDue");
    averbado.nItem = Inteiro(leitor, "nItem");
    averbado.nItemDue = Inteiro(leitor, "nItemDue");
    averbado.qItem = Inteiro(leitor, "qItem");
    averbado.motAlteracao = Inteiro(leitor, "motAlteracao");
  }
}

// Reads the group that LerEventoRegistrado has just selected, so it must be called straight after
// that extraction.
void TRetDistDFeInt::LerRespostaEvento(pcn::TLeitor& leitor, TprocEvento_RetInfEvento& ret) {
  ret.Id = leitor.rAtributo("Id");
  ret.tpAmb = Codigo(leitor, pcn::TextoParaTipoAmbiente, "tpAmb");
  ret.verAplic = Texto(leitor, "verAplic");
  ret.cOrgao = Inteiro(leitor, "cOrgao");
  ret.cStat = ReadStatus(leitor, "cStat");
  ret.xMotivo = Texto(leitor, "xMotivo");
  ret.chDFe = Texto(leitor, "ch" + tpDFe_);
  ret.tpEvento = TipoEvento(leitor);
  ret.xEvento = Texto(leitor, "xEvento");
  ret.nSeqEvento = Inteiro(leitor, "nSeqEvento");
  ret.CNPJDest = Texto(leitor, "CNPJDest");
  ret.dhRegEvento = DataHora(leitor, "dhRegEvento");
  ret.nProt = Texto(leitor, "nProt");
}

pcn::TpcnTpEvento TRetDistDFeInt::TipoEvento(pcn::TLeitor& leitor) const {
  bool ok = false;
  // The conversion's success flag is not passed on, so for an unknown code callers get whatever
  // value the converter returns.
  return pcn::TextoParaTpEventoDFe(ok, Texto(leitor, "tpEvento"), tpDFe_);
}

}  // namespace nfe
