#pragma once
// The NFC-e QR code as SEFAZ checks it: its parameters are read back (version 2, "?p=",
// online and offline, and version 1, "chNFe=...&cHashQRCode=") and its SHA-1 hash is
// computed again with the CSC the stand-in knows for the issuer and the code's identifier.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sefaz_standin {

struct KnownCsc {
  std::string code;
  bool active = true;
};
// The CSC registered under (issuer's CNPJ base, identifier); nullopt when none is.
using CscLookup = std::function<std::optional<KnownCsc>(const std::string& cnpjBase, int idCsc)>;

// 0 when the QR code agrees with the document of access key `key`; else the SEFAZ
// status: 394 no QR code, 396 no key in it, 397 another key, 398 an unknown version,
// 462 an unknown CSC identifier, 463 a revoked CSC, 464 a hash that differs.
int CheckQrCode(std::string_view qrCode, std::string_view key, const CscLookup& lookup);

// Upper-case hexadecimal SHA-1 of the text (40 digits).
std::string Sha1Hex(std::string_view text);

}  // namespace sefaz_standin
