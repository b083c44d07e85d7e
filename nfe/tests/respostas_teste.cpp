/*
 * Builds the answers as plain strings. Small builders such as ProtNFe, InfEventoResposta, InfCad
 * and DocZip give fragments, which a test joins and hands to the builder of the enclosing answer,
 * and that one adds the root, its namespace and the header fields. Arguments are pasted in as they
 * are, without escaping, so they must already be XML text; this is also what lets a test pass in
 * whole elements or broken markup. Nothing is kept between calls. Several tests search for and
 * replace exact pieces of these texts, so a change of wording or element order here can break
 * them.
 */
#include "respostas_teste.h"

#include "dfe/base/byte_encoding.h"
#include "mensagens_teste.h"
#include "testsupport/sample_nfce.h"
#include "util/xml_text.h"

namespace nfe::teste {
namespace {

// Written on root elements only. Fragments such as ProtNFe or InfCad carry no namespace and take
// it from the root around them. The text has no space at its end, so the attribute that follows it
// must start with one.
constexpr const char* kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

}  // namespace

// In this pattern "nn" stands for the minutes, as "mm" is the month. A time sent as
// 2024-05-10T14:00:02-03:00 is expected back as "2024-05-10 14:00:02", without its offset.
std::string Momento(util::DateTime dataHora) { return dataHora.Format("yyyy-mm-dd hh:nn:ss"); }

std::string InfEventoResposta(const std::string& id, int cStat, const std::string& chave, const std::string& extra,
                              const std::string& dhRegEvento, const std::string& nProt) {
  // An empty id drops the whole attribute, not just its value. The reason is made from the status,
  // so 573 gives "Motivo 573" and each event's reason can be told apart. Event type and sequence
  // number are fixed.
  return "<infEvento" + (id.empty() ? std::string() : " Id=\"" + id + "\"") +
         "><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Motivo " + std::to_string(cStat) + "</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento><nSeqEvento>1</nSeqEvento>" +
         extra + "<dhRegEvento>" + dhRegEvento + "</dhRegEvento>" +
         (nProt.empty() ? std::string() : "<nProt>" + nProt + "</nProt>") + "</infEvento>";
}

// Carries no namespace, so it can stand in a batch answer as well as in a registered event.
std::string RetEvento(const std::string& infEvento) {
  return "<retEvento versao=\"1.00\">" + infEvento + "</retEvento>";
}

// Header and status stay the same whatever the events are, so a refused event, such as one with
// status 573, still sits in a batch with status 128.
std::string RetEnvEvento(const std::string& retEventos) {
  return std::string("<retEnvEvento ") + kNamespace +
         " versao=\"1.00\"><idLote>42</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic>"
         "<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" +
         retEventos + "</retEnvEvento>";
}

std::string ProcEventoNFe(const std::string& chave, int nSeqEvento, int cStat, const std::string& nProt) {
  // The key goes into both halves. The sequence number goes only into the signed request, and the
  // status and protocol number only into the answer. The registration time is fixed, and one test
  // finds it by its exact text to spoil it.
  return ProcEvento(CancelamentoAssinado(chave, nSeqEvento),
                    RetEvento(InfEventoResposta("", cStat, chave, "", "2024-05-10T15:00:02-03:00", nProt)));
}

std::string RetEnviNFe() {
  // The time of receipt stands beside infRec, not inside it, although the reader offers it as
  // infRec.dhRecbto. The receipt number is the one that RetConsReci answers for.
  return std::string("<retEnviNFe ") + kNamespace +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>103</cStat>"
         "<xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF><dhRecbto>2024-05-10T14:00:01-03:00</dhRecbto>"
         "<infRec><nRec>351000000012345</nRec><tMed>1</tMed></infRec></retEnviNFe>";
}

std::string ProtNFe(const std::string& chave, int cStat, const std::string& nProt, const std::string& digVal) {
  // The protocol number is used twice, so "135240000000101" also gives the Id "ID135240000000101".
  // The reason keeps the same wording for every status, even a refusal such as 204, so tests
  // should tell protocols apart by cStat.
  return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt +
         "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + chave +
         "</chNFe><dhRecbto>2024-05-10T14:00:02-03:00</dhRecbto><nProt>" + nProt + "</nProt><digVal>" + digVal +
         "</digVal><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
         "</infProt></protNFe>";
}

std::string RetConsReci(int cStat, const std::string& protocolos) {
  // The protocols come last, after the message fields. They are written for any status, which lets
  // a test check that the reader passes over them when the batch is not processed.
  return std::string("<retConsReciNFe ") + kNamespace +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000012345</nRec>"
         "<cStat>" +
         std::to_string(cStat) +
         "</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2024-05-10T14:00:03-03:00</dhRecbto><cMsg>12</cMsg><xMsg>Mensagem ao contribuinte</xMsg>" +
         protocolos + "</retConsReciNFe>";
}

std::string RetConsSit(int cStat, const std::string& grupos) {
  // The answer's key is fixed to kChaveA and stands before the groups. Its reason, "Situacao",
  // differs from the protocol's, and tests rely on this to pick the answer's cStat when both are
  // 100.
  return std::string("<retConsSitNFe ") + kNamespace +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Situacao</xMotivo><cUF>35</cUF><dhRecbto>2024-05-10T16:00:00-03:00</dhRecbto><chNFe>" +
         kChaveA + "</chNFe>" + grupos + "</retConsSitNFe>";
}

std::string RetConsStatServ(const std::string& opcionais) {
  // The reason is written with character references, so the reader has to resolve them: &#231; is
  // a c with a cedilla and &#227; an a with a tilde.
  return std::string("<retConsStatServ ") + kNamespace +
         " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat>"
         "<xMotivo>Servi&#231;o em Opera&#231;&#227;o</xMotivo><cUF>35</cUF>"
         "<dhRecbto>2024-05-10T14:00:00-03:00</dhRecbto><tMed>1</tMed>" +
         opcionais + "</retConsStatServ>";
}

std::string RetInutNFe(int cStat, int cUF, const std::string& documento) {
  // The state code goes into the Id, into cUF and to the front of the protocol number: 35 gives
  // nProt 354240000000001.
  const std::string uf = std::to_string(cUF);
  return std::string("<retInutNFe ") + kNamespace + " versao=\"4.00\"><infInut Id=\"ID" + uf +
         "240000000000001\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>" + uf + "</cUF><ano>23</ano>" + documento +
         "<mod>65</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
         "<dhRecbto>2024-05-10T14:00:00-03:00</dhRecbto><nProt>" +
         uf + "4240000000001</nProt></infInut></retInutNFe>";
}

std::string RetConsCad(const std::string& cnpj, const std::string& cadastros) {
  // The CNPJ is pasted without a check of its length, and one test passes thirteen digits. Status
  // 111 stays the same however many registrations follow.
  return std::string("<retConsCad ") + kNamespace +
         " versao=\"2.00\"><infCons><verAplic>SP-CAD_V2</verAplic><cStat>111</cStat>"
         "<xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF><CNPJ>" +
         cnpj + "</CNPJ><dhCons>2024-05-10T14:00:00-03:00</dhCons><cUF>35</cUF>" + cadastros +
         "</infCons></retConsCad>";
}

std::string InfCad(const std::string& cnpj, const std::string& xNome) {
  // Everything but the CNPJ and the name is fixed, so two registrations of one company differ in
  // xNome alone.
  return "<infCad><IE>111222333444</IE><CNPJ>" + cnpj +
         "</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>"
         "<indCredCTe>4</indCredCTe><xNome>" +
         xNome +
         "</xNome><xRegApur>NORMAL</xRegApur><CNAE>4711302</CNAE>"
         "<dIniAtiv>2010-03-01</dIniAtiv><dUltSit>2015-06-30</dUltSit><ender><xLgr>RUA DAS FLORES</xLgr>"
         "<nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>1001000</CEP>"
         "</ender></infCad>";
}

std::string RetAdmCscNFCe(int cStat, const std::string& indOp, const std::string& codigos) {
  return std::string("<retAdmCscNFCe ") + kNamespace + " versao=\"1.00\"><tpAmb>2</tpAmb><indOp>" + indOp +
         "</indOp><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Consulta de CSC realizada</xMotivo>" + codigos +
         "</retAdmCscNFCe>";
}

std::string ResNFe(const std::string& chave) {
  // A document of its own, packed inside a docZip and not nested in the answer, so it needs its
  // own namespace. The name holds an escaped ampersand that the reader has to resolve.
  return std::string("<resNFe ") + kNamespace + " versao=\"1.01\"><chNFe>" + chave +
         "</chNFe><CNPJ>11222333000181</CNPJ><xNome>MERCADO &amp; CIA</xNome><IE>111222333444</IE>"
         "<dhEmi>2024-05-10T13:59:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.25</vNF>"
         "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><dhRecbto>2024-05-10T14:00:02-03:00</dhRecbto>"
         "<nProt>135240000000101</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

std::string ResEvento(const std::string& chave) {
  // Carries a CPF where ResNFe has a CNPJ, so the two summaries cover both kinds of author.
  return std::string("<resEvento ") + kNamespace + " versao=\"1.01\"><cOrgao>35</cOrgao><CPF>" + kCPF +
         "</CPF><chNFe>" + chave +
         "</chNFe><dhEvento>2024-05-10T15:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>2024-05-10T15:00:02-03:00</dhRecbto>"
         "<nProt>135240000000201</nProt></resEvento>";
}

std::string NFeProc(int cStat) {
  // Signed first and wrapped afterwards. The XML declaration has to go, because it may stand only
  // at the very start of a document and this text ends up inside nfeProc.
  const std::string assinado =
      util::RetirarDeclaracaoXML(Seguranca().Assinar(testsupport::AmostraNFCe(), "NFe", "infNFe"), false);
  // The protocol names the key of the signed sample, so both halves speak of the same document.
  // Its digVal is a fixed text and is not computed from the signature.
  return std::string("<nfeProc ") + kNamespace + " versao=\"4.00\">" + assinado +
         ProtNFe(testsupport::kChaveAmostraNFCe, cStat, "135240000000101", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=") +
         "</nfeProc>";
}

std::string DocZip(const std::string& nsu, const std::string& schema, const std::string& bytes) {
  // Compression is left to the caller, so a test may pass gzip or zlib bytes. Base64 is needed
  // because raw bytes cannot stand in XML text.
  return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + dfe::CodificarBase64(bytes) + "</docZip>";
}

std::string RetDistDFeInt(int cStat, const std::string& docZips) {
  // Without entries the loteDistDFeInt element is left out altogether instead of being written
  // empty. The values of ultNSU and maxNSU are fixed and do not follow the entries given.
  return std::string("<retDistDFeInt ") + kNamespace +
         " versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>1.4.0</verAplic><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2024-05-10T16:00:00-03:00</dhResp>"
         "<ultNSU>000000000000012</ultNSU><maxNSU>000000000000020</maxNSU>" +
         (docZips.empty() ? std::string() : "<loteDistDFeInt>" + docZips + "</loteDistDFeInt>") + "</retDistDFeInt>";
}

}  // namespace nfe::teste
