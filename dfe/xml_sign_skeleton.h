#pragma once
// The empty enveloped-signature element that the signer fills, and the Id of the
// element it signs.
#include "dfe/dfe_ssl_types.h"

#include <string>

namespace dfe {

// One line: Signature (XML-DSig default namespace, then IdSignature as given), SignedInfo
// with C14N 1.0, RSA + digest by `digest`, Reference "#" + URI (empty when URI is),
// enveloped-signature and C14N transforms, empty DigestValue, SignatureValue and, when
// asked, KeyInfo/X509Data/X509Certificate.
std::string MontarElementoAssinatura(const std::string& URI, bool comCertificado, const std::string& IdSignature,
                                     TSSLDgst digest);

// Value of attribute `atributo` ("Id" when empty) first following "<" + elemento.
std::string ExtrairURI(const std::string& XML, const std::string& elemento, const std::string& atributo);

}  // namespace dfe
