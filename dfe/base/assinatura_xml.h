#pragma once
// Text-level pieces of the enveloped XML signature: recognising a signed text, the empty
// signature skeleton the signer fills, and the URI of the signed element.
#include <cstdint>
#include <string>
#include <string_view>

namespace dfe {

// Digest of the XML signature (a setting of the security facade).
enum class TSSLDgst : std::uint8_t {
  dgstMD2,
  dgstMD4,
  dgstMD5,
  dgstRMD160,
  dgstSHA,
  dgstSHA1,
  dgstSHA256,
  dgstSHA512,
};

// True when the text, in lower case, holds "<signature".
bool ContemAssinaturaXML(std::string_view xml);

// The one-line Signature element with empty DigestValue, SignatureValue and (when
// `comCertificado`) X509Certificate. `IdSignature` is attribute text placed as given
// inside the start tag (empty, or with its leading blank). SHA-256 and SHA-512 choose
// the RSA-SHA256/512 and SHA-256/512 identifiers; every other digest RSA-SHA1 and SHA-1.
std::string MontarElementoAssinatura(std::string_view URI, bool comCertificado,
                                     std::string_view IdSignature, TSSLDgst digest);

// The value of the attribute (default "Id") of the first `elemento` (or of the first
// such attribute anywhere when no element is named); empty when absent. Raises
// EZOViDFeException when its quotes are missing.
std::string ExtrairURI(std::string_view xml, std::string_view elemento = {},
                       std::string_view atributo = {});

}  // namespace dfe
