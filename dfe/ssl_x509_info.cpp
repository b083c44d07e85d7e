/*
 * Extracts from an X.509 certificate the values the rest of the layer shows and compares: serial
 * number, thumbprint, names, expiry, DER text and CNPJ. Each public function reads the certificate
 * without changing it and returns its own copy. OpenSSL buffers are copied through Der and then
 * freed.
 */
#include "dfe/ssl_x509_info.h"

#include "dfe/base/byte_encoding.h"
#include "util/strings.h"

#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>

namespace dfe {
namespace {

// OpenSSL encoders report failure with a negative size, which becomes an empty string here.
std::string Der(const unsigned char* data, int size) {
  return size > 0 ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

std::string ChaveX500(const ASN1_OBJECT* object) {
  switch (OBJ_obj2nid(object)) {
    case NID_commonName: return "CN";
    case NID_organizationalUnitName: return "OU";
    case NID_organizationName: return "O";
    case NID_localityName: return "L";
    case NID_stateOrProvinceName: return "S";
    case NID_countryName: return "C";
    case NID_pkcs9_emailAddress: return "E";
    case NID_streetAddress: return "STREET";
    case NID_serialNumber: return "SERIALNUMBER";
    case NID_title: return "T";
    case NID_givenName: return "G";
    case NID_surname: return "SN";
    case NID_domainComponent: return "DC";
    default: break;
  }
  char oid[128];
  // The final 1 forces the dotted number even when OpenSSL knows a name, giving labels such as
  // OID.1.2.3.
  OBJ_obj2txt(oid, sizeof oid, object, 1);
  return std::string("OID.") + oid;
}

std::string ValorX500(const ASN1_STRING* value) {
  unsigned char* utf8 = nullptr;
  int size = ASN1_STRING_to_UTF8(&utf8, value);
  std::string text = size >= 0 ? Der(utf8, size) : std::string();
  OPENSSL_free(utf8);
  // Separators, quotes and outer spaces would make the joined name ambiguous, so such values are
  // quoted and inner quotes doubled: A "B" becomes "A ""B""".
  const bool citar = text.find_first_of(",+=\"\n<>#;") != std::string::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!citar) return text;
  std::string citado(1, '"');
  citado += util::ReplaceAll(text, "\"", "\"\"");
  citado += '"';
  return citado;
}

// Returns the content of the first otherName with this OID as raw bytes, without character
// conversion. No match, or a value that is not one of the listed string types, gives an empty
// string.
std::string TextoOtherName(const GENERAL_NAMES* names, const char* oid) {
  std::unique_ptr<ASN1_OBJECT, decltype(&ASN1_OBJECT_free)> wanted(OBJ_txt2obj(oid, 1), ASN1_OBJECT_free);
  for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(names, i);
    if (name->type != GEN_OTHERNAME || OBJ_cmp(name->d.otherName->type_id, wanted.get()) != 0) continue;
    const ASN1_TYPE* value = name->d.otherName->value;
    switch (value->type) {
      case V_ASN1_OCTET_STRING:
      case V_ASN1_PRINTABLESTRING:
      case V_ASN1_UTF8STRING:
      case V_ASN1_IA5STRING:
      case V_ASN1_VISIBLESTRING:
      case V_ASN1_T61STRING:
        return Der(ASN1_STRING_get0_data(value->value.asn1_string), ASN1_STRING_length(value->value.asn1_string));
      default: return {};
    }
  }
  return {};
}

}  // namespace

std::string NumeroSerieCertificado(const X509* cert) {
  if (cert == nullptr) return {};
  unsigned char* der = nullptr;
  int size = i2d_ASN1_INTEGER(X509_get0_serialNumber(cert), &der);
  std::string bytes = Der(der, size);
  OPENSSL_free(der);
  // Tag, then the length (one byte, or 0x80 + the count of the length bytes that follow),
  // then the content.
  if (bytes.size() < 3) return {};
  const unsigned char comprimento = static_cast<unsigned char>(bytes[1]);
  // For bytes 02 02 0A 1B the content starts at 2 and gives 0A1B. A length byte of 0x81 adds one
  // length byte, so the content starts at 3. A leading zero byte that DER adds to keep the number
  // positive stays in the text.
  const size_t inicio = 2 + ((comprimento & 0x80) ? (comprimento & 0x7F) : 0);
  return inicio < bytes.size() ? BytesParaHexa(std::string_view(bytes).substr(inicio)) : std::string();
}

std::string ThumbPrintSHA1(const X509* cert) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (cert == nullptr || X509_digest(cert, EVP_sha1(), digest, &size) != 1) return {};
  return BytesParaHexa(Der(digest, static_cast<int>(size)));
}

// Writes the name from last entry to first, so C=BR, O=X, CN=Y reads "CN=Y, O=X, C=BR". Entries
// that share a set index form one multi-valued part, joined with " + ".
std::string NomeX500(const X509_NAME* name) {
  std::string text;
  std::string rdn;
  int rdnAtual = -1;
  for (int i = X509_NAME_entry_count(name) - 1; i >= 0; --i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
    std::string item = ChaveX500(X509_NAME_ENTRY_get_object(entry)) + "=" + ValorX500(X509_NAME_ENTRY_get_data(entry));
    int set = X509_NAME_ENTRY_set(entry);
    if (set == rdnAtual) {
      // Walking backwards, each item is put in front, which keeps the certificate's order inside
      // the part.
      rdn = item + " + " + rdn;
      continue;
    }
    if (!rdn.empty()) text += (text.empty() ? "" : ", ") + rdn;
    rdn = item;
    rdnAtual = set;
  }
  // The loop writes a part only when the next one starts, so the last is written here.
  if (!rdn.empty()) text += (text.empty() ? "" : ", ") + rdn;
  return text;
}

util::DateTime DataVencimento(const X509* cert) {
  struct tm utc {};
  if (cert == nullptr || ASN1_TIME_to_tm(X509_get0_notAfter(cert), &utc) != 1) return util::DateTime();
  // The certificate's time is UTC, so timegm is used; mktime would shift it by the local time
  // zone.
  return util::DateTime::FromTimeT(timegm(&utc));
}

std::string DERBase64(const X509* cert) {
  unsigned char* der = nullptr;
  int size = i2d_X509(cert, &der);
  std::string bytes = Der(der, size);
  OPENSSL_free(der);
  return CodificarBase64(bytes);
}

std::string CNPJDaExtensao(const X509* cert) {
  auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  if (names == nullptr) return {};
  std::string cnpj = util::Copy(util::Trim(TextoOtherName(names, "2.16.76.1.3.3")), 1, 14);
  // Without the first OID, 11 characters from position 9 of the second are taken, the length of a
  // CPF. The result may therefore not be a CNPJ, and CompanyFault then refuses it by its length.
  if (cnpj.empty()) cnpj = util::Copy(util::Trim(TextoOtherName(names, "2.16.76.1.3.1")), 9, 11);
  GENERAL_NAMES_free(names);
  return cnpj;
}

}  // namespace dfe
