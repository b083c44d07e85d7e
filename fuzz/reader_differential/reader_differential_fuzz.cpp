// Feeds arbitrary bytes to libxml2 and to the layout reader (testsupport/reader_differential.h);
// a text libxml2 refuses and the reader takes, or a text both take and read differently, is a
// fault: its differences are printed and the target stops, so libFuzzer keeps the input. A text both take is tried
// again in each legal form of testsupport/xml_forms.h, at places drawn from its size, and with each inserted comment
// and processing instruction at every place it may stand. The document loading road is
// checked on the same bytes the same way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "testsupport/document_differential.h"
#include "testsupport/reader_differential.h"
#include "testsupport/xml_forms.h"

namespace {

// Whether the comparison compared anything; a difference is printed and stops the target.
bool Reported(const testsupport::ReaderComparison& comparison) {
  if (comparison.differences.empty()) return comparison.compared;
  for (const std::string& difference : comparison.differences) std::fprintf(stderr, "%s\n", difference.c_str());
  std::abort();
}

bool Compared(std::string_view bytes) { return Reported(testsupport::CompareWithLibxml2(bytes)); }

// The same bytes through the document loading road (testsupport/document_differential.h).
bool DocumentCompared(std::string_view bytes) { return Reported(testsupport::CompareDocumentLoadWithLibxml2(bytes)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool document = DocumentCompared(bytes);
  if (!Compared(bytes) && !document) return 0;
  std::mt19937 random(static_cast<std::mt19937::result_type>(size));
  for (const auto& form : testsupport::kRandomForms) {
    const std::string variant = form.make(bytes, random);
    Compared(variant);
    DocumentCompared(variant);
  }
  for (const std::span<const char* const> markups : {std::span<const char* const>(testsupport::kInsertedComments),
                                                     std::span<const char* const>(testsupport::kInsertedInstructions)})
    for (const char* markup : markups) {
      const std::string variant = testsupport::WithMarkupEverywhere(bytes, markup);
      Compared(variant);
      DocumentCompared(variant);
    }
  return 0;
}
