// The checkout as the wiring unit builds it: every dialog that a part of the sale opens
// (the quick search, the payments screen, the DANFCe preview, the sales list, the product
// register) opens over the sale screen, offscreen, on a real shop database; the company
// configuration takes the sale panels' place until it closes; the labels show data as plain
// text on one line.
#include "app/checkout.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/core/tests/open_register.h"
#include "app/core/tests/recording_prompter.h"
#include "nfe/danfce/danfce_fortes.h"
#include "testsupport/firebird_db.h"
#include "testsupport/temp_dir.h"

namespace {

class CheckoutTest : public ::testing::Test {
 protected:
  CheckoutTest() {
    checkout.Conexoes().uniConexao.Open(database.Params());
    form.Operador() = {1, "CAIXA1"};
    OpenRegister(checkout.Conexoes().uniConexao, 1);
    form.iniciar_venda();
    form.show();
    QApplication::setActiveWindow(&form);
    // Every dialog is noted with the window it opened over, then closed with Esc.
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
        dialogParents.push_back(dialog->parentWidget());
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    closer.start(20);
  }

  static void Type(QLineEdit* field, const char* text) {
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  TFrm_Principal form{checkout.Principal()};
  QTimer closer;
  std::vector<QWidget*> dialogParents;
};

TEST_F(CheckoutTest, TheDialogsOfTheSaleOpenOverTheSaleScreen) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"the payments screen of F2",
       [this] {
         Type(form.edtCod_Produto, "7891007000017");
         QTest::keyClick(&form, Qt::Key_F2);
       }},
      {"the quick search of a description", [this] { Type(form.edtProduto, "ARROZ"); }},
      {"the DANFCe preview",
       [this] {
         QPrinter printer;
         checkout.DANFCe().OnPreview(printer, [](QPrinter&) {});
       }},
      {"the sales list of Ctrl+L", [this] { QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier); }},
      {"the product register of Ctrl+Alt+P",
       [this] { QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier); }},
      {"the closing report's preview of the count form",
       [this] {
         checkout.Conexoes().uniConexao.Execute("UPDATE configuracao_2 SET cfg2_modelo_fech_caixa = 'MODELO 7'");
         checkout.Caixa().imprimir_FechamentoCaixa(false, util::Today());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QApplication::setActiveWindow(&form);
    dialogParents.clear();
    c.open();
    EXPECT_EQ(dialogParents, std::vector<QWidget*>{&form});
  }
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(CheckoutTest, TheConfigurationTakesThePlaceOfTheSalePanelsUntilItCloses) {
  QImage(16, 16, QImage::Format_RGB32).save(QString::fromStdString(shop.File("logo.bmp")));
  EXPECT_TRUE(form.imgLogo->isHidden());
  form.btnConfiguracao->click();
  TFrm_Configuracao_Empresa* configuracao = form.Configuracao();
  ASSERT_NE(configuracao, nullptr);
  EXPECT_EQ(configuracao->parentWidget(), form.pnlCentral);
  EXPECT_TRUE(configuracao->isVisible());
  EXPECT_FALSE(form.pnlItemGrid->isVisible());
  EXPECT_FALSE(form.pnlLeft->isVisible());
  EXPECT_TRUE(configuracao->pgcConfiguracao->isEnabled());  // opened editing
  EXPECT_EQ(configuracao->edtLogin->text(), "CAIXA1");      // the logged operator

  configuracao->edtLogin->setText("ANA");
  // F2 is the form's save here, not the end of the sale.
  QTest::keyClick(configuracao->edtLogin, Qt::Key_F2);
  EXPECT_EQ(prompter.infos, std::vector<std::string>{"Cadastro Atualizado com Sucesso"});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form.Configuracao(), nullptr);
  EXPECT_TRUE(form.pnlItemGrid->isVisible());
  EXPECT_TRUE(form.pnlLeft->isVisible());
  EXPECT_EQ(form.lblUsuario->text(), "OPERADOR: ANA");
  EXPECT_EQ(form.Operador().ven_id, 1);
  EXPECT_FALSE(form.imgLogo->isHidden());  // read again from the form's logo file
  for (QAction* action : form.actions())
    EXPECT_EQ(action->isEnabled(), action->text() != "Impressao Caixa") << action->text().toStdString();
  EXPECT_TRUE(prompter.errors.empty());
}

// After F4 every field is disabled and the focus has left them: F3 and Esc still reach the
// form, as keys typed at the sale screen.
TEST_F(CheckoutTest, TheConfigurationsKeysWorkAfterF4DisabledItsFields) {
  const auto press = [](Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), key);
  };
  form.btnConfiguracao->click();
  TFrm_Configuracao_Empresa* configuracao = form.Configuracao();
  ASSERT_NE(configuracao, nullptr);
  press(Qt::Key_F4);
  ASSERT_FALSE(configuracao->pgcConfiguracao->isEnabled());
  press(Qt::Key_F3);
  EXPECT_TRUE(configuracao->pgcConfiguracao->isEnabled()) << "F3 edits again";
  press(Qt::Key_F4);
  press(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form.Configuracao(), nullptr) << "Esc closed it";
  EXPECT_TRUE(form.pnlItemGrid->isVisible());
  EXPECT_TRUE(prompter.infos.empty()) << "read-only: closed without saving";
  EXPECT_TRUE(prompter.errors.empty());
}

// The sale screen's labels, its description field and its grid of items show the shop's data and
// what comes from outside as plain text on one line: a description's <b> or <font> is written as
// it is; a line break, a tab, a control or a direction character starts no line, drives nothing
// and turns nothing around.
TEST_F(CheckoutTest, TheSaleScreensLabelsShowDataAsOneLineOfPlainText) {
  const std::string data = "<b><font color=\"red\">ARROZ</font></b>\u2028TIPO\t1 \u202Eabc\u202C\u0085\x1B[31m";
  const QString shown = "<b><font color=\"red\">ARROZ</font></b> TIPO 1 abc  [31m";
  const auto addProduct = [this, &data](int proId, int price) {
    checkout.Conexoes().uniConexao.Execute(
        "INSERT INTO PRODUTO (PRO_ID, NCM_ID, EMB_ID, PRO_COD_INTERNO, PRO_DESCRICAO, PRO_VLR_VENDA) "
        "VALUES (?, 1, 1, ?, ?, ?)",
        {proId, std::to_string(proId), data, price});
  };
  addProduct(9001, 0);  // without a price: it stays in the entry fields, its description in the panel
  addProduct(9002, 5);  // sold at once, into the grid
  SaleScreen& venda = form.Venda();
  venda.nomeCliente = data;
  venda.pnlClienteVisivel = true;
  venda.lblmsgUsuario = data;
  venda.pnlMsgUsuarioVisivel = true;
  venda.lblDocumento = data;
  Type(form.edtCod_Produto, "9002");
  Type(form.edtCod_Produto, "9001");
  // The operator's login is shown again as the configuration closes.
  form.Operador() = {1, data};
  form.btnConfiguracao->click();
  ASSERT_NE(form.Configuracao(), nullptr);
  for (const Qt::Key key : {Qt::Key_F4, Qt::Key_Escape}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : QApplication::activeWindow(), key);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(form.Configuracao(), nullptr);

  const struct {
    QLabel* label;
    QString text;
  } shownLabels[] = {{form.lblProduto, shown},
                     {form.lblCliente, shown},
                     {form.lblmsgUsuario, shown},
                     {form.lblDocumento, shown},
                     {form.lblUsuario, "OPERADOR: " + shown}};
  for (const auto& [label, text] : shownLabels) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text().toStdString(), text.toStdString());
  }
  for (const QLabel* label : {form.lblIDVenda, form.lblCod_Cliente, form.lblNFCe})
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  EXPECT_EQ(form.edtProduto->text().toStdString(), shown.toStdString());
  const QAbstractItemModel& grid = *form.dbgItem->model();
  ASSERT_EQ(grid.rowCount(), 1);
  EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), "PRODUTO");
  EXPECT_EQ(grid.data(grid.index(0, 1)).toString().toStdString(), shown.toStdString());
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
