/*
 * Drives the sale form built from a checkout over a temporary shop folder, covering column widths,
 * closing, the stock lookup and the login sequence. A test steers the outcome by writing an INI
 * file into that folder, by setting widget or sale state directly, or by choosing the prompter's
 * answer. Results are read back from the form and from the questions, warnings and errors the
 * prompter recorded. Only the demo operator's login sets up a database.
 */
#include "app/ui/sale/frm_principal.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include "app/checkout.h"
#include "app/core/tests/recording_prompter.h"
#include "app/tests/demo_login.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

class FrmPrincipalTest : public ::testing::Test {
 protected:
  std::vector<int> Widths(const TFrm_Principal& form) const {
    std::vector<int> widths;
    for (int i = 0; i < 5; ++i) widths.push_back(form.dbgItem->columnWidth(i));
    return widths;
  }

  // Declaration order matters: the error log takes the folder's path and the prompter, and the
  // checkout takes all three, so each must exist before its user and outlive it.
  testsupport::TempDir shopFolder;
  RecordingPrompter prompter;
  ErrorLog errorLog{shopFolder.Path(), prompter};
  app::Checkout checkout{shopFolder.Path(), errorLog, prompter};
};

TEST_F(FrmPrincipalTest, GridWidthsComeFromConfigGrid) {
  {
    TFrm_Principal form(checkout.Principal());
    EXPECT_EQ(Widths(form), (std::vector<int>{60, 300, 60, 85, 95}));
  }
  // Key 2 reaches the second column (index 1), moving it from 300 to 410, while the columns
  // without a key keep their defaults. The first form is gone by now, so the new width comes from
  // building another.
  util::WriteFileAtomic(shopFolder.File("CONFIGRID.INI"), "[GRID]\n2=410\n");
  TFrm_Principal form(checkout.Principal());
  EXPECT_EQ(Widths(form), (std::vector<int>{60, 410, 60, 85, 95}));
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmPrincipalTest, ClosingIsRefusedSilentlyWhileTheSaleHasItems) {
  TFrm_Principal form(checkout.Principal());
  form.show();
  QApplication::setActiveWindow(&form);
  db::ResultSet items({"PRO_COD_INTERNO", "PRO_DESCRICAO", "ICU_QTD_PRODUTO", "ICU_VLR_PRODUTO", "TOTAL_PRODUTO",
                       "ICU_PER_DESCONTO", "ICU_VLR_DESCONTO"});
  items.AddRow({"1", "ARROZ", 1.0, 5.0, 5.0, 0.0, 0.0});
  // Assigning the result set directly gives the sale one item without a product lookup, which
  // would need a database.
  form.Venda().itens = items;
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(FrmPrincipalTest, AnEmptySaleAsksBeforeClosing) {
  TFrm_Principal form(checkout.Principal());
  form.show();
  QApplication::setActiveWindow(&form);
  prompter.answer = false;
  EXPECT_FALSE(form.close());
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Fechar Tela do PDV?"});
  prompter.answer = true;
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(prompter.questions.size(), 2u);
}

TEST_F(FrmPrincipalTest, TheHiddenStockBoxDecidesWhetherTheStockServerIsAsked) {
  TFrm_Principal form(checkout.Principal());
  // Zero comes back both when the lookup is skipped and when it fails, so the prompter's error
  // count is what tells the two cases apart.
  EXPECT_EQ(form.Consultar_EstoqueServer("1"), util::Currency());
  EXPECT_TRUE(prompter.errors.empty());  // not ticked: the server is never asked
  form.cbxConsultaEstoque->setChecked(true);
  EXPECT_EQ(form.Consultar_EstoqueServer("1"), util::Currency());
  ASSERT_EQ(prompter.errors.size(), 1u);  // ticked, without a server address: the failure is reported
  // A result of 0 from rfind with start position 0 means the message begins with this text;
  // whatever detail follows is left open.
  EXPECT_EQ(prompter.errors[0].rfind("Falha Consultar Estoque Server", 0), 0u);
  form.cbxConsultaEstoque->setChecked(false);
  form.Consultar_EstoqueServer("1");
  EXPECT_EQ(prompter.errors.size(), 1u);
}

TEST_F(FrmPrincipalTest, DemoOperatorLogsInAndTheSaleScreenNamesThem) {
  testsupport::FirebirdDb demo({testsupport::FirebirdDb::DemoScript()});
  util::WriteFileAtomic(shopFolder.File("ALIAS.INI"), "[BD1]\nAliasName1=Demo\nServerName1=" + demo.Path() + "\n");
  TFrm_Principal form(checkout.Principal());
  TFrm_Login login(shopFolder.Path(), checkout.Conexoes(), prompter, errorLog, &form);
  form.show();
  ASSERT_TRUE(StartAsCaixa1(form, login));
  EXPECT_EQ(form.lblUsuario->text(), "OPERADOR: CAIXA1");
  EXPECT_EQ(form.Operador().ven_id, 1);
  EXPECT_FALSE(form.lblIDVenda->text().isEmpty());  // the first sale is open
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmPrincipalTest, CancellingTheLoginEndsTheShowSequence) {
  TFrm_Principal form(checkout.Principal());
  TFrm_Login login(shopFolder.Path(), checkout.Conexoes(), prompter, errorLog, &form);
  // Queued before FormShow because that call blocks in the login dialog; the click is delivered
  // once the dialog's event loop runs.
  QTimer::singleShot(0, &login, [&login] { login.btnCancelar->click(); });
  EXPECT_FALSE(form.FormShow(login));
  EXPECT_EQ(form.lblUsuario->text(), "");
}

}  // namespace
