// pdv-criar-banco as an installation runs it: a signal while it makes the database ends it at
// once and removes the file it had begun, so no half-made database is left for a checkout.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

TEST(PdvCriarBanco, ASignalWhileItMakesTheDatabaseEndsItAndLeavesNoFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string name = std::string("SIG") + ::sigabbrev_np(signal);
    SCOPED_TRACE(name);
    testsupport::TempDir folder;
    const std::string file = folder.File("NOVO.FDB");
    testsupport::ChildProcess tool({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", PDV_CRIAR_BANCO, file,
                                    testsupport::FirebirdDb::SqlFolder(), testsupport::FirebirdDb::DemoScript()});
    for (int waited = 0; !util::FileExists(file) && waited < 30000; waited += 5)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(util::FileExists(file)) << "the tool began the file";
    EXPECT_EQ(tool.Stop(signal, 5000), 1) << "ended by the signal, in time, with status 1";
    std::string last;
    try {
      for (;;) last = tool.ReadLine(1000);
    } catch (const std::exception&) {
      // The tool's output ended.
    }
    EXPECT_EQ(last, "pdv-criar-banco interrompido por " + name + "; o banco de dados " + file + " não foi criado.");
    EXPECT_FALSE(util::FileExists(file));
  }
}

}  // namespace
