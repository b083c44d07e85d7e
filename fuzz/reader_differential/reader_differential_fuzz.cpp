// Feeds arbitrary bytes to libxml2 and to the layout reader (testsupport/reader_differential.h);
// a text both take and read differently is a fault: its differences are printed and the
// target stops, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "testsupport/reader_differential.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const testsupport::ReaderComparison comparison =
      testsupport::CompareWithLibxml2(std::string_view(reinterpret_cast<const char*>(data), size));
  if (comparison.differences.empty()) return 0;
  for (const std::string& difference : comparison.differences) std::fprintf(stderr, "%s\n", difference.c_str());
  std::abort();
}
