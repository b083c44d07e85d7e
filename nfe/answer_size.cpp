#include "nfe/answer_size.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace nfe {
namespace {

// The largest answer of each service, in bytes of UTF-8 text, built from its schema
// (schemas/PL_009_V4) element by element: each field at its maxLength or the length its
// pattern allows, each list at its maxOccurs, each choice at its larger branch.
//
// How a field may be written, beyond its characters:
// - before each element a writer may put blanks (a line break and indentation);
constexpr std::size_t kBlanks = 16;
// - the layout's free text (TString: characters from U+0021 to U+00FF) may write each
//   character as a reference of six bytes ("&#255;", "&quot;");
constexpr std::size_t kBytesPerTextCharacter = 6;
// - an attribute Id is an xs:ID the layout gives no length; SEFAZ writes "ID" and up to 52
//   digits, and a Signature's Reference names it.
constexpr std::size_t kId = 64;

// An element of `name` holding `content` bytes, with its tags and the blanks before it.
constexpr std::size_t Element(std::string_view name, std::size_t content) {
  return kBlanks + 2 * name.size() + 5 + content;
}
// A field of free text of at most `maxLength` characters.
constexpr std::size_t Text(std::string_view name, std::size_t maxLength) {
  return Element(name, kBytesPerTextCharacter * maxLength);
}
// Base64 of `bytes`, with a line break (CR LF) every 64 characters as some writers put them.
constexpr std::size_t Base64(std::size_t bytes) {
  const std::size_t characters = 4 * ((bytes + 2) / 3);
  return characters + 2 * (characters / 64 + 1);
}

// The answer's root: its namespace declaration and version attribute.
constexpr std::size_t kRootAttributes = sizeof(" xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"");
constexpr std::size_t kVersion = sizeof(" versao=\"1.00\"");

// ds:Signature (xmldsig-core-schema_v1.01.xsd): its tags, namespace and fixed algorithm URIs;
// the Reference's URI ("#" and the signed Id); DigestValue a SHA-1 (20 bytes). The schema gives
// SignatureValue and X509Certificate no length: a signature of a key of up to 4096 bits (512
// bytes) and a certificate of up to 4 KB (ICP-Brasil's are about 2 KB). The optional Ids and
// Transform XPaths SEFAZ never writes are not counted.
constexpr std::size_t kSignatureMarkup = 1024;
constexpr std::size_t kSignature = kSignatureMarkup + kId + Base64(20) + Base64(512) + Base64(4096);

// The fields most answers begin with (TAmb, TVerAplic 20, TStat, TMotivo 255, TCodUfIBGE,
// TDateTimeUTC 25).
constexpr std::size_t kTpAmb = Element("tpAmb", 1);
constexpr std::size_t kVerAplic = Text("verAplic", 20);
constexpr std::size_t kCStat = Element("cStat", 3);
constexpr std::size_t kXMotivo = Text("xMotivo", 255);
constexpr std::size_t kCUF = Element("cUF", 2);
constexpr std::size_t kDhRecbto = Element("dhRecbto", 25);
constexpr std::size_t kChNFe = Element("chNFe", 44);
constexpr std::size_t kNProt = Element("nProt", 15);
constexpr std::size_t kMessage = Element("cMsg", 4) + Text("xMsg", 200);
constexpr std::size_t kHead = kTpAmb + kVerAplic + kCStat + kXMotivo + kCUF + kDhRecbto;

// TProtNFe (leiauteNFe_v4.00.xsd): infProt with its Id, the key, protocol, digest (digVal), the
// status and its message (cMsg, xMsg), and a Signature.
constexpr std::size_t kProtNFe =
    Element("protNFe", kVersion +
                           Element("infProt", kId + kTpAmb + kVerAplic + kChNFe + kDhRecbto + kNProt +
                                                  Element("digVal", Base64(20)) + kCStat + kXMotivo + kMessage) +
                           kSignature);

// TRetEnviNFe: the batch's head and either its receipt (infRec: nRec 15, tMed 4) or one protNFe.
constexpr std::size_t kRetEnviNFe =
    Element("retEnviNFe",
            kRootAttributes + kHead + std::max(Element("infRec", Element("nRec", 15) + Element("tMed", 4)), kProtNFe));

// TRetConsReciNFe: the receipt's head, its message and up to 50 protNFe (maxOccurs="50").
constexpr std::size_t kRetConsReciNFe =
    Element("retConsReciNFe", kRootAttributes + kHead + Element("nRec", 15) + kMessage + 50 * kProtNFe);

// TRetConsStatServ: the head, tMed, dhRetorno and xObs (TMotivo).
constexpr std::size_t kRetConsStatServ = Element(
    "retConsStatServ", kRootAttributes + kHead + Element("tMed", 4) + Element("dhRetorno", 25) + Text("xObs", 255));

// TRetEvento (leiauteEvento_v1.00.xsd, leiauteConsSitNFe_v4.00.xsd): infEvento with its Id,
// the organ, the status, the key, the event's type, name (xEvento 60), sequence, recipient
// (CNPJDest, emailDest 60), registration time and protocol, and a Signature.
constexpr std::size_t kRetEvento =
    Element("retEvento", kVersion +
                             Element("infEvento", kId + kTpAmb + kVerAplic + Element("cOrgao", 2) + kCStat + kXMotivo +
                                                      kChNFe + Element("tpEvento", 6) + Text("xEvento", 60) +
                                                      Element("nSeqEvento", 2) + Element("CNPJDest", 14) +
                                                      Text("emailDest", 60) + Element("dhRegEvento", 25) + kNProt) +
                             kSignature);

// TRetEnvEvento: the batch's id (idLote 15), head and up to 20 retEvento (maxOccurs="20").
constexpr std::size_t kRetEnvEvento =
    Element("retEnvEvento", kRootAttributes + Element("idLote", 15) + kTpAmb + kVerAplic + Element("cOrgao", 2) +
                                kCStat + kXMotivo + 20 * kRetEvento);

// detEvento holds any content (xs:any): the largest of the layout's events, the correction
// letter (e110110_v1.00.xsd): its description, the correction (xCorrecao 1000) and its fixed
// conditions of use (xCondUso, some 600 characters).
constexpr std::size_t kDetEvento =
    Element("detEvento", kVersion + Element("descEvento", 17) + Text("xCorrecao", 1000) + Text("xCondUso", 1000));
// TEvento: infEvento with its Id, organ, author (CNPJ), key, time, type, sequence, version
// (verEvento "1.00") and detEvento, and a Signature.
constexpr std::size_t kEvento =
    Element("evento", kVersion +
                          Element("infEvento", kId + Element("cOrgao", 2) + kTpAmb + Element("CNPJ", 14) + kChNFe +
                                                   Element("dhEvento", 25) + Element("tpEvento", 6) +
                                                   Element("nSeqEvento", 2) + Element("verEvento", 4) + kDetEvento) +
                          kSignature);
// TProcEvento: an event and its answer.
constexpr std::size_t kProcEventoNFe = Element("procEventoNFe", kVersion + kEvento + kRetEvento);
// procEventoNFe is unbounded in the consult's schema (maxOccurs="unbounded"). The checkout's
// documents, NFC-e, carry few events (a cancellation, by substitution too, an EPEC): 4 events
// are counted, each at its largest as above. As SEFAZ writes events (no references, no
// indentation, keys of 2048 bits) some 30 of them fit in that room.
constexpr std::size_t kEventsOfADocument = 4;

// TRetCancNFe: the answer of a cancellation of the layout before events: infCanc (head, key,
// protocol) and a Signature.
constexpr std::size_t kRetCancNFe =
    Element("retCancNFe", kVersion + Element("infCanc", kId + kHead + kChNFe + kNProt) + kSignature);

// TRetConsSitNFe: the head, the key, its protocol, its cancellation and its events.
constexpr std::size_t kRetConsSitNFe = Element(
    "retConsSitNFe", kRootAttributes + kHead + kChNFe + kProtNFe + kRetCancNFe + kEventsOfADocument * kProcEventoNFe);

// TRetInutNFe: infInut (head, year, CNPJ, model, series, first and last numbers, protocol)
// and a Signature.
constexpr std::size_t kRetInutNFe =
    Element("retInutNFe",
            kRootAttributes +
                Element("infInut", kId + kHead + Element("ano", 2) + Element("CNPJ", 14) + Element("mod", 2) +
                                       Element("serie", 3) + Element("nNFIni", 9) + Element("nNFFin", 9) + kNProt) +
                kSignature);

// The CSC administration's answer (retAdmCscNFCe, whose schema the layout's package does not
// carry): its head, the operation and up to two tokens (idCsc 6, CSC 36).
constexpr std::size_t kRetAdmCscNFCe =
    Element("retAdmCscNFCe", kRootAttributes + kTpAmb + Element("indOp", 1) + kCStat + kXMotivo +
                                 2 * Element("dadosCsc", Element("idCsc", 6) + Element("codigoCsc", 36)));

// The answer carried as escaped text doubles its markup at most ("<cUF>" as "&lt;cUF&gt;") and
// its references ("&#255;" as "&amp;#255;").
constexpr std::size_t kEscaped = 2;
// The SOAP envelope, a Header the service may add, and the .NET wrapper around the result.
constexpr std::size_t kEnvelope = 8 * 1024;

constexpr std::size_t Bound(std::size_t answer) { return kEscaped * answer + kEnvelope; }

constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

}  // namespace

std::size_t MaxAnswerBytes(pcn::TLayOut layout) {
  switch (layout) {
    case pcn::TLayOut::LayNfeAutorizacao:
    case pcn::TLayOut::LayNfeRecepcao: return Bound(kRetEnviNFe);
    case pcn::TLayOut::LayNfeRetAutorizacao:
    case pcn::TLayOut::LayNfeRetRecepcao: return Bound(kRetConsReciNFe);
    case pcn::TLayOut::LayNfeConsulta: return Bound(kRetConsSitNFe);
    case pcn::TLayOut::LayNfeStatusServico: return Bound(kRetConsStatServ);
    case pcn::TLayOut::LayNFeEvento:
    case pcn::TLayOut::LayNFeEventoAN:
    case pcn::TLayOut::LayNFeCCe:
    case pcn::TLayOut::LayNFCeEPEC: return Bound(kRetEnvEvento);
    case pcn::TLayOut::LayNfeInutilizacao: return Bound(kRetInutNFe);
    case pcn::TLayOut::LayAdministrarCSCNFCe: return Bound(kRetAdmCscNFCe);
    default: return kUnbounded;
  }
}

std::size_t MaxTransportedAnswerBytes(pcn::TLayOut layout) {
  const std::size_t bytes = MaxAnswerBytes(layout);
  return bytes == kUnbounded ? kUnbounded : 2 * bytes;
}

}  // namespace nfe
