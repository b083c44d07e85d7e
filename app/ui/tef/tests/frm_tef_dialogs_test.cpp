// The TEF's three dialogs driven from the keyboard and the mouse, offscreen: the menu with its
// digit shortcuts, "&Retornar" and Esc; the field with a value typed digit by digit and its
// length check; the message's countdown on the injected timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>

#include "app/core/tests/recording_prompter.h"
#include "app/ui/tef/frm_tef_exibe_mensagem.h"
#include "app/ui/tef/frm_tef_exibe_menu.h"
#include "app/ui/tef/frm_tef_obtem_campo.h"
#include "testsupport/fake_timing.h"
#include "testsupport/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Gives each test a temporary folder, a prompter that records warnings and an error log built on
// both. The log's initializer uses `shop` and `prompter`, so it has to be declared after them.
class FrmTefDialogsTest : public ::testing::Test {
 protected:
  // Shows `dialog` as the active window, as exec() would.
  static void Open(QDialog& dialog) {
    // show() returns at once, where exec() would block, so the test can go on to send keys. The
    // dialog must be the active window for its widgets to report hasFocus().
    dialog.show();
    QApplication::setActiveWindow(&dialog);
  }

  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
};

// Checks that a digit both selects and confirms. 9 matches no option and leaves the dialog open,
// while 2 picks "2 - DEBITO", whose zero-based index is 1.
TEST_F(FrmTefDialogsTest, ANumberedMenuIsAnsweredByTypingADigit) {
  app::TefMenu menu("OPERACAO", {"1 - CREDITO", "2 - DEBITO", "3 - VOUCHER"});
  TFrm_TEF_ExibeMenu dialog(menu, errorLog);
  Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), "OPÇÕES TEF");
  EXPECT_EQ(dialog.pTitulo->text(), "OPERACAO");
  EXPECT_EQ(dialog.lbOpcoes->currentRow(), 0);
  EXPECT_TRUE(dialog.lbOpcoes->hasFocus());
  QTest::keyClick(dialog.lbOpcoes, Qt::Key_9);
  EXPECT_TRUE(dialog.isVisible()) << "no option begins with 9";
  QTest::keyClick(dialog.lbOpcoes, Qt::Key_2);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(menu.ItemSelecionado(), 1);
}

// Runs each way out of an unnumbered menu and compares ItemSelecionado(): a zero-based option
// index, -1 for a cancelled menu or -2 for going back.
TEST_F(FrmTefDialogsTest, HowTheMenuIsLeftIsItsAnswer) {
  struct Case {
    const char* name;
    std::function<void(TFrm_TEF_ExibeMenu&)> leave;
    int answer;
  };
  const Case cases[] = {
      {"a digit in an unnumbered menu, then Enter",
       [](TFrm_TEF_ExibeMenu& d) {
         // Down moves from row 0 to row 1. The 2 is no shortcut here because the options carry no
         // numbers, so the dialog stays open until Enter confirms row 1.
         QTest::keyClick(d.lbOpcoes, Qt::Key_Down);
         QTest::keyClick(d.lbOpcoes, Qt::Key_2);
         EXPECT_TRUE(d.isVisible());
         QTest::keyClick(d.lbOpcoes, Qt::Key_Return);
       },
       1},
      {"&Retornar", [](TFrm_TEF_ExibeMenu& d) { QTest::mouseClick(d.btRetornar, Qt::LeftButton); }, -2},
      {"Esc", [](TFrm_TEF_ExibeMenu& d) { QTest::keyClick(d.lbOpcoes, Qt::Key_Escape); }, -1},
      {"Cancelar", [](TFrm_TEF_ExibeMenu& d) { QTest::mouseClick(d.btCancelar, Qt::LeftButton); }, -1},
      {"OK", [](TFrm_TEF_ExibeMenu& d) { QTest::mouseClick(d.btOK, Qt::LeftButton); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Menu and dialog are built anew for each case, since a finished menu already holds its
    // answer.
    app::TefMenu menu("MENU", {"CREDITO", "DEBITO"});
    TFrm_TEF_ExibeMenu dialog(menu, errorLog);
    Open(dialog);
    c.leave(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(menu.ItemSelecionado(), c.answer);
  }
}

// Builds a numeric field definition. In these tests a currency mask makes the field show a
// formatted value, an empty mask leaves plain digits, and `minimo` is the shortest answer that OK
// accepts.
TZOViTEFAPIDefinicaoCampo Campo(const char* titulo, const char* mascara, int minimo = 0) {
  TZOViTEFAPIDefinicaoCampo campo;
  campo.TituloPergunta = titulo;
  campo.MascaraDeCaptura = mascara;
  campo.TipoDeEntrada = TZOViTEFAPITiposEntrada::tedNumerico;
  campo.TamanhoMinimo = minimo;
  return campo;
}

// Follows a value as it is typed: digits enter from the right, so 12 turns "R$ 0,00" into "R$
// 0,12" and 34 then makes it "R$ 12,34". The answer drops the currency sign and uses a point for
// decimals, giving "12.34".
TEST_F(FrmTefDialogsTest, ACurrencyFieldShowsTheDigitsAsAValue) {
  app::TefField field(Campo("VALOR DO SAQUE\rDIGITE O VALOR", "R$ @.@@@,@@"), "", prompter);
  TFrm_TEF_ObtemCampo dialog(field, errorLog);
  Open(dialog);
  EXPECT_EQ(dialog.windowTitle(), "TEF");
  EXPECT_EQ(dialog.lTitulo->text(), "VALOR DO SAQUE\nDIGITE O VALOR");
  EXPECT_FALSE(dialog.btRetornar->isVisible());
  EXPECT_TRUE(dialog.edtResposta->hasFocus());
  EXPECT_EQ(dialog.edtResposta->text(), "R$ 0,00");
  QTest::keyClicks(dialog.edtResposta, "12");
  EXPECT_EQ(dialog.edtResposta->text(), "R$ 0,12");
  QTest::keyClicks(dialog.edtResposta, "34");
  EXPECT_EQ(dialog.edtResposta->text(), "R$ 12,34");
  QTest::keyClick(dialog.edtResposta, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(field.Resposta(), "12.34");
}

// Types two digits where four are required, so OK warns and the dialog stays open.
TEST_F(FrmTefDialogsTest, AShortAnswerIsRefusedAndTheFieldKeepsTheFocus) {
  app::TefField field(Campo("SENHA", "", 4), "", prompter);
  TFrm_TEF_ObtemCampo dialog(field, errorLog);
  Open(dialog);
  QTest::keyClicks(dialog.edtResposta, "1a2");
  EXPECT_EQ(dialog.edtResposta->text(), "12") << "a numeric field takes digits only";
  QTest::mouseClick(dialog.btOK, Qt::LeftButton);
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"O Tamanho Mínimo para este campo e: 4"});
  EXPECT_TRUE(dialog.isVisible());
  // The click had moved the focus to the button, so this shows that the dialog gave it back to the
  // answer field.
  EXPECT_TRUE(dialog.edtResposta->hasFocus());
  QTest::keyClicks(dialog.edtResposta, "34");
  // The text now has the four digits required, yet Esc still cancels.
  QTest::keyClick(dialog.edtResposta, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(field.Resultado(), app::TefField::Fim::Cancelar);
}

TEST_F(FrmTefDialogsTest, ATimedMessageCountsDownOnItsButtonAndClosesItself) {
  // The fake clock must be in place before the message dialog starts its countdown, and being
  // declared first it also outlives the dialog.
  testsupport::ScopedFakeTiming timing;
  app::TefMessage mensagem("TRANSACAO APROVADA", 3000);
  TFrm_TEF_ExibeMensagem dialog(mensagem, errorLog);
  Open(dialog);
  EXPECT_EQ(dialog.lMensagem->text(), "TRANSACAO APROVADA");
  EXPECT_EQ(dialog.btOK->text(), "OK (3)");
  timing->Advance(1000ms);
  EXPECT_EQ(dialog.btOK->text(), "OK (2)");
  // 1000 + 1999 = 2999 ms have passed, one short of the 3000 ms limit, so the next millisecond
  // must close the dialog.
  timing->Advance(1999ms);
  EXPECT_TRUE(dialog.isVisible());
  timing->Advance(1ms);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Checks that a click anywhere on the message stops the countdown instead of closing it. Even the
// first click on OK only removes the seconds from its caption; a further click closes the dialog.
TEST_F(FrmTefDialogsTest, AClickStopsTheCountdownUntilTheMessageIsClosed) {
  testsupport::ScopedFakeTiming timing;
  struct Case {
    const char* name;
    std::function<QWidget*(TFrm_TEF_ExibeMensagem&)> clicked;
  };
  const Case cases[] = {{"the button", [](TFrm_TEF_ExibeMensagem& d) -> QWidget* { return d.btOK; }},
                        {"the message", [](TFrm_TEF_ExibeMensagem& d) -> QWidget* { return d.lMensagem; }},
                        {"the dialog", [](TFrm_TEF_ExibeMensagem& d) -> QWidget* { return &d; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::TefMessage mensagem("SENHA INVALIDA", 5000);
    TFrm_TEF_ExibeMensagem dialog(mensagem, errorLog);
    Open(dialog);
    QTest::mouseClick(c.clicked(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.btOK->text(), "OK");
    // Twice the message's 5000 ms, so a countdown still running would have closed it.
    timing->Advance(10000ms);
    EXPECT_TRUE(dialog.isVisible()) << "the countdown stopped";
    QTest::mouseClick(dialog.btOK, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  }
}

// A text of the TEF reaches its dialogs as plain text, in its lines: markup shows as written,
// and each line is one line, with no other break, control or direction character.
TEST_F(FrmTefDialogsTest, TheTefsTextsArePlainTextInTheirLines) {
  testsupport::ScopedFakeTiming timing;
  // Only the \r is kept as a line break. The line separator U+2028, the escape character and
  // U+0085 each end up as a space, the direction marks U+202E and U+202C leave no trace, and the
  // <b> tags stay as literal text.
  const char* text = "<b>TRANSACAO</b>\u2028APROVADA \u202Eabc\u202C\rNSU\x1B[31m 123\u0085fim";
  const QString lines = "<b>TRANSACAO</b> APROVADA abc\nNSU [31m 123 fim";
  app::TefMessage mensagem(text, 5000);
  TFrm_TEF_ExibeMensagem message(mensagem, errorLog);
  app::TefField field(Campo(text, ""), "", prompter);
  TFrm_TEF_ObtemCampo fieldDialog(field, errorLog);
  app::TefMenu menu(text, {"1 - CREDITO"});
  TFrm_TEF_ExibeMenu menuDialog(menu, errorLog);
  // The same text goes through all three dialogs, so a label that skipped TextoTEF or PlainLabel
  // would fail here under its own name.
  for (const QLabel* label : {message.lMensagem, fieldDialog.lTitulo, menuDialog.pTitulo}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), lines);
  }
}

}  // namespace
