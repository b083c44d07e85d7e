/*
 * Builds the unfilled Signature element as text and reads from the XML text the Id its Reference
 * points to. The signer calls ExtrairURI first, hands the result to MontarElementoAssinatura, then
 * parses the element into the document and fills its empty values. Both work on strings alone and
 * keep no state.
 */
#include "dfe/xml_sign_skeleton.h"

#include "dfe/base/dfe_exception.h"

namespace dfe {
namespace {

const char kDSig[] = "http://www.w3.org/2000/09/xmldsig#";
const char kC14N[] = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

std::string AlgoritmoAssinatura(TSSLDgst digest) {
  if (digest == dgstSHA256) return "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
  if (digest == dgstSHA512) return "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
  // A digest other than SHA-256 or SHA-512 falls back to SHA-1 here and in AlgoritmoDigest, so the
  // two algorithms named agree.
  return std::string(kDSig) + "rsa-sha1";
}

std::string AlgoritmoDigest(TSSLDgst digest) {
  if (digest == dgstSHA256) return "http://www.w3.org/2001/04/xmlenc#sha256";
  if (digest == dgstSHA512) return "http://www.w3.org/2001/04/xmlenc#sha512";
  return std::string(kDSig) + "sha1";
}

}  // namespace

std::string MontarElementoAssinatura(const std::string& URI, bool comCertificado, const std::string& IdSignature,
                                     TSSLDgst digest) {
  // IdSignature is pasted right after the closing quote, so a non-empty one must bring its own
  // leading space.
  std::string xml = std::string("<Signature xmlns=\"") + kDSig + "\"" + IdSignature + ">";
  xml += "<SignedInfo>";
  xml += std::string("<CanonicalizationMethod Algorithm=\"") + kC14N + "\" />";
  xml += "<SignatureMethod Algorithm=\"" + AlgoritmoAssinatura(digest) + "\" />";
  // "A1" becomes "#A1"; an empty URI stays empty and refers to the whole document.
  xml += "<Reference URI=\"" + (URI.empty() ? std::string() : "#" + URI) + "\">";
  xml += std::string("<Transforms><Transform Algorithm=\"") + kDSig + "enveloped-signature\" />";
  xml += std::string("<Transform Algorithm=\"") + kC14N + "\" /></Transforms>";
  xml += "<DigestMethod Algorithm=\"" + AlgoritmoDigest(digest) + "\" />";
  xml += "<DigestValue></DigestValue></Reference></SignedInfo>";
  xml += "<SignatureValue></SignatureValue>";
  xml += comCertificado ? "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
                        : "<KeyInfo></KeyInfo>";
  xml += "</Signature>";
  return xml;
}

std::string ExtrairURI(const std::string& XML, const std::string& elemento, const std::string& atributo) {
  const std::string nome = (atributo.empty() ? std::string("Id") : atributo) + "=";
  size_t inicio = 0;
  if (!elemento.empty()) {
    inicio = XML.find("<" + elemento);
    // An empty result makes the signer digest the whole document.
    if (inicio == std::string::npos) return {};
  }
  size_t achado = XML.find(nome, inicio);
  if (achado == std::string::npos) return {};
  // The shortest name with its "=" takes two characters, so starting at +2 cannot skip the opening
  // quote.
  size_t aspas = XML.find('"', achado + 2);
  if (aspas == std::string::npos) throw EZOViDFeException("Não encontrei inicio do URI: aspas inicial");
  size_t fim = XML.find('"', aspas + 1);
  if (fim == std::string::npos) throw EZOViDFeException("Não encontrei inicio do URI: aspas final");
  return XML.substr(aspas + 1, fim - aspas - 1);
}

}  // namespace dfe
