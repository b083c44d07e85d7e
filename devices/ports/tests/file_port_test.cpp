// The file port and the parallel port on real files: a parallel device is a file the port
// opens by name, so a mapped LPT name stands for one.
#include "devices/ports/device_lpt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/port_map.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;

std::string ErrorOf(const std::function<void()>& action) {
  return testsupport::ThrownMessage<DeviceError>(action, "no error");
}

class FilePort : public ::testing::Test {
 protected:
  // The port map is not part of the fixture, so a mapping left behind would redirect LPT names in
  // later tests.
  void TearDown() override { SetPortMap({}); }
  testsupport::TempDir folder;
  // Declared after folder, so it is destroyed first, before the folder that holds its files.
  TZOViDevice device;
};

// Three ways of naming a file lead to the same behaviour: activation clears the file, and sends
// add to it until the device is activated again.
TEST_F(FilePort, SendsAppendUntilTheNextActivationStartsAFreshFile) {
  struct Case {
    const char* name;
    std::string porta;
    std::string file;
  };
  const Case cases[] = {
      {"path", folder.File("cupom.prn"), folder.File("cupom.prn")},
      {"FILE: prefix", "file:" + folder.File("saida.prn"), folder.File("saida.prn")},
      {".txt name", folder.File("RELATORIO.TXT"), folder.File("RELATORIO.TXT")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Old content has to be there, otherwise the empty file after activation would prove nothing.
    util::WriteFileAtomic(c.file, "de antes");
    device.SetPorta(c.porta);
    device.Ativar();
    EXPECT_EQ(util::ReadFileBytes(c.file), "") << "activation deletes the old file";
    device.EnviaString("primeiro\n");
    device.EnviaString(std::string("\x1b@\x00", 3));
    // 9 bytes of "primeiro" with its line feed plus 3 more make 12; the length is given because
    // the last byte is zero.
    EXPECT_EQ(util::ReadFileBytes(c.file), std::string("primeiro\n\x1b@\x00", 12));
    device.Desativar();
    device.Ativar();
    EXPECT_EQ(util::ReadFileBytes(c.file), "");
    device.EnviaString("segundo");
    EXPECT_EQ(util::ReadFileBytes(c.file), "segundo");
    // The next case sets another port string, which an active device would refuse.
    device.Desativar();
  }
}

TEST_F(FilePort, OnlyAPlainFileIsDeletedAtActivation) {
  // A link stands here for any path that is not a plain file (a device node such as
  // /dev/full, a pipe): activation writes through it and leaves it in place.
  util::WriteFileAtomic(folder.File("impressora"), "de antes ");
  ASSERT_EQ(::symlink(folder.File("impressora").c_str(), folder.File("link.prn").c_str()), 0);
  device.SetPorta("FILE:" + folder.File("link.prn"));
  device.Ativar();
  device.EnviaString("cupom");
  struct stat entry {};
  // lstat looks at the link itself; stat would follow it and report the plain file behind it.
  ASSERT_EQ(::lstat(folder.File("link.prn").c_str(), &entry), 0);
  EXPECT_TRUE(S_ISLNK(entry.st_mode)) << "the link is still there";
  // The old text is still in front, so the target was neither deleted nor cut.
  EXPECT_EQ(util::ReadFileBytes(folder.File("impressora")), "de antes cupom");
}

TEST_F(FilePort, ChunksAreWrittenInOrder) {
  device.SetPorta(folder.File("partes.prn"));
  // Splits the eight bytes into chunks of at most 3: "abc", "def", "gh". The file shows only that
  // none is lost or out of place.
  device.SetSendBytesCount(3);
  device.Ativar();
  device.EnviaString("abcdefgh");
  EXPECT_EQ(util::ReadFileBytes(folder.File("partes.prn")), "abcdefgh");
}

TEST_F(FilePort, UnopenableFilesAndDevicesFailActivation) {
  device.SetPorta(folder.File("nao/existe/cupom.prn"));
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }),
            "Erro ao abrir o arquivo " + folder.File("nao/existe/cupom.prn") + ": No such file or directory");
  EXPECT_FALSE(device.Ativo());

  // The mapped file does not exist, and unlike the file port, the parallel port must not create
  // it.
  SetPortMap({{"LPT9", folder.File("lp9")}});
  device.SetPorta("LPT9");
  EXPECT_EQ(ErrorOf([&] { device.Ativar(); }), "Porta LPT9 não acessível");
  EXPECT_FALSE(util::FileExists(folder.File("lp9"))) << "a missing parallel device never becomes a plain file";
}

// Writing starts at the first byte without cutting the file: "novo" covers four of the ten X and
// six remain. Appending would give fourteen bytes, and deleting would leave only four.
TEST_F(FilePort, AParallelDeviceIsWrittenFromTheStartAndNeverDeleted) {
  util::WriteFileAtomic(folder.File("lp0"), "XXXXXXXXXX");
  SetPortMap({{"LPT1", folder.File("lp0")}});
  device.SetPorta("lpt1");
  device.Ativar();
  device.EnviaString("novo");
  EXPECT_EQ(device.DeviceLPT().NomeArquivo(), folder.File("lp0"));
  EXPECT_EQ(util::ReadFileBytes(folder.File("lp0")), "novoXXXXXX");
}

// A send opens the file by name again, so a change made after activation matters. The unlink
// succeeds only because activation had already created the file.
TEST_F(FilePort, ASendThatCannotOpenItsFileRaises) {
  device.SetPorta(folder.File("cupom.prn"));
  device.Ativar();
  ASSERT_EQ(::unlink(folder.File("cupom.prn").c_str()), 0);
  ASSERT_EQ(::mkdir(folder.File("cupom.prn").c_str(), 0755), 0);  // the file is gone, a folder in its place
  EXPECT_EQ(ErrorOf([&] { device.EnviaString("perdido?"); }),
            "Erro ao abrir o arquivo " + folder.File("cupom.prn") + ": Is a directory");
}

TEST_F(FilePort, StreamModeAppendsLikeTextMode) {
  // Chosen before activation, so the whole run uses stream mode.
  device.DeviceLPT().SetUsarStream(true);
  device.SetPorta(folder.File("stream.prn"));
  device.Ativar();
  device.EnviaString("um ");
  device.EnviaString("dois");
  EXPECT_EQ(util::ReadFileBytes(folder.File("stream.prn")), "um dois");
}

// The file is read as soon as EnviaString returns, so the call must wait for its thread to finish.
// A failure while writing must likewise reach the caller as a DeviceError instead of being lost in
// the thread.
TEST_F(FilePort, ThreadedSendWritesEverythingOrReportsItsFailure) {
  device.DeviceLPT().SetUsarThread(true);
  device.SetPorta(folder.File("thread.prn"));
  device.Ativar();
  std::string text;
  for (int i = 0; i < 100; ++i) text += "linha " + std::to_string(i) + "\n";
  device.EnviaString(text);
  EXPECT_EQ(util::ReadFileBytes(folder.File("thread.prn")), text);

  // The device is still active from the first half, so the failure comes from the send and not
  // from activation.
  ASSERT_EQ(::unlink(folder.File("thread.prn").c_str()), 0);
  ASSERT_EQ(::mkdir(folder.File("thread.prn").c_str(), 0755), 0);
  EXPECT_EQ(ErrorOf([&] { device.EnviaString(text); }),
            "Erro ao abrir o arquivo " + folder.File("thread.prn") + ": Is a directory");
}

}  // namespace
