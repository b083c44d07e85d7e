#pragma once
// Values of the enveloped XML signature of a fiscal document and the writer of its
// Signature element in the fixed form of the NF-e layout: RSA-SHA1 over Canonical XML 1.0,
// with the enveloped-signature and C14N transforms and a SHA-1 digest. Written with empty
// values it is the skeleton that the signer fills.
#include <string>
#include <string_view>

#include "dfe/layout/gerador_proprio.h"

namespace pcn {

// The namespace of the XML signature's elements.
inline constexpr std::string_view kNamespaceAssinatura = "http://www.w3.org/2000/09/xmldsig#";

class TSignature {
 public:
  // Copies carry the four values; each signature keeps its own writer.
  void Assign(const TSignature& origem) { *this = origem; }

  // Empties the four values.
  void Clear();

  // Writes the Signature element into Gerador.ArquivoFormatoXML (emptied first; the alert
  // list is kept) and answers true when Gerador holds no alert.
  bool GerarXML();

  TGeradorProprio Gerador;
  std::string URI;  // "#" + the Id of the signed element
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
};

}  // namespace pcn
