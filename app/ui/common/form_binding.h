#pragma once
// The one way the checkout's forms bind their events. Every bound event runs as one step
// of the form: the fields are read into the presenter, the handler runs, and the
// presenter's state is shown, also after a failure. Around each step:
// - a step raises events of its own (focus moves, the dialogs it opens): while it runs,
//   they run nothing. The busy flag is held by a guard, so it is released however the
//   step ends;
// - the focus leaving or entering a control because a window was activated or a popup
//   opened is no event of the form: a message box closing gives the focus back without
//   the operator moving;
// - any exception is reported through the error routine (dialog and a line in
//   VornLogError.log, screen "PDV"), and the form goes on taking events. A log file that
//   cannot be written is told once, in a dialog of its own (ErrorLog);
// - a dialog the step opened took the keyboard: when the step ends with no window of the
//   program holding it, the form's window takes it back, and with it the focus goes to
//   the control the form named. A window manager would hand it back; a bare X server
//   (a kiosk till) does not, and the form would take no key until clicked.
// Enter on a watched control is swallowed and moves the focus to the next control in
// tab order, like Tab, unless the control has an Enter handler of its own.
#include <QAbstractButton>
#include <QObject>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "app/core/common/error_log.h"

namespace app {

class FormBinding : public QObject {
 public:
  using Handler = std::function<void()>;
  // The user text of a failure's report when the event names none.
  static constexpr const char* kFalhaInesperada = "Falha Inesperada";

  // A member of `form`, so it lives as long as the form does.
  FormBinding(QWidget* form, ErrorLog& errorLog);

  // `read` copies the fields into the presenter before each step and answers false when
  // it refused them (the handler then does not run); `show`, when given, shows the
  // presenter after it.
  void Sync(std::function<bool()> read, Handler show);

  // Runs `handler` as one step of the form; `userText` names a failure in its report.
  void Run(const Handler& handler, const char* userText = kFalhaInesperada);

  void OnExit(QWidget* control, Handler handler);          // the focus leaves the control
  void OnEntry(QWidget* control, Handler handler);         // the focus enters it
  void OnEnterKey(QWidget* control, Handler handler);      // Enter on it, instead of the next control
  void OnKey(QWidget* control, int key, Handler handler);  // `key` without modifiers on it, taken from the control
  // A button clicked, or Enter on it while it has the focus, as Space does: a keyboard-only
  // till reaches its buttons with Tab.
  void OnPress(QAbstractButton* button, Handler handler);
  // Controls with no event of their own on which Enter moves to the next control.
  void MoveOnEnter(std::initializer_list<QWidget*> controls);

  // A signal of a control or an action: `sender`'s `signal` runs `handler` as a step.
  template <typename Sender, typename Signal>
  void On(Sender* sender, Signal signal, Handler handler, const char* userText = kFalhaInesperada) {
    QObject::connect(sender, signal, this, [this, handler = std::move(handler), userText] { Run(handler, userText); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct ControlHandlers {
    Handler exit;
    Handler entry;
    Handler enterKey;
    std::map<int, Handler> keys;
  };

  ControlHandlers& Watch(QWidget* control);
  void Guarded(const Handler& step, const char* userText);
  void TakeKeyboardBack();
  void Report(const char* userText, const char* message);

  QWidget* form_;
  ErrorLog& errorLog_;
  std::function<bool()> read_;
  Handler show_;
  std::map<const QObject*, ControlHandlers> controls_;
  bool running_ = false;
};

}  // namespace app
