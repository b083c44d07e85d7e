/*
 * Decodes a certificate and looks for its CNPJ in two places, the common name first and the
 * subject alternative name when that gives nothing. Both finds pass the same form test, so the
 * result is either 14 characters or empty. The X509Ptr owns the certificate; the readers borrow
 * it.
 */
#include "standins/sefaz/certificate_identity.h"

#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include "standins/sefaz/byte_text.h"
#include "util/plain_text.h"

namespace sefaz_standin {
namespace {

constexpr const char* kOidCnpj = "2.16.76.1.3.3";

// Tests the form alone; the CNPJ's own check digits are not computed.
bool IsCnpj(const std::string& text) { return text.size() == 14 && util::SomenteDigitos(text) == text; }

std::string CnpjOfCommonName(const X509* certificate) {
  const X509_NAME* subject = X509_get_subject_name(certificate);
  // The search starts at -1, before the first entry, so the first common name is read when there
  // are several.
  const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
  if (index < 0) return {};
  const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index));
  // Copied by length, since an ASN.1 string may hold NUL bytes.
  const std::string name(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                         static_cast<std::size_t>(ASN1_STRING_length(value)));
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) return {};
  // "EMPRESA:FILIAL:12345678000195" gives "12345678000195", as the last colon counts.
  const std::string digits = name.substr(colon + 1);
  return IsCnpj(digits) ? digits : std::string();
}

std::string CnpjOfOtherName(const X509* certificate) {
  // The decoded names are a copy this function owns, like `wanted` below. That is why the loop
  // ends through its condition and does not return: both must be freed at the end.
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
  if (!names) return {};
  std::string cnpj;
  // The 1 makes OpenSSL read the text as a dotted number and not as an object name.
  ASN1_OBJECT* wanted = OBJ_txt2obj(kOidCnpj, 1);
  for (int i = 0; i < sk_GENERAL_NAME_num(names) && cnpj.empty(); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
    // `d` is a union, so the type must be tested before otherName is touched.
    if (name->type != GEN_OTHERNAME || OBJ_cmp(name->d.otherName->type_id, wanted) != 0) continue;
    const ASN1_TYPE* value = name->d.otherName->value;
    // The asn1_string member read below is valid for these string types; a value of another type
    // is passed over.
    if (value->type != V_ASN1_OCTET_STRING && value->type != V_ASN1_PRINTABLESTRING && value->type != V_ASN1_UTF8STRING)
      continue;
    const ASN1_STRING* text = value->value.asn1_string;
    const std::string digits(reinterpret_cast<const char*>(ASN1_STRING_get0_data(text)),
                             static_cast<std::size_t>(ASN1_STRING_length(text)));
    if (IsCnpj(digits)) cnpj = digits;
  }
  ASN1_OBJECT_free(wanted);
  GENERAL_NAMES_free(names);
  return cnpj;
}

}  // namespace

X509Ptr CertificateFromBase64(std::string_view base64) {
  const std::string der = DecodeBase64(base64);
  // d2i_X509 moves the pointer it is given, so it gets this separate one. Bytes it cannot read
  // give a null certificate.
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  X509Ptr certificate(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
  return certificate;
}

std::string CertificateCnpj(const X509* certificate) {
  if (!certificate) return {};
  std::string cnpj = CnpjOfCommonName(certificate);
  return cnpj.empty() ? CnpjOfOtherName(certificate) : cnpj;
}

// A text shorter than eight characters comes back whole.
std::string CnpjBase(std::string_view cnpj) { return std::string(cnpj.substr(0, 8)); }

}  // namespace sefaz_standin
