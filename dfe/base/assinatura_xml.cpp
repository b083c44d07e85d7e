/*
 * Handles the XML signature as plain text, with searches and concatenation and no XML parser. One
 * function tells whether a text already holds a signature, one reads the identifier of the element
 * to sign, and one builds the unsigned skeleton whose Reference points to such an identifier. They
 * share no state and do not call each other, so the caller passes the extracted identifier on to
 * the builder. Texts are searched with one-based positions in which 0 means not found.
 */
#include "dfe/base/assinatura_xml.h"

#include "dfe/base/dfe_exception.h"
#include "util/strings.h"

namespace dfe {

namespace {
constexpr std::string_view kDSig = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr std::string_view kMore = "http://www.w3.org/2001/04/xmldsig-more#";
constexpr std::string_view kXmlEnc = "http://www.w3.org/2001/04/xmlenc#";
}  // namespace

bool ContemAssinaturaXML(std::string_view xml) {
  return util::LowerCase(xml).find("<signature") != std::string::npos;
}

std::string MontarElementoAssinatura(std::string_view URI, bool comCertificado,
                                     std::string_view IdSignature, TSSLDgst digest) {
  std::string assinatura, resumo;
  // The SHA-2 identifiers come from two namespaces, the signature method from kMore and the digest
  // from kXmlEnc, while both SHA-1 ones are in kDSig. The two texts must be chosen together so
  // that the signature and digest methods agree.
  switch (digest) {
    case TSSLDgst::dgstSHA256:
      assinatura = std::string(kMore) + "rsa-sha256";
      resumo = std::string(kXmlEnc) + "sha256";
      break;
    case TSSLDgst::dgstSHA512:
      assinatura = std::string(kMore) + "rsa-sha512";
      resumo = std::string(kXmlEnc) + "sha512";
      break;
    default:
      assinatura = std::string(kDSig) + "rsa-sha1";
      resumo = std::string(kDSig) + "sha1";
      break;
  }
  auto algoritmo = [](std::string_view elemento, std::string_view id) {
    return "<" + std::string(elemento) + " Algorithm=\"" + std::string(id) + "\" />";
  };
  std::string xml;
  xml += "<Signature xmlns=\"" + std::string(kDSig) + "\"" + std::string(IdSignature) + ">";
  xml += "<SignedInfo>";
  xml += algoritmo("CanonicalizationMethod", kC14N);
  xml += algoritmo("SignatureMethod", assinatura);
  // URI comes without "#", which is added here: "N1" gives URI="#N1". An empty one gives URI="",
  // which in XML signatures means the whole document.
  xml += "<Reference URI=\"" + (URI.empty() ? std::string() : "#" + std::string(URI)) + "\">";
  xml += "<Transforms>";
  // Transforms run in the order written: the signature is first taken out of the document, then
  // the rest is canonicalized and digested.
  xml += algoritmo("Transform", std::string(kDSig) + "enveloped-signature");
  xml += algoritmo("Transform", kC14N);
  xml += "</Transforms>";
  xml += algoritmo("DigestMethod", resumo);
  xml += "<DigestValue></DigestValue>";
  xml += "</Reference>";
  xml += "</SignedInfo>";
  xml += "<SignatureValue></SignatureValue>";
  xml += "<KeyInfo>";
  if (comCertificado) xml += "<X509Data><X509Certificate></X509Certificate></X509Data>";
  xml += "</KeyInfo>";
  xml += "</Signature>";
  return xml;
}

std::string ExtrairURI(std::string_view xml, std::string_view elemento, std::string_view atributo) {
  const std::string nome = atributo.empty() ? "Id" : std::string(atributo);
  std::size_t inicio = 1;
  if (!elemento.empty()) {
    inicio = util::Pos("<" + std::string(elemento), xml);
    if (inicio == 0) return {};
  }
  const std::size_t achado = util::Pos(nome + "=", xml, inicio);
  if (achado == 0) return {};
  // The search starts two characters into the name, which for "Id=" is the equals sign. In <a
  // Id="N1"> the name is at 4, the quotes at 7 and 10, and Copy takes 2 characters from 8, "N1".
  const std::size_t abre = util::Pos("\"", xml, achado + 2);
  if (abre == 0) throw EZOViDFeException("Não encontrei inicio do URI: aspas inicial");
  const std::size_t fecha = util::Pos("\"", xml, abre + 1);
  if (fecha == 0) throw EZOViDFeException("Não encontrei inicio do URI: aspas final");
  return util::Copy(xml, static_cast<long long>(abre + 1), static_cast<long long>(fecha - abre - 1));
}

}  // namespace dfe
