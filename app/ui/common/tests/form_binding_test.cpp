// The forms' event boundary on a real window, offscreen: a failing event is reported and
// the form goes on, events raised by a running step run nothing, and focus changes that
// the operator did not make are no events.
#include "app/ui/common/form_binding.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/tests/recording_prompter.h"
#include "testsupport/temp_dir.h"
#include "util/datetime.h"
#include "util/files.h"

namespace {

// A shown window with fields a, b and c above a button, an error log in a temporary folder and a
// prompter that records its dialogs. Handlers append to `steps`, so a test can compare which ran
// and in what order. The order of the members matters at destruction: the binding goes before the
// form that owns the widgets, and the form before the log and its folder.
class FormBindingTest : public ::testing::Test {
 protected:
  FormBindingTest() {
    // A fixed clock lets the log's timestamps be compared literally, as 05/03/2026 14:07:09.
    util::SetClock(std::make_shared<util::FixedClock>(util::DateTime::Encode(2026, 3, 5, 14, 7, 9)));
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* control : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                             static_cast<QWidget*>(button)}) {
      layout->addWidget(control);
    }
    form.show();
    // A widget has the focus only in the active window, so the form is activated before a asks for
    // it.
    QApplication::setActiveWindow(&form);
    a->setFocus();
  }
  // The clock is shared by the whole program, so it is put back for the tests that follow.
  ~FormBindingTest() override { util::SetClock(nullptr); }

  // Empty while nothing has been logged, when the file may not exist yet.
  std::string LogText() const {
    const std::string path = shop.File("VornLogError.log");
    return util::FileExists(path) ? util::ReadFileBytes(path) : std::string();
  }

  testsupport::TempDir shop;
  RecordingPrompter prompter;
  ErrorLog errorLog{shop.Path(), prompter};
  QWidget form;
  QLineEdit* a = new QLineEdit(&form);
  QLineEdit* b = new QLineEdit(&form);
  QLineEdit* c = new QLineEdit(&form);
  QPushButton* button = new QPushButton("OK", &form);
  app::FormBinding binding{&form, errorLog};
  std::vector<std::string> steps;
};

// Enter moves the focus from a to b, which runs a's failing exit step. The move must still happen,
// and Enter in b must then run its own step and reach c.
TEST_F(FormBindingTest, AFailingEventIsReportedAndTheFormGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* dialog;
  };
  const Case cases[] = {
      {"runtime_error", [] { throw std::runtime_error("Valor monetário fora do limite"); },
       "Falha Inesperada\r\nValor monetário fora do limite"},
      {"not an exception class", [] { throw 42; }, "Falha Inesperada\r\nErro desconhecido"},
  };
  binding.OnExit(b, [this] { steps.push_back("b"); });
  for (const Case& failing : cases) {
    SCOPED_TRACE(failing.name);
    prompter.errors.clear();
    steps.clear();
    // The second pass registers a's exit again and still expects a single dialog, so the new step
    // replaces the earlier one.
    binding.OnExit(a, failing.fail);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(prompter.errors, std::vector<std::string>{failing.dialog});
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Return);  // the next event runs
    EXPECT_EQ(steps, std::vector<std::string>{"b"});
    EXPECT_TRUE(c->hasFocus());
  }
  // One line for each pass: the dialog's heading is the user's error and the exception's text the
  // system's. The thrown 42 carries no text, hence "Erro desconhecido".
  EXPECT_EQ(LogText(),
            "[05/03/2026 14:07:09] - TELA [PDV] - Erro Usuario [Falha Inesperada] - Erro Sistema "
            "[Valor monetário fora do limite]\r\n"
            "[05/03/2026 14:07:09] - TELA [PDV] - Erro Usuario [Falha Inesperada] - Erro Sistema "
            "[Erro desconhecido]\r\n");

  prompter.errors.clear();
  // The last argument replaces the heading "Falha Inesperada". Two clicks give two dialogs, as a
  // failure leaves the handler connected.
  binding.On(
      button, &QPushButton::clicked, [] { throw std::runtime_error("sem conexão"); }, "Falha F5 Consultar Item");
  button->click();
  button->click();
  EXPECT_EQ(prompter.errors, std::vector<std::string>(2, "Falha F5 Consultar Item\r\nsem conexão"));
}

TEST_F(FormBindingTest, ALogFileThatCannotBeWrittenIsShownAndTheFormGoesOn) {
  // The log's name is taken by an ordinary file, so the folder "sub" given below it can neither
  // exist nor be created.
  util::AppendToFile(shop.File("VornLogError.log"), "");
  ErrorLog broken(shop.File("VornLogError.log/sub"), prompter);
  QWidget other;
  auto* field = new QLineEdit(&other);
  app::FormBinding otherBinding(&other, broken);
  int runs = 0;
  otherBinding.On(field, &QLineEdit::textEdited, [&runs] {
    ++runs;
    throw std::runtime_error("x");
  });
  QTest::keyClicks(field, "12");
  EXPECT_EQ(runs, 2);
  // Typing "1" shows the failure and then the log's own error; typing "2" shows only the failure:
  // 2 + 1 = 3 dialogs.
  ASSERT_EQ(prompter.errors.size(), 3u) << "the log's failure is told once";
  EXPECT_EQ(prompter.errors[0], "Falha Inesperada\r\nx");
  EXPECT_NE(prompter.errors[1].find(shop.File("VornLogError.log/sub")), std::string::npos) << prompter.errors[1];
  EXPECT_EQ(prompter.errors[2], prompter.errors[0]);
}

TEST_F(FormBindingTest, EventsRaisedByARunningStepRunNothing) {
  binding.OnEntry(b, [this] { steps.push_back("entered b"); });
  binding.OnExit(b, [this] { steps.push_back("left b"); });
  binding.OnExit(a, [this] { steps.push_back("left a"); });
  // While this step runs, the focus goes to b, c and back to a, and a second Run is tried. These
  // are dropped, not kept for later, so "step" is the only entry.
  binding.Run([this] {
    b->setFocus();
    c->setFocus();
    a->setFocus();
    binding.Run([this] { steps.push_back("nested"); });
    steps.push_back("step");
  });
  EXPECT_EQ(steps, std::vector<std::string>{"step"});
  // With the step over, events count again: a's exit runs before b's entry.
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_EQ(steps, (std::vector<std::string>{"step", "left a", "entered b"}));
}

TEST_F(FormBindingTest, OnlyFocusMovesOfTheOperatorOrTheProgramAreEvents) {
  binding.OnExit(a, [this] { steps.push_back("exit"); });
  binding.OnEntry(a, [this] { steps.push_back("entry"); });
  struct Case {
    Qt::FocusReason reason;
    const char* name;
    bool event;
  };
  const Case cases[] = {
      {Qt::TabFocusReason, "Tab", true},       {Qt::MouseFocusReason, "mouse", true},
      {Qt::OtherFocusReason, "program", true}, {Qt::ActiveWindowFocusReason, "window activation", false},
      {Qt::PopupFocusReason, "popup", false},
  };
  for (const Case& focus : cases) {
    SCOPED_TRACE(focus.name);
    steps.clear();
    // Sent straight to a, so the focus itself stays put and only the reason differs between the
    // cases.
    QFocusEvent out(QEvent::FocusOut, focus.reason);
    QFocusEvent in(QEvent::FocusIn, focus.reason);
    QCoreApplication::sendEvent(a, &out);
    QCoreApplication::sendEvent(a, &in);
    const std::vector<std::string> expected =
        focus.event ? std::vector<std::string>{"exit", "entry"} : std::vector<std::string>{};
    EXPECT_EQ(steps, expected);
  }
}

TEST_F(FormBindingTest, FieldsAreReadBeforeAndShownAfterEachStepUnlessRefused) {
  bool accept = true;
  // The first function reads the fields and may refuse by returning false; the second shows them
  // again.
  binding.Sync(
      [&] {
        steps.push_back("read");
        return accept;
      },
      [this] { steps.push_back("show"); });
  binding.OnEnterKey(c, [this] { steps.push_back("enter on c"); });
  c->setFocus();
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_EQ(steps, (std::vector<std::string>{"read", "enter on c", "show"}));
  // A step bound to the Enter key takes the place of the usual move to the next control.
  EXPECT_TRUE(c->hasFocus());

  steps.clear();
  accept = false;
  QTest::keyClick(c, Qt::Key_Return);
  // A refused read skips the step, yet the fields are still shown afterwards.
  EXPECT_EQ(steps, (std::vector<std::string>{"read", "show"}));

  // Enter on the button now moves on instead of clicking it; being the last control, it wraps
  // round to a.
  binding.MoveOnEnter({button});
  bool clicked = false;
  QObject::connect(button, &QPushButton::clicked, [&clicked] { clicked = true; });
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_FALSE(clicked);
  EXPECT_TRUE(a->hasFocus());
  EXPECT_TRUE(prompter.errors.empty());
}

}  // namespace
