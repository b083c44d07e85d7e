/*
 * Converts raw bytes to hexadecimal and to Base64 and back, with OpenSSL doing the Base64 work and
 * this code sizing the buffers and trimming the padding.
 */
#include "dfe/base/byte_encoding.h"

#include <openssl/evp.h>

namespace dfe {

std::string BytesParaHexa(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // Reading as unsigned keeps bytes from 0x80 up positive, so the shift gives an index from 0 to
  // 15.
  for (unsigned char b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0F]);
  }
  return hex;
}

std::string CodificarBase64(std::string_view bytes) {
  // Each started group of 3 bytes takes 4 characters: 20 bytes give 28. EVP_EncodeBlock also
  // writes a closing NUL, which falls on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                             reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(size));
  return text;
}

std::string DecodificarBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (static_cast<unsigned char>(c) > ' ') clean.push_back(c);
  }
  if (clean.empty() || clean.size() % 4 != 0) return {};
  std::string bytes(clean.size() / 4 * 3, '\0');
  int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                             reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  // At most two "=" and only at the end: the decoder would take others as zero bits.
  const size_t dados = clean.find_last_not_of('=') + 1;  // 0 when every character is "="
  const size_t padding = clean.size() - dados;
  if (size < 0 || padding > 2 || clean.find('=') < dados) return {};
  // EVP_DecodeBlock counts padding as zero bytes: "TQ==" reports 3, and removing 2 leaves the
  // single byte "M".
  bytes.resize(static_cast<size_t>(size) - padding);
  return bytes;
}

}  // namespace dfe
