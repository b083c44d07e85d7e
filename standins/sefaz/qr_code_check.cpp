/*
 * Takes an NFC-e QR code apart and tells whether it belongs to a given access key and carries the
 * right hash. Both versions are reduced to the same QrParameters, so CheckQrCode compares key,
 * version, CSC and hash without caring about the layout. The tests run in a fixed order and the
 * first that fails decides the status.
 */
#include "standins/sefaz/qr_code_check.h"

#include <openssl/evp.h>

#include "standins/sefaz/byte_text.h"
#include "standins/sefaz/document_facts.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

// What the check needs from a QR code of either version.
struct QrParameters {
  std::string key;
  std::string version;
  std::string idCsc;
  std::string hash;
  std::string hashed;  // the text whose hash, with the CSC after it, the code carries
};

// Version 2: base?p=key|2|tpAmb|idCSC|hash (online) or
// base?p=key|2|tpAmb|day|vNF|digest|idCSC|hash (offline).
std::optional<QrParameters> ReadVersion2(std::string_view parameters) {
  // The hash covers everything before the last bar, bars included: for "KEY|2|2|1|HASH" that is
  // "KEY|2|2|1".
  const std::size_t lastBar = parameters.rfind('|');
  if (lastBar == std::string_view::npos) return std::nullopt;
  const auto fields = util::Split(parameters, '|');
  if (fields.size() != 5 && fields.size() != 8) return std::nullopt;
  // Counting from the end finds the identifier in both layouts: field 3 of the 5 online ones,
  // field 6 of the 8 offline ones.
  return QrParameters{fields[0], fields[1], fields[fields.size() - 2], fields.back(),
                      std::string(parameters.substr(0, lastBar))};
}

// Version 1: base?chNFe=...&nVersao=100&...&cIdToken=000001&cHashQRCode=HASH.
std::optional<QrParameters> ReadVersion1(std::string_view query) {
  constexpr std::string_view kHash = "&cHashQRCode=";
  const std::size_t hashAt = query.find(kHash);
  if (hashAt == std::string_view::npos) return std::nullopt;
  QrParameters parameters;
  parameters.hashed = std::string(query.substr(0, hashAt));
  // Everything after the marker counts as the hash, so a parameter placed behind it would make the
  // comparison fail.
  parameters.hash = std::string(query.substr(hashAt + kHash.size()));
  // Names not listed below are skipped, and those missing stay empty for CheckQrCode to refuse.
  for (const std::string& pair : util::Split(parameters.hashed, '&')) {
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = pair.substr(0, equals);
    const std::string value = pair.substr(equals + 1);
    if (name == "chNFe") parameters.key = value;
    if (name == "nVersao") parameters.version = value;
    if (name == "cIdToken") parameters.idCsc = value;
  }
  return parameters;
}

std::optional<QrParameters> ReadQrCode(std::string_view qrCode) {
  const std::size_t p = qrCode.find("?p=");
  if (p != std::string_view::npos) return ReadVersion2(qrCode.substr(p + 3));
  const std::size_t question = qrCode.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  return ReadVersion1(qrCode.substr(question + 1));
}

}  // namespace

std::string Sha1Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
  return UpperHex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

int CheckQrCode(std::string_view qrCode, std::string_view key, const CscLookup& lookup) {
  if (util::Trim(qrCode).empty()) return 394;
  const auto parameters = ReadQrCode(util::Trim(qrCode));
  if (!parameters || parameters->key.empty()) return 396;
  if (parameters->key != key) return 397;
  if (parameters->version != "2" && parameters->version != "100") return 398;
  // The key starts with two digits of state and four of year and month, so the CNPJ base is the
  // eight from offset 6: "35240111222333..." gives "11222333". A key shorter than 6 characters
  // makes substr throw. The identifier is looked up as a number, "000001" as 1.
  const auto csc = lookup(std::string(key.substr(6, 8)), IntegerOf(parameters->idCsc));
  if (!csc) return 462;
  if (!csc->active) return 463;
  return util::SameText(Sha1Hex(parameters->hashed + csc->code), parameters->hash) ? 0 : 464;
}

}  // namespace sefaz_standin
