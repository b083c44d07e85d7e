// Ctrl+G on the demo shop: the reason, the supervisor's release on the real release
// presenter (CAIXA1 has no permission, SUPERVISOR has), the audit row, and the opening:
// the command written on the drawer's port (LPT3, here a file), or one blank print job.
#include "app/core/peripherals/sale_drawer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/sale/tests/scripted_release.h"
#include "app/core/tests/recording_prompter.h"
#include "devices/ports/port_map.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kPulso = "#27,#112,#0,#25,#250";
// The explicit length keeps the zero third byte; built from the literal alone, the string would
// end after two bytes.
const std::string kBytesPulso("\x1b\x70\x00\x19\xfa", 5);

// Counts the jobs instead of printing, so a test can tell the print road from the port road.
class RecordingDrawerPrintJob : public app::DrawerPrintJob {
 public:
  void Imprimir() override { ++jobs; }
  int jobs = 0;
};

// Each test gets its own database, shop folder and drawer. The declaration order matters: the
// permissions and the drawer commands take references to the members above them, and the printer's
// path is built from the shop folder.
class SaleDrawerTest : public ::testing::Test {
 protected:
  SaleDrawerTest() {
    connection.Open(database.Params());
    // The file standing in for the printer exists and is empty from the start, so Written() can be
    // compared with "" when nothing was sent. LPT4 maps to a path that is not created, which makes
    // an opening on it fail.
    util::WriteFileAtomic(impressora, "");
    devices::SetPortMap({{"LPT3", impressora}, {"LPT4", shop.File("sem-impressora")}});
  }
  // The port map is set through a free function and does not belong to the fixture, so it is
  // emptied here before the temporary folder goes.
  ~SaleDrawerTest() override { devices::SetPortMap({}); }

  // Changes the row only. The port and command reach the drawer at the next configurar_gaveta(),
  // while the print-job flag is read again at every Ctrl+G.
  void Configure(const char* porta, const char* comando, const char* abrir) {
    connection.Execute(
        "UPDATE configuracao_2 SET nfce_porta_impressora = ?, nfce_modelo_impressora = ?, nfce_abrir_gaveta = ?",
        {porta, comando, abrir});
  }
  // A Ctrl+G with `motivo` typed (nothing: cancelled) and `login` at the release dialog.
  void CtrlG(std::optional<std::string> motivo, ScriptedRelease::Login login = {"SUPERVISOR", "9999"}) {
    // Both scripts are replaced, not extended, so an answer left over from an earlier call cannot
    // serve this one.
    prompter.inputs = {std::move(motivo)};
    dialog.logins = {login};
    comandos.AbrirGaveta1Click();
  }
  db::ResultSet Logs() {
    return connection.Execute(
        "SELECT ven_id, log_descricao, log_chave_registro, log_tela_registro FROM logs ORDER BY log_id");
  }
  std::string Written() const { return util::ReadFileBytes(impressora); }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  testsupport::TempDir shop;
  const std::string impressora = shop.File("impressora");
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  ScriptedRelease dialog;
  CurrentOperator operador{1, "CAIXA1"};
  app::OperationPermissions permissoes{connection, operador, prompter, errorLog, dialog};
  devices::TZOViGAV gaveta;
  RecordingDrawerPrintJob impressao;
  app::SaleDrawer comandos{connection, prompter, errorLog, permissoes, gaveta, impressao};
};

TEST_F(SaleDrawerTest, TheConfigurationRowSetsThePortAndCommandOverTheDesign) {
  EXPECT_EQ(gaveta.Modelo(), devices::gavImpressoraComum);
  EXPECT_EQ(gaveta.Porta(), "COM1");
  EXPECT_EQ(gaveta.Device().HandShake(), devices::hsRTS_CTS);
  EXPECT_TRUE(gaveta.Device().HardFlow());

  // Three blanks trim to an empty port, so the set-up returns before it touches either the port or
  // the command.
  Configure("   ", kPulso, "F");
  comandos.configurar_gaveta();
  EXPECT_EQ(gaveta.Porta(), "COM1") << "a blank port keeps the design settings";
  EXPECT_EQ(gaveta.StrComando(), "");

  Configure("LPT3", kPulso, "F");
  comandos.configurar_gaveta();
  EXPECT_EQ(gaveta.Porta(), "LPT3");
  EXPECT_EQ(gaveta.StrComando(), kPulso);

  // Activated by hand, because the set-up has to find the drawer on for the switch-off below to
  // prove anything.
  gaveta.Ativar();
  Configure("LPT3", "#27,#112,#1 | outra", "F");
  comandos.configurar_gaveta();
  EXPECT_FALSE(gaveta.Ativo()) << "an active drawer is switched off to take its new command";
  EXPECT_EQ(gaveta.StrComando(), "#27,#112,#1 | outra");
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(SaleDrawerTest, CtrlGWritesTheCommandOnThePortAfterTheReleaseAndItsAuditRow) {
  Configure("LPT3", kPulso, "F");
  comandos.configurar_gaveta();
  CtrlG("troca de cédula");

  // Shows the whole translation: the decimal list in the configuration arrives on the port as five
  // raw bytes.
  EXPECT_EQ(Written(), kBytesPulso);
  EXPECT_FALSE(gaveta.Ativo()) << "the drawer is active only for the opening";
  ASSERT_EQ(prompter.inputBoxes.size(), 1u);
  EXPECT_EQ(prompter.inputBoxes[0].title, "Motivo da Abertura");
  EXPECT_EQ(prompter.inputBoxes[0].prompt, "Motivo da Abertura");
  EXPECT_EQ(prompter.inputBoxes[0].initial, "");
  EXPECT_EQ(dialog.titles, Strings{"Abertura da Gaveta"});
  const db::ResultSet logs = Logs();
  ASSERT_EQ(logs.RowCount(), 1u);
  // Two people are in the row: operator 1 is logged in and fills VEN_ID, while the supervisor who
  // typed the release is kept in the record key.
  EXPECT_EQ(logs(0, "VEN_ID").AsInteger(), 1) << "the logged operator's row";
  EXPECT_EQ(logs(0, "LOG_DESCRICAO").AsString(), "Abertura Caixa - TROCA DE CÉDULA");
  EXPECT_EQ(logs(0, "LOG_CHAVE_REGISTRO").AsString(), "3") << "the supervisor who released";
  EXPECT_EQ(logs(0, "LOG_TELA_REGISTRO").AsString(), "Movimento Caixa");
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(SaleDrawerTest, WhatCtrlGOpensByTheConfigurationAndTheRelease) {
  // One row for each way a Ctrl+G can end without writing on the port: the settings and answers
  // first, then the expected print jobs, audit rows and warnings.
  struct Case {
    const char* name;
    const char* porta;
    const char* abrir;
    std::optional<std::string> motivo;
    ScriptedRelease::Login login;
    int jobs;
    std::size_t logs;
    Strings warnings;
  };
  // The first case names LPT3 as well, so it shows the print job winning over a configured port.
  // The second still expects one audit row, because the release comes before the port is looked
  // at.
  const Case cases[] = {
      {"the printer's driver opens it", "LPT3", "T", "troco", {"SUPERVISOR", "9999"}, 1, 1, {}},
      {"no port and no print job", "", "F", "troco", {"SUPERVISOR", "9999"}, 0, 1, {}},
      {"a supervisor without the permission",
       "LPT3",
       "T",
       "troco",
       {"CAIXA2", "5678"},
       0,
       0,
       {"Seu Usuário não Possui Permissão para Autorizar a Abertura do Caixa!"}},
      {"the reason box cancelled", "LPT3", "T", std::nullopt, {"SUPERVISOR", "9999"}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the counters and lists start from zero each time; otherwise
    // the second case would count the first one's audit row and print job.
    connection.Execute("DELETE FROM logs");
    impressao.jobs = 0;
    prompter.warnings.clear();
    dialog.titles.clear();
    Configure(c.porta, kPulso, c.abrir);
    // In the blank-port case the component keeps LPT3 from the case before. Nothing opens all the
    // same, since abrir_gaveta() reads the port from the row again.
    comandos.configurar_gaveta();
    CtrlG(c.motivo, c.login);
    EXPECT_EQ(impressao.jobs, c.jobs);
    EXPECT_EQ(Written(), "") << "the port is not written";
    EXPECT_EQ(Logs().RowCount(), c.logs);
    EXPECT_EQ(prompter.warnings, c.warnings);
    EXPECT_EQ(dialog.titles.size(), c.motivo ? 1u : 0u) << "a cancelled reason asks no supervisor";
  }
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(SaleDrawerTest, AFailedOpeningIsReportedAndTheReleaseStands) {
  // LPT4 is accepted by the set-up, which only stores the name; the failure comes at the opening.
  Configure("LPT4", kPulso, "F");
  comandos.configurar_gaveta();
  CtrlG("troco");
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_EQ(prompter.errors[0], "Falha Abrir Gaveta\r\nPorta LPT4 não acessível");
  EXPECT_FALSE(gaveta.Ativo());
  // The audit row is written with the release, before the opening is tried, so the failure does
  // not remove it.
  EXPECT_EQ(Logs().RowCount(), 1u);
  EXPECT_NE(util::ReadTextFile(errorLog.FileName()).find("Erro Usuario [Falha Abrir Gaveta]"), std::string::npos);
}

}  // namespace
