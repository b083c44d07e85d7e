// The sale screen's drawer, scale, logo, shortcut panel and support buttons, offscreen, over
// a whole checkout on the demo shop: the start sequence sets the drawer up and loads the
// logo, Ctrl+G opens the drawer on its port (LPT3, here a file), F11 reads a simulated
// scale on a pseudo-terminal (COM7) and the screen keeps taking events while it waits, F1
// shows the panel, the update button ends the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkout.h"
#include "app/core/tests/open_register.h"
#include "app/core/tests/recording_prompter.h"
#include "app/tests/demo_login.h"
#include "app/tests/supervisor_release.h"
#include "app/tests/till_screen.h"
#include "app/ui/common/qt_timing.h"
#include "app/ui/sale/frm_liberar.h"
#include "app/ui/sale/frm_principal.h"
#include "app/ui/tests/pdf_text.h"
#include "app/ui/tests/when_modal.h"
#include "devices/ports/port_map.h"
#include "devices/scale/tests/line_scale.h"
#include "testsupport/firebird_db.h"
#include "testsupport/pty_pair.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using Strings = std::vector<std::string>;

class FrmPrincipalDevicesTest : public ::testing::Test {
 protected:
  FrmPrincipalDevicesTest() {
    util::WriteFileAtomic(shop.File("ALIAS.INI"), "[BD1]\nAliasName1=Demo\nServerName1=" + database.Path() + "\n");
    util::WriteFileAtomic(impressora, "");
    devices::SetPortMap({{"LPT3", impressora}});
  }
  ~FrmPrincipalDevicesTest() override { devices::SetPortMap({}); }

  db::Connection& Connection() { return checkout.Conexoes().uniConexao; }
  // The start sequence with CAIXA1 logging in.
  void Start() {
    TFrm_Login login(shop.Path(), checkout.Conexoes(), prompter, errorLog, &form);
    form.show();
    ASSERT_TRUE(StartAsCaixa1(form, login));
    QApplication::setActiveWindow(&form);
  }
  // Ctrl+G with `motivo` typed and SUPERVISOR releasing it once the release dialog shows.
  void CtrlG(const std::string& motivo) {
    prompter.inputs = {motivo};
    guitest::WhenModal<TFrm_Liberar>(AnswerAsSupervisor);
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_G, Qt::ControlModifier);
  }
  // An open sale of CAIXA1 on the screen shown, and DadosBalanca.ini naming a Toledo scale on
  // COM7, which is `pty`.
  void SaleWithScaleOn(const testsupport::PtyPair& pty) {
    Connection().Open(database.Params());
    OpenRegister(Connection(), 1);
    form.Operador() = {1, "CAIXA1"};
    form.iniciar_venda();
    form.show();
    QApplication::setActiveWindow(&form);
    devices::SetPortMap({{"COM7", pty.SlavePath()}});
    util::WriteFileAtomic(shop.File("DadosBalanca.ini"),
                          "[DadosBalanca]\nBalanca=2\nDataBits=8\nBaud=9600\nPorta=COM7\n");
  }
  QPushButton* PanelButton(const QString& text) {
    for (QPushButton* button : form.pnlAtalhos->findChildren<QPushButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }
  QAction* Action(const QString& text) {
    for (QAction* action : form.actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  testsupport::FirebirdDb database{{testsupport::FirebirdDb::DemoScript()}};
  testsupport::TempDir shop;
  const std::string impressora = shop.File("impressora");
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  app::Checkout checkout{shop.Path(), errorLog, prompter};
  TFrm_Principal form{checkout.Principal()};
};

TEST_F(FrmPrincipalDevicesTest, TheStartSetsTheDrawerUpAndCtrlGOpensItOnItsPort) {
  db::Connection demo;
  demo.Open(database.Params());
  demo.Execute("UPDATE configuracao_2 SET nfce_porta_impressora = 'LPT3', nfce_modelo_impressora = ?",
               {"#27,#112,#0,#25,#250"});
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(shop.File("logo.bmp"))));
  Start();
  EXPECT_FALSE(form.imgLogo->pixmap().isNull()) << "logo.bmp of the shop folder";
  EXPECT_FALSE(form.btnTEF_ADM->isVisible());

  CtrlG("troco");
  EXPECT_EQ(util::ReadFileBytes(impressora), std::string("\x1b\x70\x00\x19\xfa", 5));
  const db::ResultSet logs = Connection().Execute("SELECT ven_id, log_descricao, log_chave_registro FROM logs");
  ASSERT_EQ(logs.RowCount(), 1u);
  EXPECT_EQ(logs(0, "VEN_ID").AsInteger(), 1);
  EXPECT_EQ(logs(0, "LOG_DESCRICAO").AsString(), "Abertura Caixa - TROCO");
  EXPECT_EQ(logs(0, "LOG_CHAVE_REGISTRO").AsString(), "3");

  // A drawer the printer's driver kicks: one blank 85 x 10 mm page.
  Connection().Execute("UPDATE configuracao_2 SET nfce_abrir_gaveta = 'T'");
  checkout.GavetaImpressao().SetPdfOutput(shop.File("gaveta.pdf"));
  CtrlG("sangria");
  EXPECT_EQ(pdftest::InfoField(shop.File("gaveta.pdf"), "Pages"), "1");
  EXPECT_EQ(pdftest::InfoField(shop.File("gaveta.pdf"), "Page size"), "241 x 28 pts");  // 85 x 10 mm
  EXPECT_EQ(util::ReadFileBytes(impressora).size(), 5u) << "and nothing on the port";
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmPrincipalDevicesTest, F11ReadsTheScaleIntoTheQuantityOfTheProductBeingEntered) {
  testsupport::PtyPair pty;
  SaleWithScaleOn(pty);
  devices::testing::LineScale scale(pty);
  scale.Watch(checkout.Balanca());
  scale.Answer("\x05", {"\x02"
                        "000750"
                        "\x03"});

  form.edtProduto->setFocus();
  QTest::keyClicks(form.edtProduto, "EXTRAFORTE SOLAR 250G");
  QTest::keyClick(form.edtProduto, Qt::Key_Return);
  ASSERT_EQ(form.edtCod_Produto->text(), "54");
  QTest::keyClick(&form, Qt::Key_F11);

  ASSERT_EQ(form.ItemModel().rowCount(), 1);
  EXPECT_EQ(form.ItemModel().index(0, 2).data().toString(), "0,750");
  EXPECT_EQ(form.edtQtd_Produto->text(), "0,00") << "two decimals after the weighed item";
  EXPECT_EQ(form.edtTotal->text(), "R$ 25,13");
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmPrincipalDevicesTest, F11LooksATypedCodeUpAndTheScreenTakesEventsWhileTheScaleIsSlow) {
  // The checkout's own timing: its waits let window events run.
  struct CheckoutTiming {
    std::shared_ptr<util::wait::Timing> previous = util::wait::Install(std::make_shared<app::QtTiming>());
    ~CheckoutTiming() { util::wait::Install(previous); }
  } timing;
  testsupport::PtyPair pty;
  SaleWithScaleOn(pty);
  // A slow scale played from the window's event loop: it answers half a second after the
  // request, long after the driver's pause, so only a reading that keeps the window taking
  // events gets the answer.
  std::string answer;
  int itemsWhenAnswered = -1;
  std::optional<std::chrono::steady_clock::time_point> asked;
  QTimer scale;
  QObject::connect(&scale, &QTimer::timeout, [&] {
    if (!asked && pty.ReadAvailable(0).find('\x05') != std::string::npos) asked = std::chrono::steady_clock::now();
    if (!asked || std::chrono::steady_clock::now() - *asked < std::chrono::milliseconds(500)) return;
    asked.reset();
    itemsWhenAnswered = form.ItemModel().rowCount();
    pty.Write(answer);
  });
  scale.start(20);

  // Product 54 typed in the code field, then F11, the scale answering `weight` in its frame.
  const auto weigh = [&](const std::string& weight) {
    QTest::keyClicks(form.edtCod_Produto, "54");
    answer = "\x02" + weight + "\x03";
    QTest::keyClick(&form, Qt::Key_F11);
  };
  form.edtCod_Produto->setFocus();
  weigh("000750");
  EXPECT_EQ(itemsWhenAnswered, 0) << "the scale answered while F11 waited";
  ASSERT_EQ(form.ItemModel().rowCount(), 1) << "the typed code was looked up and weighed";
  EXPECT_EQ(form.ItemModel().index(0, 2).data().toString(), "0,750");
  EXPECT_FALSE(form.pnlMsgUsuario->isVisible());

  weigh("+III,III");
  EXPECT_EQ(form.ItemModel().rowCount(), 1);
  EXPECT_TRUE(form.pnlMsgUsuario->isVisible());
  EXPECT_EQ(form.lblmsgUsuario->text().toStdString(),
            "Peso instável. Aguarde a balança estabilizar e tecle F11 novamente.");
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(FrmPrincipalDevicesTest, F1ShowsAndHidesTheShortcutPanelWhoseButtonsRunTheKeys) {
  form.show();
  QApplication::setActiveWindow(&form);
  EXPECT_FALSE(form.pnlAtalhos->isVisible()) << "hidden at start";
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_TRUE(form.pnlAtalhos->isVisible());
  EXPECT_TRUE(form.pnlHelp->isVisible());
  EXPECT_EQ(form.pnlAtalhos->height(), 70);

  Strings keys;
  for (QPushButton* button : form.pnlAtalhos->findChildren<QPushButton*>())
    keys.push_back(button->text().toStdString());
  EXPECT_EQ(keys,
            (Strings{"F2", "F4", "F5", "F6", "F7", "F8", "F9", "F11", "F12", "CTRL + L", "CTRL + ALT + P", "F10"}));
  QSignalSpy balanca(Action("Balança"), &QAction::triggered);
  QTest::mouseClick(PanelButton("F11"), Qt::LeftButton);
  EXPECT_EQ(balanca.count(), 1) << "the button runs the key's command";
  EXPECT_EQ(PanelButton("CTRL + ALT + P")->isEnabled(), Action("Cadastro Produto")->isEnabled());

  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_FALSE(form.pnlAtalhos->isVisible());
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.warnings.empty());
}

// Where `widget` lies on the screen.
QRect OnScreen(const QWidget* widget) { return {widget->mapToGlobal(QPoint(0, 0)), widget->size()}; }

// On a till's screen (1366 x 768) the panel fits within the screen: the entry fields, the
// total and the top bar's buttons stay on it, and hiding the panel gives the layout back.
TEST_F(FrmPrincipalDevicesTest, F1sPanelFitsTheScreenAndHidingItGivesTheLayoutBack) {
  // As the program shows it.
  guitest::ShowMaximisedOnTheTillsScreen(form);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QApplication::processEvents();
  const auto layout = [this] {
    std::map<std::string, QRect> placed;
    const QWidget* const watched[] = {form.edtCod_Produto, form.edtQtd_Produto, form.edtVlr_Produto, form.edtTotal,
                                      form.btnAtualizar};
    for (const QWidget* widget : watched) placed[widget->objectName().toStdString()] = OnScreen(widget);
    return placed;
  };
  const std::map<std::string, QRect> before = layout();

  QTest::keyClick(&form, Qt::Key_F1);
  QApplication::processEvents();
  ASSERT_TRUE(form.pnlAtalhos->isVisible());
  EXPECT_EQ(form.geometry(), screen);
  for (const auto& [name, place] : layout()) EXPECT_TRUE(screen.contains(place)) << name;
  for (const QLabel* label : form.pnlAtalhos->findChildren<QLabel*>()) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_TRUE(screen.contains(OnScreen(label)));
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the whole label";
  }
  EXPECT_LE(form.pnlAtalhos->minimumSizeHint().width(), 1024) << "on a narrower screen the labels give way";

  QTest::keyClick(&form, Qt::Key_F1);
  QApplication::processEvents();
  EXPECT_FALSE(form.pnlAtalhos->isVisible());
  EXPECT_EQ(form.geometry(), screen);
  EXPECT_EQ(layout(), before);
}

TEST_F(FrmPrincipalDevicesTest, TheUpdateButtonStartsTheUpdaterAndClosesTheScreenByItsRules) {
  util::WriteFileAtomic(shop.File("Suporte.ini"),
                        "[Suporte]\nAnyDesk=anydesk-que-nao-existe\n[Atualizacao]\nAtualizadorInterno=atualizar.sh\n");
  util::WriteFileAtomic(shop.File("atualizar.sh"), "#!/bin/sh\n");
  std::filesystem::permissions(shop.File("atualizar.sh"), std::filesystem::perms::owner_all);
  form.show();
  QApplication::setActiveWindow(&form);

  QTest::mouseClick(form.btnAny, Qt::LeftButton);
  EXPECT_EQ(prompter.errors, Strings{"Falha ao Carregar Anydesk - Programa não encontrado: anydesk-que-nao-existe"});
  EXPECT_TRUE(form.isVisible());

  prompter.answers = {true, true};
  QTest::mouseClick(form.btnAtualizar, Qt::LeftButton);
  EXPECT_EQ(prompter.questions, (Strings{"Atualizar Direto do Servidor Interno?", "Fechar Tela do PDV?"}));
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(prompter.errors.size(), 1u);
}

}  // namespace
