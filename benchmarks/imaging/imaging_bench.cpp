// The image work of one receipt: the NFC-e QR code, and a logo the width of an 80 mm
// printer (576 dots, 200 rows) read from a BMP file and turned into raster and column data.
#include <benchmark/benchmark.h>

#include <string>

#include "imaging/bitmap.h"
#include "imaging/bmp_file.h"
#include "imaging/bmp_raster.h"
#include "imaging/qr_code.h"
#include "imaging/raster.h"

namespace {

constexpr int kLogoWidth = 576;
constexpr int kLogoHeight = 200;

// A picture with smooth shades, so that about half of the dots print.
imaging::Bitmap Logo(imaging::PixelFormat format) {
  imaging::Bitmap logo(kLogoWidth, kLogoHeight, format);
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x) {
      const auto level = static_cast<std::uint8_t>((x * 3 + y * 5) % 256);
      logo.SetPixel(x, y, imaging::RgbColor(level, static_cast<std::uint8_t>(255 - level), level));
    }
  return logo;
}

void BM_DesenharQRCode_Nfce(benchmark::State& state) {
  const std::string text =
      "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43250112345678000195650010000000011000000018|2|1|1|"
      "4F1A9C0E7B3D2A6F8E5C1B0D9A7F3E2C4B6D8A0F";
  for (auto _ : state) benchmark::DoNotOptimize(imaging::DesenharQRCode(text, imaging::QrEncoding::kUtf8WithoutBom));
}

void BM_ReadBmp_Colour(benchmark::State& state) {
  const std::string bmp = imaging::WriteBmp(Logo(imaging::PixelFormat::kRgb24));
  for (auto _ : state) benchmark::DoNotOptimize(imaging::ReadBmp(bmp));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bmp.size()));
}

void BM_BitmapParaRaster_Colour(benchmark::State& state) {
  const imaging::Bitmap logo = Logo(imaging::PixelFormat::kRgb24);
  for (auto _ : state) benchmark::DoNotOptimize(imaging::BitmapParaRaster(logo, true, 127));
}

void BM_BmpMonocromaticoParaRaster(benchmark::State& state) {
  const std::string bmp = imaging::WriteBmp(Logo(imaging::PixelFormat::kMono));
  for (auto _ : state) benchmark::DoNotOptimize(imaging::BmpMonocromaticoParaRaster(bmp, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bmp.size()));
}

// Bands of 24 dots, as the column image command sends them.
void BM_RasterParaColunas(benchmark::State& state) {
  const imaging::Raster raster = imaging::BitmapParaRaster(Logo(imaging::PixelFormat::kRgb24), true, 127);
  for (auto _ : state) benchmark::DoNotOptimize(imaging::RasterParaColunas(raster.data, raster.width, 3));
}

}  // namespace

BENCHMARK(BM_DesenharQRCode_Nfce);
BENCHMARK(BM_ReadBmp_Colour);
BENCHMARK(BM_BitmapParaRaster_Colour);
BENCHMARK(BM_BmpMonocromaticoParaRaster);
BENCHMARK(BM_RasterParaColunas);
