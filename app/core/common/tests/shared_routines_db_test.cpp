// The shared routines that touch the database: the audit row and executar_comandoSQL.
#include <gtest/gtest.h>

#include "app/core/common/audit_log.h"
#include "app/core/common/dm_pdv.h"
#include "app/core/common/error_log.h"
#include "app/core/tests/recording_prompter.h"
#include "app/db/db_error.h"
#include "testsupport/firebird_db.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

// Every test starts with its own database and log folder. Members are built in declaration order,
// so errorLog can take its folder from shop and its dialogs from prompter; moving it above them
// would break that. SetUp then opens the connection on the finished database.
class SharedRoutinesDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The frozen time lets the tests compare time stamps as literals: 02/01/2026 03:04:05 is
    // expected both in the audit row and in the error log line.
    util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2026, 1, 2, 3, 4, 5)));
    connection.Open(shop.Params());
  }
  // The clock is not a member of the fixture, so it has to be put back here or the fixed time
  // would outlast the test.
  void TearDown() override { util::SetClock(nullptr); }

  testsupport::FirebirdDb shop;
  db::Connection connection;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Folder(), prompter};
  CurrentOperator operador{42, "CAIXA1"};
};

TEST_F(SharedRoutinesDbTest, AuditRowNamesTheCurrentOperatorAndCutsLongTexts) {
  // The prefix has 17 characters and each "ção " adds 4, so the loop stops at 253. In UTF-8 that
  // is 371 bytes, which tells a cut at 200 characters from one at 200 bytes.
  std::string longReason = "Abertura Caixa - ";
  while (util::Utf8Length(longReason) < 250) longReason += "ção ";
  EXPECT_TRUE(gravar_log(connection, operador, prompter, longReason, "7", "Movimento Caixa"));
  EXPECT_TRUE(gravar_log(connection, operador, prompter, "Desconto Liberado ", "3", std::string(40, 'T')));

  const db::ResultSet rows = connection.Execute(
      "SELECT LOG_ID, VEN_ID, LOG_DESCRICAO, LOG_CHAVE_REGISTRO, LOG_TELA_REGISTRO, LOG_DTA_REGISTRO "
      "FROM LOGS ORDER BY LOG_ID");
  ASSERT_EQ(rows.RowCount(), 2u);
  EXPECT_FALSE(rows(0, "LOG_ID").IsNull());
  EXPECT_EQ(rows(0, "VEN_ID").AsInteger(), 42);
  EXPECT_EQ(rows(0, "LOG_DESCRICAO").AsString(), util::Utf8Left(longReason, 200));
  EXPECT_EQ(rows(0, "LOG_CHAVE_REGISTRO").AsString(), "7");
  EXPECT_EQ(rows(0, "LOG_TELA_REGISTRO").AsString(), "Movimento Caixa");
  EXPECT_EQ(rows(0, "LOG_DTA_REGISTRO").AsDateTime().Format("dd/mm/yyyy hh:nn:ss"), "02/01/2026 03:04:05");
  EXPECT_EQ(rows(1, "LOG_TELA_REGISTRO").AsString(), std::string(30, 'T'));
  // Cutting a text is no failure: both rows are stored and no dialog appears.
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(SharedRoutinesDbTest, AuditFailureIsShownAndReported) {
  // Without the table the insert must fail; gravar_log then answers false and shows one dialog
  // instead of letting the exception out.
  connection.Execute("DROP TABLE LOGS");
  EXPECT_FALSE(gravar_log(connection, operador, prompter, "Desconto Liberado ", "3", "PDV"));
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_TRUE(util::StartsText("Falha ao Gerar o Log - ", prompter.errors[0])) << prompter.errors[0];
}

TEST_F(SharedRoutinesDbTest, AuditRowInsideAFailedOperationIsRolledBackWithIt) {
  auto removeItemWithAudit = [&] {
    db::Transaction transaction(connection);
    // The audit row is written in the caller's own transaction. The DELETE on an unknown table
    // throws before Commit, so leaving the scope has to undo the row as well, and the count below
    // is 0.
    InserirLog(transaction, operador, "Item Excluído", "9", "PDV");
    transaction.Execute("DELETE FROM TABELA_QUE_NAO_EXISTE");
    transaction.Commit();
  };
  EXPECT_THROW(removeItemWithAudit(), db::DbError);
  EXPECT_EQ(connection.Execute("SELECT COUNT(*) AS N FROM LOGS")(0, "N").AsInteger(), 0);
}

TEST_F(SharedRoutinesDbTest, ExecutarComandoSqlRunsOpensAndReportsFailures) {
  TdmPDV dm(connection, errorLog);
  // Mode "E" runs a statement and leaves qAux empty, while "O" keeps the rows there. The quotes in
  // the value need no escaping because it travels as a parameter.
  EXPECT_TRUE(dm.executar_comandoSQL("INSERT INTO NATUREZA (NAT_ID, NAT_DESCRICAO) VALUES (?, ?)", "E",
                                     {1, "VENDA 'ESPECIAL'"}));
  EXPECT_TRUE(dm.qAux().Empty());
  EXPECT_TRUE(dm.executar_comandoSQL("SELECT NAT_DESCRICAO FROM NATUREZA WHERE NAT_ID = ?", "O", {1}));
  ASSERT_EQ(dm.qAux().RowCount(), 1u);
  EXPECT_EQ(dm.qAux()(0, "NAT_DESCRICAO").AsString(), "VENDA 'ESPECIAL'");

  // The unknown column makes the query fail. The row read just before must not stay in qAux, where
  // a caller could take it for the new result.
  EXPECT_FALSE(dm.executar_comandoSQL("SELECT NADA FROM NATUREZA", "O"));
  EXPECT_TRUE(dm.qAux().Empty());
  const std::string log = util::ReadFileBytes(errorLog.FileName());
  EXPECT_TRUE(
      util::StartsText("[02/01/2026 03:04:05] - TELA [PDV] - Erro Usuario [Falha Executar SQL] - Erro Sistema [", log))
      << log;
  // The first line break found is also the last two bytes, so the log holds exactly one line,
  // however the database words its message.
  EXPECT_EQ(log.find("\r\n"), log.size() - 2);
  EXPECT_EQ(prompter.errors.size(), 1u);
}

}  // namespace
