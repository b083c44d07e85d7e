#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tef/tef_api_respostas.h"
#include "tef/tests/response_writer.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "util/wait.h"

namespace {

// A writer process is killed at a random moment while it stores, confirms and deletes
// responses; every response file left behind must hold a whole response, and the next run
// must take all of them over.
TEST(TEFResponseFilesCrashTest, EveryFileLeftByAKilledWriterReadsWhole) {
  testsupport::TempDir folder;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 12);
  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    {
      testsupport::ChildProcess writer({RESPONSE_WRITER_PATH, folder.Path()});
      ASSERT_EQ(writer.ReadLine(), "ready");
      util::wait::Sleep(util::wait::Millis(killAfterMs(random)));
    }  // killed here
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".tef")) {
        ++files;
        TZOViTEFArquivo content;
        content.LeArquivo(entry.path().string());
        EXPECT_EQ(tef::testing::WholeResponseProblem(content), "") << name;
      }
    }
    TZOViTEFAPIRespostas recovered(&tef::NewResponse<TZOViTEFResp>, folder.Path(), true, false);
    recovered.CarregarRespostasDoDiretorioTrabalho();
    EXPECT_EQ(recovered.Count(), files);
    EXPECT_GE(files, 1);
  }
}

}  // namespace
