// The operator's question box, offscreen: Portuguese answers, Enter answers Yes.
#include "app/ui/message_box_prompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

TEST(MessageBoxPrompter, AsksWithSimAndNaoAndEnterAnswersSim) {
  MessageBoxPrompter prompter;
  for (const bool enter : {true, false}) {
    QStringList buttons;
    // Ask blocks in the box's own event loop, so the answer is queued beforehand and runs inside
    // that loop. The captured locals are still alive then, as Ask returns only after the box is
    // answered.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (const QAbstractButton* button : box->buttons()) buttons << button->text();
      if (enter) {
        QTest::keyClick(box, Qt::Key_Return);
      } else {
        box->button(QMessageBox::No)->click();
      }
    });
    EXPECT_EQ(prompter.Ask("Fechar Tela do PDV?"), enter);
    // The order of the buttons depends on the platform's style, so only their captions are
    // compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Não", "&Sim"}));
  }
}

}  // namespace
