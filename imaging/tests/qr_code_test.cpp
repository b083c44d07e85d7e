/*
 * Tests DesenharQRCode by what a reader gets out of the symbol as well as by its pixels. The round
 * trip goes through WriteBmp and the external program zbarimg, so it needs /usr/bin/zbarimg on the
 * machine. The other tests need no reader: they look at the border and one finder pattern, infer
 * mode and correction level from the symbol size, and check the error text for texts that do not
 * fit.
 */
#include "imaging/qr_code.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "imaging/bmp_file.h"
#include "imaging/image_error.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace imaging {
namespace {

// The bytes zbarimg reads from the code written as a BMP file, as stored in the symbol
// (no character set guessed, no line break added).
std::string DecodedByZbar(const Bitmap& code) {
  // Has to stay in scope until pclose returns, since zbarimg reads the file from this directory.
  testsupport::TempDir dir;
  const std::string path = dir.File("qr.bmp");
  util::WriteFileAtomic(path, WriteBmp(code));
  const std::string command = "/usr/bin/zbarimg --quiet --raw -Sbinary '" + path + "' 2>/dev/null";
  FILE* zbar = ::popen(command.c_str(), "r");
  if (zbar == nullptr) throw std::runtime_error("zbarimg did not start");
  std::string decoded;
  char buffer[4096];
  // Appended by count, not as a C string, so zero bytes in the output would be kept. The loop ends
  // when fread returns 0, at the end of the output or on an error.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, zbar)) > 0;) decoded.append(buffer, n);
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns one. The shell started by popen also exits non-zero when the program is
  // missing, so that is reported here too.
  EXPECT_EQ(::pclose(zbar), 0) << "zbarimg found no code";
  return decoded;
}

TEST(DesenharQRCode, PaintsCodesThatAReaderDecodesToTheSameText) {
  struct Case {
    const char* name;
    std::string text;
    QrEncoding encoding;
    std::string decoded;
  };
  // Lower-case letters and | are outside the QR alphanumeric set, so automatic mode cannot put the
  // whole address in that mode.
  const std::string url =
      "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43250112345678000195650010000000011000000018|2|1|1|"
      "4F1A9C0E7B3D2A6F8E5C1B0D9A7F3E2C4B6D8A0F";
  // ISO-8859-1 takes one byte per character, ã as E3, and the euro sign, which it lacks, becomes a
  // question mark. The expected word is split after \xFA because a hexadecimal escape runs on
  // through the hexadecimal digits that follow and would swallow the c and a of "car".
  const Case cases[] = {
      {"automatic, NFC-e address", url, QrEncoding::kAuto, url},
      {"numeric", "0123456789012345678901234567890123456789", QrEncoding::kNumeric,
       "0123456789012345678901234567890123456789"},
      {"alphanumeric", "HTTP://EXEMPLO.COM.BR/NFCE $%*+-./:", QrEncoding::kAlphanumeric,
       "HTTP://EXEMPLO.COM.BR/NFCE $%*+-./:"},
      {"ISO-8859-1", "Pão de açúcar", QrEncoding::kIso88591,
       "P\xE3o de a\xE7\xFA"
       "car"},
      {"ISO-8859-1, character outside it", "Preço 5 €", QrEncoding::kIso88591, "Pre\xE7o 5 ?"},
      {"UTF-8 without mark", "Pão de açúcar — R$ 5,00", QrEncoding::kUtf8WithoutBom, "Pão de açúcar — R$ 5,00"},
      {"UTF-8 with mark", "Pão de açúcar — R$ 5,00", QrEncoding::kUtf8WithBom, "\xEF\xBB\xBFPão de açúcar — R$ 5,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodedByZbar(DesenharQRCode(c.text, c.encoding)), c.decoded);
  }
}

TEST(DesenharQRCode, PaintsOnePixelPerModuleInsideAQuietZoneOfOne) {
  // Three characters fit in version 1: 21 modules plus one light module on each side make 23
  // pixels.
  const Bitmap code = DesenharQRCode("ABC", QrEncoding::kAuto);
  ASSERT_EQ(code.Width(), 23);
  ASSERT_EQ(code.Height(), 23);
  for (int i = 0; i < 23; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(code.Pixel(i, 0), kWhite);
    EXPECT_EQ(code.Pixel(i, 22), kWhite);
    EXPECT_EQ(code.Pixel(0, i), kWhite);
    EXPECT_EQ(code.Pixel(22, i), kWhite);
  }
  // The top-left finder pattern: a dark ring of 7 modules, a light ring, a dark 3 × 3 core,
  // then its light separator.
  EXPECT_EQ(code.Pixel(1, 1), kBlack);
  // Module m lies at pixel m + 1: the ring's far corner, module 6, is pixel 7; the centre of the
  // core, module 3, is pixel 4; the separator, module 7, is pixel 8.
  EXPECT_EQ(code.Pixel(7, 7), kBlack);
  EXPECT_EQ(code.Pixel(2, 2), kWhite);
  EXPECT_EQ(code.Pixel(4, 4), kBlack);
  EXPECT_EQ(code.Pixel(8, 8), kWhite);
}

// Symbol sizes show the mode and the error-correction level used: version 1 (21 modules)
// at level L holds 41 digits, 25 alphanumeric characters or 17 bytes, and one more needs
// version 2 (25 modules).
TEST(DesenharQRCode, EncodesAtLevelLInTheModeAsked) {
  struct Case {
    const char* name;
    std::string text;
    QrEncoding encoding;
    // In pixels, quiet zone included: 21 + 2 = 23, 25 + 2 = 27, and 177 + 2 = 179 for version 40.
    int size;
  };
  // Pairs of cases sit on both sides of a capacity, so a stronger level or another mode would
  // change the size. In automatic mode 41 digits fit version 1 only as numeric. The byte order
  // mark costs 3 of the 17 bytes, leaving 14. The 17 accented letters take 34 bytes in UTF-8 and
  // fit only because each becomes one byte.
  const Case cases[] = {
      {"41 digits", std::string(41, '7'), QrEncoding::kNumeric, 23},
      {"42 digits", std::string(42, '7'), QrEncoding::kNumeric, 27},
      {"41 digits, mode chosen", std::string(41, '7'), QrEncoding::kAuto, 23},
      {"25 alphanumeric", std::string(25, 'A'), QrEncoding::kAlphanumeric, 23},
      {"26 alphanumeric", std::string(26, 'A'), QrEncoding::kAlphanumeric, 27},
      {"17 bytes", std::string(17, 'a'), QrEncoding::kUtf8WithoutBom, 23},
      {"18 bytes", std::string(18, 'a'), QrEncoding::kUtf8WithoutBom, 27},
      {"14 bytes after the mark", std::string(14, 'a'), QrEncoding::kUtf8WithBom, 23},
      {"15 bytes after the mark", std::string(15, 'a'), QrEncoding::kUtf8WithBom, 27},
      {"17 accented letters, one byte each", "ããããããããããããããããã", QrEncoding::kIso88591, 23},
      {"empty", "", QrEncoding::kUtf8WithoutBom, 23},
      {"largest numeric text", std::string(7089, '1'), QrEncoding::kNumeric, 179},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap code = DesenharQRCode(c.text, c.encoding);
    EXPECT_EQ(code.Width(), c.size);
    EXPECT_EQ(code.Height(), c.size);
  }
}

TEST(DesenharQRCode, RefusesTextsTheModeOrTheSymbolCannotHold) {
  struct Case {
    const char* name;
    std::string text;
    QrEncoding encoding;
    const char* message;
  };
  // Version 40 at level L holds 2953 bytes or 7089 digits, so 2954 and 7090 are one too many. The
  // 3000 lower-case letters leave automatic mode nothing denser than bytes.
  const Case cases[] = {
      {"letter in a numeric text", "12a", QrEncoding::kNumeric, "Texto inválido para o modo de codificação do QR Code"},
      {"lower case in an alphanumeric text", "abc", QrEncoding::kAlphanumeric,
       "Texto inválido para o modo de codificação do QR Code"},
      {"bytes beyond the largest symbol", std::string(2954, 'a'), QrEncoding::kUtf8WithoutBom,
       "Texto grande demais para o QR Code"},
      {"digits beyond the largest symbol", std::string(7090, '1'), QrEncoding::kNumeric,
       "Texto grande demais para o QR Code"},
      {"text beyond the largest symbol, mode chosen", std::string(3000, 'a'), QrEncoding::kAuto,
       "Texto grande demais para o QR Code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testsupport::ThrownMessage<EZOViImage>([&] { DesenharQRCode(c.text, c.encoding); }, "no error"),
              c.message);
  }
}

}  // namespace
}  // namespace imaging
