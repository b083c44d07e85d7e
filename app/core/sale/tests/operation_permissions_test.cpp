// The five permission checks on the demo shop: CAIXA1 and CAIXA2 have no permission of
// their own, SUPERVISOR has them all. The supervisor answers the real release dialog's
// presenter through a script.
#include "app/core/sale/operation_permissions.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/core/tests/recording_prompter.h"
#include "scripted_release.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/datetime.h"
#include "util/files.h"

namespace {

using app::Liberacao;
using app::OperationPermissions;

// Puts the permission checks through their outcomes with a scripted release dialog, and compares
// the answer, the dialog titles, the warnings and the rows left in the database. kChecks pairs a
// call with the texts expected of it, and the case tables pick an entry by CheckIndex. A test sets
// operador and dialog first, then runs the check, then reads what prompter, Logs() and
// Withdrawals() hold. Each test gets its own fixture, but within one test the database rows add up
// from case to case, so the table test counts them before a call.
class OperationPermissionsTest : public ::testing::Test {
 protected:
  OperationPermissionsTest() {
    connection.Open(database.Params());
    // A fixed time lets the audit row's date be compared with kNow for equality. kNow is a member
    // with an initializer, so it already has its value when this body runs.
    util::SetClock(std::make_shared<util::FixedClock>(kNow));
  }
  // The clock is set through a free function and not held by the fixture, so it has to be taken
  // out here or the fixed time would carry over into later tests.
  ~OperationPermissionsTest() override { util::SetClock(nullptr); }

  // Counts the whole table, so a caller compares it with an earlier count. The failure test
  // expects plain 0, which holds as long as the demo script puts no rows in mov_caixa.
  std::int64_t Withdrawals() { return connection.Execute("SELECT COUNT(*) AS n FROM mov_caixa")(0, "N").AsInteger(); }

  // Sorted by log_id so that a new audit row comes last: with n rows before a check, the row it
  // wrote is at index n.
  db::ResultSet Logs() {
    return connection.Execute(
        "SELECT ven_id, log_descricao, log_chave_registro, log_tela_registro, log_dta_registro FROM logs ORDER BY "
        "log_id");
  }

  const util::DateTime kNow = util::DateTime::Encode(2026, 3, 14, 10, 30, 0);
  // Declared before the connection, so it is built earlier and destroyed later: the connection
  // never outlives its database.
  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  db::Connection connection;
  testsupport::TempDir shop;
  RecordingPrompter prompter;
  // Writes into the temporary folder, where the failure test reads VornLogError.log back. It
  // shares the prompter with the checks, so error dialogs from both end up in prompter.errors.
  ErrorLog errorLog{shop.Path(), prompter};
  ScriptedRelease dialog;
  CurrentOperator operador{1, "CAIXA1"};
  // Declared last because it is built from the members above. Tests change operador and dialog
  // after this point and expect the next check to see the change, so those two must stay the same
  // objects.
  OperationPermissions permissoes{connection, operador, prompter, errorLog, dialog};
};

struct CheckUnderTest {
  const char* name;
  // Gives the checks one signature: the lambdas in kChecks supply the extra arguments that the
  // cash drawer and the withdrawal need.
  std::function<Liberacao(OperationPermissions&)> run;
  const char* titulo;
  const char* recusa;
  const char* descricaoLog;  // nullptr: the check writes no audit row
  // Read only when an audit row is expected, so it is null together with descricaoLog.
  const char* telaLog;
};

// The order must be that of CheckIndex, which is used as the subscript. An entry added or moved
// here without the same change there would test one check against another's texts.
const CheckUnderTest kChecks[] = {
    {"liberar_cancelar_venda", [](OperationPermissions& p) { return p.liberar_cancelar_venda(); }, "Liberar Cancelar",
     "Seu Usuário não Possui Permissão para Cancelar Venda!", nullptr, nullptr},
    {"liberar_excluir_item", [](OperationPermissions& p) { return p.liberar_excluir_item(); }, "Liberar Excluir",
     "Seu Usuário não Possui Permissão para Excluir Item!", nullptr, nullptr},
    {"liberar_desconto", [](OperationPermissions& p) { return p.liberar_desconto(); }, "Liberar Desconto",
     "Seu Usuário não Possui Permissão para Liberar o Desconto!", "Desconto Liberado ", "PDV"},
    {"liberar_abertura_gaveta", [](OperationPermissions& p) { return p.liberar_abertura_gaveta("TROCO PARA CLIENTE"); },
     "Abertura da Gaveta", "Seu Usuário não Possui Permissão para Autorizar a Abertura do Caixa!",
     "Abertura Caixa - TROCO PARA CLIENTE", "Movimento Caixa"},
    {"liberar_sangria",
     [](OperationPermissions& p) {
       // The withdrawal check receives the work to do as a callback with a transaction. The
       // inserted row is what Withdrawals() counts, which shows whether the callback ran and its
       // work was kept.
       return p.liberar_sangria("DEPOSITO BANCO", [](db::Transaction& transaction) {
         transaction.Execute("INSERT INTO mov_caixa (ven_id, mcx_descricao) VALUES (1, 'SANGRIA')");
       });
     },
     "Liberação para Sangria", "Seu Usuário não Possui Permissão para Autorizar uma RETIRADA!",
     "Lançamento Sangria - DEPOSITO BANCO", "Movimento Caixa"},
};
enum CheckIndex { kCancelar, kExcluir, kDesconto, kGaveta, kSangria };

// Cancela adds no login to the script; a dialog left with an empty script counts as cancelled.
enum class Answer { Supervisor, SemPermissao, Cancela };

// Each row is one operator, one answer and the full expected outcome. For example {kDesconto, 1,
// Supervisor, true, 3, false}: CAIXA1 asks, the dialog opens once, vendor 3 authorizes, no warning
// appears and one audit row is added.
TEST_F(OperationPermissionsTest, EveryCheckByOperatorPermissionAndSupervisorAnswer) {
  struct Case {
    CheckIndex check;
    int operadorVenId;  // 1 CAIXA1 has no permission; 3 SUPERVISOR has them all
    Answer answer;      // SUPERVISOR / 9999, CAIXA2 / 5678 (no permission) or Cancelar
    bool dialog;
    int autorizador;  // 0: refused
    bool recusa;      // the refusal message shown
  };
  const Case cases[] = {
      {kCancelar, 3, Answer::Cancela, false, 3, false},  // the operator's own row: no dialog
      {kCancelar, 1, Answer::Supervisor, true, 3, false},
      {kCancelar, 1, Answer::SemPermissao, true, 0, true},
      {kCancelar, 1, Answer::Cancela, true, 0, false},
      {kExcluir, 3, Answer::Cancela, false, 3, false},
      {kExcluir, 1, Answer::Supervisor, true, 3, false},
      {kExcluir, 1, Answer::SemPermissao, true, 0, true},
      {kExcluir, 1, Answer::Cancela, true, 0, false},
      {kDesconto, 3, Answer::Cancela, true, 0, true},  // always a supervisor, even for one with the permission
      {kDesconto, 3, Answer::Supervisor, true, 3, false},
      {kDesconto, 1, Answer::Supervisor, true, 3, false},
      {kDesconto, 1, Answer::SemPermissao, true, 0, true},
      {kDesconto, 1, Answer::Cancela, true, 0, true},
      {kGaveta, 3, Answer::Cancela, true, 0, true},
      {kGaveta, 1, Answer::Supervisor, true, 3, false},
      {kGaveta, 1, Answer::SemPermissao, true, 0, true},
      {kGaveta, 1, Answer::Cancela, true, 0, true},
      {kSangria, 3, Answer::Cancela, true, 0, false},  // a cancelled withdrawal fails silently
      {kSangria, 1, Answer::Supervisor, true, 3, false},
      {kSangria, 1, Answer::SemPermissao, true, 0, true},
      {kSangria, 1, Answer::Cancela, true, 0, false},
  };
  for (const Case& c : cases) {
    const CheckUnderTest& check = kChecks[c.check];
    SCOPED_TRACE(std::string(check.name) + " operador " + std::to_string(c.operadorVenId) + " resposta " +
                 std::to_string(static_cast<int>(c.answer)));
    // Assigned in place, since permissoes was built with this object.
    operador = c.operadorVenId == 3 ? CurrentOperator{3, "SUPERVISOR"} : CurrentOperator{1, "CAIXA1"};
    dialog.titles.clear();
    dialog.logins.clear();
    if (c.answer == Answer::Supervisor) dialog.logins.push_back({"SUPERVISOR", "9999"});
    if (c.answer == Answer::SemPermissao) dialog.logins.push_back({"CAIXA2", "5678"});
    prompter.warnings.clear();
    // Earlier rows of the table have already left audit rows and withdrawals behind, so only the
    // difference made by this check can be tested.
    const std::size_t logsBefore = Logs().RowCount();
    const std::int64_t withdrawalsBefore = Withdrawals();

    const Liberacao liberacao = check.run(permissoes);

    EXPECT_EQ(liberacao.liberado, c.autorizador != 0);
    EXPECT_EQ(liberacao.autorizador.ven_id, c.autorizador);
    if (c.autorizador != 0) {
      EXPECT_EQ(liberacao.autorizador.login, "SUPERVISOR");
    }
    EXPECT_EQ(dialog.titles, c.dialog ? std::vector<std::string>{check.titulo} : std::vector<std::string>{});
    EXPECT_EQ(prompter.warnings, c.recusa ? std::vector<std::string>{check.recusa} : std::vector<std::string>{});
    const db::ResultSet logs = Logs();
    // A refusal leaves no audit row, even for the checks that have a log text.
    const bool audited = check.descricaoLog && c.autorizador != 0;
    // Stops the test on a wrong count, because the reads below use logsBefore as the index of the
    // new row.
    ASSERT_EQ(logs.RowCount(), logsBefore + (audited ? 1 : 0));
    if (audited) {
      // The row names two people: VEN_ID is who was at the till, LOG_CHAVE_REGISTRO who
      // authorized. With CAIXA1 asking and SUPERVISOR answering they are 1 and "3".
      EXPECT_EQ(logs(logsBefore, "VEN_ID").AsInteger(), c.operadorVenId);  // the logged operator
      EXPECT_EQ(logs(logsBefore, "LOG_DESCRICAO").AsString(), check.descricaoLog);
      EXPECT_EQ(logs(logsBefore, "LOG_CHAVE_REGISTRO").AsString(), "3");  // the supervisor
      EXPECT_EQ(logs(logsBefore, "LOG_TELA_REGISTRO").AsString(), check.telaLog);
      EXPECT_EQ(logs(logsBefore, "LOG_DTA_REGISTRO").AsDateTime(), kNow);
    }
    EXPECT_EQ(Withdrawals(), withdrawalsBefore + (c.check == kSangria && c.autorizador != 0 ? 1 : 0));
  }
  EXPECT_TRUE(prompter.errors.empty());
}

// Both halves run with per_op_finalizar at 'T', so the level alone decides: 'PROPRIO' is refused
// and 'GERAL' is granted. It also shows that the authorizer can be someone other than SUPERVISOR.
TEST_F(OperationPermissionsTest, ADiscountNeedsTheGeneralEditingLevel) {
  connection.Execute(
      "UPDATE permissao_operacao SET per_op_finalizar = 'T', per_op_editar_nivel = 'PROPRIO' "
      "WHERE ven_id = 2 AND tel_modulo = 'Caixa'");
  dialog.logins = {{"CAIXA2", "5678"}};
  EXPECT_FALSE(permissoes.liberar_desconto().liberado);
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Seu Usuário não Possui Permissão para Liberar o Desconto!"});

  connection.Execute(
      "UPDATE permissao_operacao SET per_op_editar_nivel = 'GERAL' WHERE ven_id = 2 AND tel_modulo = 'Caixa'");
  dialog.logins = {{"CAIXA2", "5678"}};
  const Liberacao liberacao = permissoes.liberar_desconto();
  EXPECT_TRUE(liberacao.liberado);
  EXPECT_EQ(liberacao.autorizador.ven_id, 2);
  EXPECT_EQ(liberacao.autorizador.login, "CAIXA2");
  EXPECT_EQ(Logs()(0, "LOG_CHAVE_REGISTRO").AsString(), "2");
}

TEST_F(OperationPermissionsTest, AWrongPasswordKeepsTheDialogOpenUntilTheSupervisorGetsItRight) {
  dialog.logins = {{"SUPERVISOR", "0000"}, {"SUPERVISOR", "9999"}};
  const Liberacao liberacao = permissoes.liberar_excluir_item();
  EXPECT_TRUE(liberacao.liberado);
  EXPECT_EQ(liberacao.autorizador.ven_id, 3);
  // One title for two logins: the second attempt happens in the same dialog, not in a new one.
  EXPECT_EQ(dialog.titles.size(), 1u);
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Senha Incorreta!"});
}

TEST_F(OperationPermissionsTest, FailuresRefuseAndAreReportedByEachCheckItsOwnWay) {
  struct Case {
    CheckIndex check;
    const char* shown;  // the start of the error dialog's text; nullptr: thrown to the caller
  };
  const Case cases[] = {
      {kCancelar, nullptr},
      {kExcluir, nullptr},
      {kDesconto, "Falha ao Liberar Descontos"},  // the error routine: dialog and VornLogError.log
      {kGaveta, "Falha ao Verificar Permissão da Abertura do Caixa - falha no diálogo"},
      {kSangria, "Falha ao Verificar Permissão da Sangria - falha no diálogo"},
  };
  // Stays on for the whole loop, so each check meets the same exception from the dialog.
  dialog.failure = true;
  for (const Case& c : cases) {
    const CheckUnderTest& check = kChecks[c.check];
    SCOPED_TRACE(check.name);
    prompter.errors.clear();
    // These checks let the exception through and show nothing themselves, so reporting it is left
    // to the caller.
    if (!c.shown) {
      EXPECT_THROW(check.run(permissoes), std::runtime_error);
      EXPECT_TRUE(prompter.errors.empty());
      continue;
    }
    EXPECT_FALSE(check.run(permissoes).liberado);
    ASSERT_EQ(prompter.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // text is free.
    EXPECT_EQ(prompter.errors[0].rfind(c.shown, 0), 0u) << prompter.errors[0];
  }
  const std::string log = util::ReadTextFile(shop.File("VornLogError.log"));
  EXPECT_NE(log.find("Erro Usuario [Falha ao Liberar Descontos] - Erro Sistema [falha no diálogo]"), std::string::npos);
  // A failure must leave no trace in the database: no audit row, and no withdrawal from the
  // callback.
  EXPECT_TRUE(Logs().Empty());
  EXPECT_EQ(Withdrawals(), 0);
  EXPECT_TRUE(prompter.warnings.empty());
}

}  // namespace
