#include "app/core/common/error_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/core/tests/recording_prompter.h"
#include "app/core/tests/unwritable_log.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

class ErrorLogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClockTo(util::DateTime::Encode(2026, 3, 5, 14, 7, 9)); }
  void TearDown() override { util::SetClock(nullptr); }
  static void SetClockTo(util::DateTime at) { util::SetClock(std::make_shared<util::FixedClock>(at)); }

  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog log{shop.Path(), prompter};
};

TEST_F(ErrorLogTest, LineHasTheExactFormat) {
  EXPECT_EQ(LinhaLogErro(util::DateTime::Encode(2024, 12, 1, 8, 0, 5), "PDV", "Falha Configurar Grid", "x [y]"),
            "[01/12/2024 08:00:05] - TELA [PDV] - Erro Usuario [Falha Configurar Grid] - Erro Sistema [x [y]]");
}

TEST_F(ErrorLogTest, ShowsTheDialogAndAppendsLinesInCallOrder) {
  util::AppendToFile(shop.File("VornLogError.log"), "linha antiga\r\n");
  log.registrar_erro("PDV", "Falha Executar SQL", "Table unknown");
  log.registrar_erro("PDV", "Falha Configurar Grid", "Operação não permitida");
  EXPECT_EQ(log.FileName(), shop.File("VornLogError.log"));
  EXPECT_EQ(util::ReadFileBytes(log.FileName()),
            "linha antiga\r\n"
            "[05/03/2026 14:07:09] - TELA [PDV] - Erro Usuario [Falha Executar SQL] - Erro Sistema [Table unknown]\r\n"
            "[05/03/2026 14:07:09] - TELA [PDV] - Erro Usuario [Falha Configurar Grid] - Erro Sistema "
            "[Operação não permitida]\r\n");
  ASSERT_EQ(prompter.errors.size(), 2u);
  EXPECT_EQ(prompter.errors[0], "Falha Executar SQL\r\nTable unknown");
}

// A dialog that reads the log file while it is up.
class LogReadingPrompter : public RecordingPrompter {
 public:
  explicit LogReadingPrompter(std::string file) : file_(std::move(file)) {}
  void ShowError(const std::string& text) override {
    logWhileShown.push_back(util::FileExists(file_) ? util::ReadFileBytes(file_) : std::string());
    RecordingPrompter::ShowError(text);
  }
  std::vector<std::string> logWhileShown;

 private:
  std::string file_;
};

TEST_F(ErrorLogTest, TheLineIsInTheFileWhileTheDialogIsUp) {
  LogReadingPrompter dialogs(shop.File("VornLogError.log"));
  ErrorLog reading(shop.Path(), dialogs);
  reading.registrar_erro("PDV", "Falha F9 Fechar Caixa", "lock conflict");
  ASSERT_EQ(dialogs.logWhileShown.size(), 1u);
  EXPECT_EQ(
      dialogs.logWhileShown[0],
      "[05/03/2026 14:07:09] - TELA [PDV] - Erro Usuario [Falha F9 Fechar Caixa] - Erro Sistema [lock conflict]\r\n");
}

// The dialog shows the user text and the system message on a line each, as the log line shows
// them: a line break, a control or a direction character of a text from outside starts no
// other line and turns nothing around in either.
TEST_F(ErrorLogTest, ALineBreakInATextIsOneSpaceSoTheErrorStaysOneLine) {
  struct Case {
    const char* name;
    const char* user;
    const char* system;
    const char* line;
    const char* dialog;
  };
  const Case cases[] = {
      {"CR LF", "Falha ao Emitir NFCe", "Rejeicao:\r\nCNPJ invalido",
       "Erro Usuario [Falha ao Emitir NFCe] - Erro Sistema [Rejeicao: CNPJ invalido]",
       "Falha ao Emitir NFCe\r\nRejeicao: CNPJ invalido"},
      {"lone LF and CR", "Transação Pendente\nConfirmar ?", "a\rb",
       "Erro Usuario [Transação Pendente Confirmar ?] - Erro Sistema [a b]", "Transação Pendente Confirmar ?\r\na b"},
      {"breaks only", "\r\n\r\n", "\n", "Erro Usuario [  ] - Erro Sistema [ ]", "  \r\n "},
      {"line separator, C1 control, ESC and a right-to-left override", "Falha\u2028na\u0085NFCe",
       "\x1B[31mabc\u202E def", "Erro Usuario [Falha na NFCe] - Erro Sistema [ [31mabc def]",
       "Falha na NFCe\r\n [31mabc def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    util::WriteFileAtomic(log.FileName(), "");
    prompter.errors.clear();
    log.registrar_erro("PDV", c.user, c.system);
    EXPECT_EQ(util::ReadFileBytes(log.FileName()),
              std::string("[05/03/2026 14:07:09] - TELA [PDV] - ") + c.line + "\r\n");
    EXPECT_EQ(prompter.errors, std::vector<std::string>{c.dialog});
  }
}

// A detail the dialog does not show follows the system message in the log line, on that line:
// one line already (an answer's bytes escaped), it is written as it is.
TEST_F(ErrorLogTest, ADetailGoesToTheLineOnly) {
  log.registrar_erro("PDV", "Falha na Imprimir NFCe", "a SEFAZ respondeu HTTP 500",
                     "Erro HTTP: 500 resposta de 8 bytes: <html>\\x0A");
  EXPECT_EQ(util::ReadFileBytes(log.FileName()),
            "[05/03/2026 14:07:09] - TELA [PDV] - Erro Usuario [Falha na Imprimir NFCe] - Erro Sistema [a SEFAZ "
            "respondeu HTTP 500 - Erro HTTP: 500 resposta de 8 bytes: <html>\\x0A]\r\n");
  EXPECT_EQ(prompter.errors, std::vector<std::string>{"Falha na Imprimir NFCe\r\na SEFAZ respondeu HTTP 500"});
}

// A log that cannot be written loses its lines and raises nothing: each report shows its
// dialog as ever, and the failure is told once, after the first report's dialog; again only
// once a line was written since, or when the file fails otherwise.
TEST_F(ErrorLogTest, ALogThatCannotBeWrittenLosesItsLinesAndIsToldOnce) {
  const std::string& file = log.FileName();
  const auto toldTheLogWasNotWritten = [&] {
    return std::count_if(prompter.errors.begin(), prompter.errors.end(),
                         [&](const std::string& error) { return demo_test::TellsTheLogWasNotWritten(error, file); });
  };
  for (const demo_test::UnwritableLog& c : demo_test::UnwritableLogs()) {
    SCOPED_TRACE(c.name);
    prompter.errors.clear();
    demo_test::MakeUnwritable(file, c.failure);
    EXPECT_NO_THROW(log.registrar_erro("PDV", "Falha F9 Fechar Caixa", "lock conflict"));
    EXPECT_NO_THROW(log.anotar("Login", "Falha ao Conectar Banco de Dados!", "BD.FDB: I/O error"));
    EXPECT_NO_THROW(log.registrar_erro("PDV", "Falha na Imprimir NFCe", "HTTP 500", "Erro HTTP: 500"));
    ASSERT_EQ(prompter.errors.size(), 3u);
    EXPECT_EQ(prompter.errors[0], "Falha F9 Fechar Caixa\r\nlock conflict");
    EXPECT_TRUE(demo_test::TellsTheLogWasNotWritten(prompter.errors[1], file)) << prompter.errors[1];
    EXPECT_EQ(prompter.errors[2], "Falha na Imprimir NFCe\r\nHTTP 500");

    std::filesystem::remove(file);
    log.registrar_erro("PDV", "Falha Executar SQL", "Table unknown");
    EXPECT_EQ(util::ReadFileBytes(file),
              "[05/03/2026 14:07:09] - TELA [PDV] - Erro Usuario [Falha Executar SQL] - Erro Sistema [Table "
              "unknown]\r\n");
    demo_test::MakeUnwritable(file, c.failure);
    log.anotar("PDV", "Falha", "x");
    EXPECT_EQ(toldTheLogWasNotWritten(), 2) << "told again after a line was written";
  }
  prompter.errors.clear();
  demo_test::MakeUnwritable(file, demo_test::LogFailure::Folder);
  log.anotar("PDV", "Falha", "x");
  demo_test::MakeUnwritable(file, demo_test::LogFailure::FullDisk);
  log.anotar("PDV", "Falha", "x");
  log.anotar("PDV", "Falha", "x");
  EXPECT_EQ(toldTheLogWasNotWritten(), 2) << "another failure is told, the same one once";
  EXPECT_EQ(prompter.errors.size(), 2u);
}

}  // namespace
