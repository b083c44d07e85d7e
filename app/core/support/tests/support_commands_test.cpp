// The support and update commands: the remote-support tools and the internal updater
// started through a recording launcher, and the maker's updater downloaded from a local
// HTTPS server (the stand-in's server without client certificates, its certificate made
// by the test CA at test time).
#include "app/core/support/support_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/tests/recording_prompter.h"
#include "standins/sefaz/replies.h"
#include "standins/sefaz/sefaz_server.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

using Strings = std::vector<std::string>;
using sefaz_standin::Always;
using sefaz_standin::EmptyBody;
using sefaz_standin::Reply;

// The tests of a good download need the digest below to be that of these exact bytes, final
// newline included; change the two together.
const std::string kUpdater = "#!/bin/sh\necho atualizado\n";
const std::string kUpdaterSha256 = "b449f1b45ad9a0cfa60d18e5d0535c064dd42f7efbfb6701dfde5f6064e756a0";
const std::string kDownload = app::SupportCommands::kDownload;
constexpr const char* kSuccess = "Download da Atualização Realizada com Sucesso! O Sistema irá Reiniciar!";

const testsupport::TestCertificates& Certs() { return testsupport::TestCertificates::Shared(); }

// Stands in for the real launcher. A set `failure` throws before anything is recorded, so
// `started` lists only the command lines whose start succeeded, in order.
class RecordingLauncher : public app::ProgramLauncher {
 public:
  void Iniciar(const std::string& comando) override {
    if (!failure.empty()) throw std::runtime_error(failure);
    started.push_back(comando);
  }
  Strings started;
  std::string failure;
};

Reply Body(std::string bytes) {
  Reply reply;
  reply.body = std::move(bytes);
  return reply;
}

sefaz_standin::ServerOptions PlainHttps() {
  sefaz_standin::ServerOptions options;
  options.certificatePem = Certs().server.CertPem();
  options.privateKeyPem = Certs().server.KeyPem();
  // The download's settings carry no client certificate, so a server that demanded one would turn
  // every request of these tests away.
  options.requireClientCertificate = false;
  return options;
}

// Gives each test its own shop folder, HTTPS server and recorders. The settings name that server
// and the test CA, and an old updater is already in place, so a test that only publishes replies
// starts from a working configuration.
class SupportCommandsTest : public ::testing::Test {
 protected:
  SupportCommandsTest() {
    // Runs before the settings are written, because they hold the running server's URL.
    server.Start();
    util::WriteFileAtomic(shop.File("ca.pem"), Certs().ca.Certificate().CertPem());
    // `ca.pem` is relative on purpose: it is found only if the path is resolved against the shop
    // folder.
    Settings("[Atualizacao]\nServidor=" + server.Url("") + "\nCABundle=ca.pem\n");
    // These bytes differ from `kUpdater`, so reading the file back shows whether it was replaced.
    util::WriteFileAtomic(Updater(), "antigo");
  }

  void Settings(const std::string& text) { util::WriteFileAtomic(shop.File("Suporte.ini"), text); }
  // Sets the replies for both targets a download asks for. The failure test calls it once per
  // case, each call standing in for the replies of the case before.
  void Publish(Reply file, Reply digest) {
    server.Handle(kDownload, Always(std::move(file)));
    server.Handle(kDownload + ".sha256", Always(std::move(digest)));
  }
  std::string Updater() const { return shop.File("VornAtualizadorPDV"); }
  // Answers No to "Atualizar Direto do Servidor Interno?".
  void DownloadUpdate() {
    // The single answer is for the one question asked; false leads to the maker's server, true to
    // the internal updater.
    prompter.answers = {false};
    comandos.btnAtualizarClick();
  }

  testsupport::TempDir shop;
  sefaz_standin::SefazServer server{PlainHttps()};
  RecordingPrompter prompter;
  RecordingLauncher launcher;
  // Declared last because it is built from the folder, prompter and launcher above, and members
  // are constructed in declaration order and destroyed in reverse.
  app::SupportCommands comandos{shop.Path(), prompter, launcher};
};

TEST_F(SupportCommandsTest, TheCheckedDownloadReplacesTheUpdaterStartsItAndEndsTheProgram) {
  // An upper-case digest followed by a file name covers two rules at once: letter case does not
  // matter and only the first word counts.
  Publish(Body(kUpdater), Body(util::UpperCase(kUpdaterSha256) + "  VornAtualizadorPDV.xxx\n"));
  DownloadUpdate();

  EXPECT_EQ(prompter.questions, Strings{"Atualizar Direto do Servidor Interno?"});
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(prompter.infos, Strings{kSuccess});
  EXPECT_EQ(util::ReadFileBytes(Updater()), kUpdater);
  EXPECT_EQ(std::filesystem::status(Updater()).permissions(), std::filesystem::perms::owner_all);
  EXPECT_FALSE(util::FileExists(shop.File("VornAtualizadorPDV.xxx")));
  // The path is expected in quotes, which keep a shop folder with spaces in one piece when the
  // command line is split.
  EXPECT_EQ(launcher.started, Strings{"\"" + Updater() + "\""});
  EXPECT_TRUE(comandos.TakeQuitRequest());
  EXPECT_FALSE(comandos.TakeQuitRequest()) << "asked once";

  const std::vector<sefaz_standin::Request> requests = server.Requests();
  // The order counts: the file is requested first and its digest second, with no further requests.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, kDownload);
  EXPECT_EQ(requests[1].target, kDownload + ".sha256");
}

TEST_F(SupportCommandsTest, AFailedDownloadKeepsTheOldUpdaterSaysWhyOnceAndTheProgramGoesOn) {
  const std::string url = server.Url(kDownload);
  struct Case {
    const char* name;
    std::string settings;  // empty: the fixture's
    Reply file;
    Reply digest;
    std::string reason;  // empty: any reason
  };
  const std::string fixture;
  // Each case breaks one thing. The 64 letters "a" are a well-formed digest that does not match,
  // while `substr(1)` leaves 63 digits, which is malformed, so the two give different messages.
  // The case without a CABundle line falls back to the system's CAs, which do not include the test
  // CA; its message comes from the TLS library, so no exact reason is expected.
  const Case cases[] = {
      {"a wrong hash", fixture, Body(kUpdater), Body(std::string(64, 'a') + "\n"),
       "o SHA-256 do arquivo não confere com o publicado"},
      {"the file not found", fixture, EmptyBody(404), Body(kUpdaterSha256), url + ": o servidor respondeu HTTP 404"},
      {"an empty file", fixture, EmptyBody(200), Body(kUpdaterSha256), url + ": o servidor não enviou conteúdo"},
      {"no digest published", fixture, Body(kUpdater), EmptyBody(404), url + ".sha256: o servidor respondeu HTTP 404"},
      {"a digest that is no digest", fixture, Body(kUpdater), Body(kUpdaterSha256.substr(1) + "\n"),
       "o resumo SHA-256 publicado é inválido"},
      {"a server error", fixture, EmptyBody(500), Body(kUpdaterSha256), url + ": o servidor respondeu HTTP 500"},
      {"a server the CA bundle does not vouch for", "[Atualizacao]\nServidor=" + server.Url("") + "\n", Body(kUpdater),
       Body(kUpdaterSha256), ""},
      {"plain http", "[Atualizacao]\nServidor=http://127.0.0.1:" + std::to_string(server.Port()) + "\n", Body(kUpdater),
       Body(kUpdaterSha256),
       "o servidor de atualização deve usar https: http://127.0.0.1:" + std::to_string(server.Port())},
      {"no server configured", "[Atualizacao]\nCABundle=ca.pem\n", Body(kUpdater), Body(kUpdaterSha256),
       "servidor de atualização não configurado"},
  };
  const std::string prefix = "Falha ao Fazer Download da Atualização - ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The prompter is shared by all the cases and exactly one error is expected in each. The infos
    // are not cleared, so the check after the loop covers every case.
    prompter.errors.clear();
    // `comandos` was built once by the fixture, so a case takes effect only because the settings
    // are read again at each click.
    Settings(c.settings.empty() ? "[Atualizacao]\nServidor=" + server.Url("") + "\nCABundle=ca.pem\n" : c.settings);
    // A leftover from an earlier download must be gone after a failure too, whether or not the new
    // attempt got as far as writing.
    util::WriteFileAtomic(shop.File("VornAtualizadorPDV.xxx"), "sobra de outro download");
    Publish(c.file, c.digest);
    DownloadUpdate();

    ASSERT_EQ(prompter.errors.size(), 1u) << "said once";
    // `rfind` with position 0 can match only at the start, so this is a "begins with" check.
    EXPECT_EQ(prompter.errors[0].rfind(prefix, 0), 0u) << prompter.errors[0];
    if (!c.reason.empty()) {
      EXPECT_EQ(prompter.errors[0], prefix + c.reason);
    }
    // Matters for the case without a fixed reason: some text must still follow the prefix.
    EXPECT_GT(prompter.errors[0].size(), prefix.size());
    EXPECT_EQ(util::ReadFileBytes(Updater()), "antigo") << "the old updater stays";
    EXPECT_FALSE(util::FileExists(shop.File("VornAtualizadorPDV.xxx")));
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(comandos.TakeQuitRequest());
  }
  EXPECT_TRUE(prompter.infos.empty());
}

TEST_F(SupportCommandsTest, TheInternalUpdaterIsStartedByItsConfiguredCommandLine) {
  prompter.answers = {true};
  comandos.btnAtualizarClick();
  EXPECT_EQ(launcher.started, Strings{"VornAtualizadorPDV.sh"});
  EXPECT_TRUE(comandos.TakeQuitRequest());
  // Answering Yes must not touch the maker's server, although one is configured.
  EXPECT_EQ(server.RequestCount(), 0);

  // The blanks around "=" must not reach the launcher, while those between the arguments must
  // stay.
  Settings("[Atualizacao]\nAtualizadorInterno = /opt/vorn/atualizar.sh --loja 1\n");
  prompter.answers = {true};
  comandos.btnAtualizarClick();
  EXPECT_EQ(launcher.started.back(), "/opt/vorn/atualizar.sh --loja 1");

  launcher.failure = "Programa não encontrado: /opt/vorn/atualizar.sh";
  prompter.answers = {true};
  // Discards the quit request left by the successful start above; otherwise the last check would
  // see that one instead of the failed start's outcome.
  comandos.TakeQuitRequest();
  comandos.btnAtualizarClick();
  EXPECT_EQ(prompter.errors, Strings{"Falha ao Baixar Atualização - Programa não encontrado: /opt/vorn/atualizar.sh"});
  EXPECT_FALSE(comandos.TakeQuitRequest()) << "the program goes on when the updater did not start";
}

TEST_F(SupportCommandsTest, TheRemoteSupportToolsAreStartedByTheirCommandLines) {
  comandos.btnAnyClick();
  comandos.btnAmmyyClick();
  EXPECT_EQ(launcher.started, (Strings{"anydesk", "AA_v3"}));

  Settings("[Suporte]\nAnyDesk=/usr/bin/anydesk --plain\nAmmyy=wine \"AA v3.exe\"\n");
  comandos.btnAnyClick();
  comandos.btnAmmyyClick();
  // The list keeps growing across clicks, so the first two entries are those of the defaults. The
  // quotes arrive untouched, since splitting the command line is the launcher's work.
  EXPECT_EQ(launcher.started, (Strings{"anydesk", "AA_v3", "/usr/bin/anydesk --plain", "wine \"AA v3.exe\""}));

  launcher.failure = "Programa não encontrado: anydesk";
  comandos.btnAnyClick();
  launcher.failure = "Programa não encontrado: wine";
  comandos.btnAmmyyClick();
  EXPECT_EQ(prompter.errors, (Strings{"Falha ao Carregar Anydesk - Programa não encontrado: anydesk",
                                      "Falha ao Carregar Ammyy - Programa não encontrado: wine"}));
  EXPECT_FALSE(comandos.TakeQuitRequest());
}

}  // namespace
