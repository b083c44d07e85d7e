/*
 * Converts bytes to and from text, Base64 through OpenSSL's block functions and hexadecimal
 * through a digit table.
 */
#include "standins/sefaz/byte_text.h"

#include <openssl/evp.h>

#include <algorithm>

namespace sefaz_standin {

std::string EncodeBase64(std::string_view bytes) {
  // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
  // writes: 4 bytes need 8 characters and a buffer of 9. The resize below drops the NUL.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string DecodeBase64(std::string_view text) {
  std::string compact;
  std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
               [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });
  // Counted after the blanks are gone, so line breaks do not disturb the test for whole groups of
  // four.
  if (compact.size() % 4 != 0) return {};
  // The padding decodes as zero bytes, which the block decoder counts in its length.
  const std::size_t padding = compact.ends_with("==") ? 2 : compact.ends_with('=') ? 1 : 0;
  std::string bytes(compact.size() / 4 * 3, '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
  if (length < 0) return {};
  // For "TQ==" the decoder reports 3 bytes; taking off the 2 of padding leaves the single byte
  // "M".
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

std::string UpperHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    // As a signed char, a byte above 127 could shift to a negative index; 0xAF must give 10 and
    // 15, written "AF".
    const auto value = static_cast<unsigned char>(byte);
    text += kDigits[value >> 4];
    text += kDigits[value & 15];
  }
  return text;
}

}  // namespace sefaz_standin
