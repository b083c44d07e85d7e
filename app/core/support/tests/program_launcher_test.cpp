// Programs started by command line from the shop folder, for real: a script that leaves a
// file behind, found in the shop folder, by a relative or absolute path, or in the PATH.
#include "app/core/support/program_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

namespace fs = std::filesystem;

class ProgramLauncherTest : public ::testing::Test {
 protected:
  ProgramLauncherTest() {
    fs::create_directories(shop.File("bin"));
    // Writes its arguments into "marca" in the folder it runs in.
    Script(shop.File("marca.sh"), "#!/bin/sh\nprintf '%s|' \"$@\" > marca.tmp && mv marca.tmp marca\n");
    Script(shop.File("bin/outro.sh"), "#!/bin/sh\n");
    util::WriteFileAtomic(shop.File("sem-permissao.sh"), "#!/bin/sh\n");
  }
  static void Script(const std::string& path, const std::string& text) {
    util::WriteFileAtomic(path, text);
    fs::permissions(path, fs::perms::owner_all);
  }
  // What the script left, waiting (for real: it runs in a process of its own) up to 20 s.
  std::string Marca() const {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!util::FileExists(shop.File("marca")) && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return util::FileExists(shop.File("marca")) ? util::ReadFileBytes(shop.File("marca")) : "";
  }
  std::string Failure(const std::string& comando) {
    return testsupport::ThrownMessage<std::runtime_error>([&] { launcher.Iniciar(comando); }, "no failure");
  }

  testsupport::TempDir shop;
  app::DetachedLauncher launcher{shop.Path()};
};

TEST_F(ProgramLauncherTest, WhereAProgramIsFound) {
  struct Case {
    std::string programa;
    std::string found;  // empty: nowhere
  };
  const Case cases[] = {
      {"marca.sh", shop.File("marca.sh")},
      {"bin/outro.sh", shop.File("bin/outro.sh")},
      {shop.File("marca.sh"), shop.File("marca.sh")},
      {"outro.sh", ""},
      {"sem-permissao.sh", ""},
      {"bin", ""},
      {"/nao/existe", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programa);
    EXPECT_EQ(app::LocalizarPrograma(shop.Path(), c.programa), c.found);
  }
  const fs::path inPath = app::LocalizarPrograma(shop.Path(), "sh");
  EXPECT_TRUE(inPath.is_absolute()) << "a name not in the shop folder comes from the PATH";
  EXPECT_EQ(inPath.filename(), "sh");
}

TEST_F(ProgramLauncherTest, TheProgramRunsInTheShopFolderWithItsArguments) {
  launcher.Iniciar("marca.sh --loja \"Boa Vista\"");
  EXPECT_EQ(Marca(), "--loja|Boa Vista|");
}

TEST_F(ProgramLauncherTest, AProgramThatIsNotThereIsNamed) {
  EXPECT_EQ(Failure("anydesk-que-nao-existe --plain"), "Programa não encontrado: anydesk-que-nao-existe");
  EXPECT_EQ(Failure("sem-permissao.sh"), "Programa não encontrado: sem-permissao.sh");
  EXPECT_EQ(Failure("   "), "Nenhum programa configurado");
}

}  // namespace
