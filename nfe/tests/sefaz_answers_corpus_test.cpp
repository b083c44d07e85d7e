// Replays the corpus of the fuzz target over the tax service's answers through the target's
// own entry, so an input that once made a reader fail stays fixed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "util/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(SefazAnswersCorpusTest, EveryInputIsReadWithoutFailing) {
  const char* pasta = std::getenv("PDV_FUZZ_CORPUS");
  ASSERT_NE(pasta, nullptr);
  int entradas = 0;
  for (const auto& arquivo : std::filesystem::directory_iterator(pasta)) {
    SCOPED_TRACE(arquivo.path().filename().string());
    const std::string bytes = util::ReadFileBytes(arquivo.path().string());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    ++entradas;
  }
  EXPECT_GE(entradas, 13);
}

}  // namespace
