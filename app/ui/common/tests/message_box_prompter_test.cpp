// The operator's question box, offscreen: Portuguese answers, Enter answers the default one
// (Yes, or No where asked so); the input box wide enough for its title; every box shows its
// text as plain text.
#include "app/ui/common/message_box_prompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

namespace {

// Each kind of question: its buttons, and the answer of the button or key that closed it.
TEST(MessageBoxPrompter, EachQuestionAnswersTheButtonThatClosedItAndEnterTheDefault) {
  MessageBoxPrompter prompter;
  using Ask = std::function<std::optional<bool>()>;
  // Each lambda converts its answer to the same optional<bool>, so one table can hold all three
  // kinds of question.
  const Ask yesNo = [&prompter] { return prompter.Ask("Fechar Tela do PDV?"); };
  const Ask yesNoDefaultNo = [&prompter] { return prompter.AskDefaultNo("Gravar assim mesmo?"); };
  const Ask cancellable = [&prompter] { return prompter.AskOrCancel("Emitir a NFC-e dela agora?"); };
  // Expected captions stand in sorted order, because the test sorts what it reads: "&" sorts
  // before "C", so "Cancelar" comes after "&Não" and "&Sim".
  const QStringList simNao{"&Não", "&Sim"};
  const QStringList simNaoCancelar{"&Não", "&Sim", "Cancelar"};
  struct Case {
    const char* name;
    Ask ask;
    std::function<void(QMessageBox*)> answer;
    // std::nullopt stands for a question left unanswered, which must stay distinct from false, the
    // answer No.
    std::optional<bool> expected;
    QStringList buttons;
  };
  // The key goes to the box itself and not to a chosen button, so the result shows which button
  // the box treats as its default.
  const auto enter = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); };
  const auto nao = [](QMessageBox* box) { box->button(QMessageBox::No)->click(); };
  const auto esc = [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); };
  const Case cases[] = {
      {"Enter answers Sim", yesNo, enter, true, simNao},
      {"Não clicked", yesNo, nao, false, simNao},
      {"Esc answers Não", yesNo, esc, false, simNao},
      {"Enter answers Não where it is the default", yesNoDefaultNo, enter, false, simNao},
      {"cancellable: Enter", cancellable, enter, true, simNaoCancelar},
      {"cancellable: Não", cancellable, nao, false, simNaoCancelar},
      {"cancellable: Esc", cancellable, esc, std::nullopt, simNaoCancelar},
      {"cancellable: Cancelar", cancellable, [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); },
       std::nullopt, simNaoCancelar},
      {"cancellable: the window closed", cancellable, [](QMessageBox* box) { box->close(); }, std::nullopt,
       simNaoCancelar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList buttons;
    // The timer must be set before c.ask(), which blocks until the box closes: the lambda then
    // runs inside the box's own event loop. Its captures by reference hold because c.ask() returns
    // before the loop body ends.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // Captions are copied before the answer closes the box, as the box may no longer exist once
      // c.ask() returns.
      for (const QAbstractButton* button : box->buttons()) buttons << button->text();
      c.answer(box);
    });
    EXPECT_EQ(c.ask(), c.expected);
    // The order of a box's buttons follows the platform's style, so sorting keeps the comparison
    // about which buttons there are and not where they stand.
    buttons.sort();
    EXPECT_EQ(buttons, c.buttons);
  }
}

// Each case opens the box with "100,00" already in it, and a zero timer plays the operator while
// Input blocks. Title and label are copied out during that time and compared after Input returns,
// so they are checked for the cancelled case too.
TEST(MessageBoxPrompter, TheInputBoxAnswersTheTypedTextAndNothingOnCancel) {
  MessageBoxPrompter prompter;
  struct Case {
    const char* name;
    // Three values steer the case: nullptr rejects the dialog, "" presses Enter on the initial
    // text, and other text replaces it before Enter.
    const char* typed;  // nullptr: Cancel
    std::optional<std::string> answer;
  };
  const Case cases[] = {
      {"typed over the initial text", "529.982.247-25", "529.982.247-25"},
      {"initial text kept", "", "100,00"},
      {"cancelled", nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString title;
    QString label;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      label = dialog->labelText();
      auto* field = dialog->findChild<QLineEdit*>();
      ASSERT_NE(field, nullptr);
      // The null test has to come before *c.typed is read below. Returning here also skips the
      // Enter that would go to a dialog already rejected.
      if (!c.typed) {
        dialog->reject();
        return;
      }
      // An empty string's first character is the terminator, so nothing is typed and the initial
      // "100,00" is what Enter accepts.
      if (*c.typed) {
        // With the whole text selected, the first key typed replaces it; without this the typed
        // digits would join "100,00" instead of taking its place.
        field->selectAll();
        QTest::keyClicks(field, c.typed);
      }
      QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(prompter.Input("Valor Pagamento", "Informe o valor", "100,00"), c.answer);
    EXPECT_EQ(title, "Valor Pagamento");
    EXPECT_EQ(label, "Informe o valor");
  }
}

// Opens the box once for each title, measures it while it is on the screen and rejects it. The
// width must leave room for the title and yet not pass the screen's 1366 pixels.
TEST(MessageBoxPrompter, TheInputBoxIsWideEnoughForItsWholeTitleOnTheTillsScreen) {
  // The limits below hold for this screen size, so the test stops at once if the offscreen
  // platform was started with another.
  ASSERT_EQ(QApplication::primaryScreen()->size(), QSize(1366, 768));
  MessageBoxPrompter prompter;
  // Titles of the checkout's boxes, the longest of them among them.
  const char* const titles[] = {"Valor do Suprimento",       "Valor da Sangria",       "Motivo da Abertura",
                                "Valor Pagamento",           "Quantidade de Parcelas", "DESCONTO NO TOTAL DA VENDA",
                                "VALOR DO DESCONTO NO TOTAL"};
  QFont bold = QApplication::font();
  bold.setBold(true);
  for (const char* title : titles) {
    SCOPED_TRACE(title);
    // Zero fails the lower bound, so a box that was never measured can't pass.
    int width = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // The width is read before reject() while the dialog is still shown, and frameGeometry
      // counts a window frame if the platform draws one.
      width = dialog->frameGeometry().width();
      dialog->reject();
    });
    prompter.Input(title, "0", "0");
    // A window manager's title bar: the title in bold beside the window's icon and three buttons.
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 150);
    EXPECT_LE(width, 1366);
  }
}

// A message carrying a server's words (a SOAP Fault's reason that is a web page) holds markup
// on its first line, which Qt would take for rich text: every box the prompter makes shows it
// as written.
TEST(MessageBoxPrompter, EveryBoxShowsItsTextAsPlainText) {
  const std::string text =
      "Rejeicao: a resposta da consulta da NFC-e na SEFAZ não foi aceita: a SEFAZ respondeu HTTP 502 com falha SOAP "
      "(Fault): <html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>";
  // Proves the premise first: if Qt did not take this text for rich text, the boxes would show it
  // as written whatever their format, and the cases would prove little.
  ASSERT_TRUE(Qt::mightBeRichText(QString::fromStdString(text)));
  MessageBoxPrompter prompter;
  struct Case {
    const char* name;
    // The answers are dropped, since this test looks at how the text is shown and not at what the
    // box returns.
    std::function<void()> show;
  };
  const Case cases[] = {
      {"error", [&] { prompter.ShowError(text); }},
      {"warning", [&] { prompter.ShowWarning(text); }},
      {"information", [&] { prompter.ShowInfo(text); }},
      {"question", [&] { prompter.Ask(text); }},
      {"question answered No by default", [&] { prompter.AskDefaultNo(text); }},
      {"question that can be cancelled", [&] { prompter.AskOrCancel(text); }},
      {"input box", [&] { prompter.Input("Motivo", text, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts empty so that a box with no label holding the text fails. A zeroed Qt::TextFormat
    // would equal Qt::PlainText, whose value is 0, and would pass unnoticed.
    std::optional<Qt::TextFormat> format;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      // The label is found by its text because a dialog can hold other labels, such as the one
      // with a message box's icon.
      for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text() == QString::fromStdString(text)) format = label->textFormat();
      // A message box also has a text format of its own, which is checked here; the input box is
      // no QMessageBox, so for it the label's format alone counts.
      if (const auto* box = qobject_cast<QMessageBox*>(dialog)) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
      }
      // The dialog has to be closed from inside the timer, or c.show() would go on blocking and
      // the test would hang.
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    c.show();
    EXPECT_EQ(format, Qt::PlainText);
  }
}

TEST(MessageBoxPrompter, InformationHasItsIconAndOk) {
  MessageBoxPrompter prompter;
  // Starts at NoIcon, so the check below fails if the timer's lambda never reached the box.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    icon = box->icon();
    text = box->text();
    // Enter closes the box through its default button, which lets ShowInfo return to the checks.
    QTest::keyClick(box, Qt::Key_Return);
  });
  prompter.ShowInfo("Caixa Aberto com Sucesso!");
  EXPECT_EQ(icon, QMessageBox::Information);
  EXPECT_EQ(text, "Caixa Aberto com Sucesso!");
}

}  // namespace
