/*
 * Funnels signals, keys and focus changes of a form into Run, which lets one step through at a
 * time. Signals arrive through On; keys and focus changes come through eventFilter, which finds
 * the control's handlers in controls_. Run then reads the fields, calls the handler, shows the
 * state and reclaims the keyboard, in that order, all on the shared running_ flag.
 */
#include "app/ui/common/form_binding.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <exception>

#include "app/ui/common/enter_key.h"

namespace app {

namespace {

// Holds the form's busy flag for one step.
class BusyGuard {
 public:
  explicit BusyGuard(bool& busy) : busy_(busy) { busy_ = true; }
  // Clears the flag rather than restoring its old value, which is right only because Run never
  // creates a guard while the flag is set.
  ~BusyGuard() { busy_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& busy_;
};

// The event must be a focus event, as the cast is unchecked; eventFilter calls this only for
// FocusIn and FocusOut.
bool MovedByTheOperator(const QEvent* event) {
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

FormBinding::FormBinding(QWidget* form, ErrorLog& errorLog) : form_(form), errorLog_(errorLog) {}

void FormBinding::Sync(std::function<bool()> read, Handler show) {
  read_ = std::move(read);
  show_ = std::move(show);
}

void FormBinding::Report(const char* userText, const char* message) {
  errorLog_.registrar_erro("PDV", userText, message);
}

void FormBinding::Guarded(const Handler& step, const char* userText) {
  try {
    step();
  } catch (const std::exception& e) {
    Report(userText, e.what());
  } catch (...) {
    Report(userText, "Erro desconhecido");
  }
}

void FormBinding::Run(const Handler& handler, const char* userText) {
  // Events raised during a step are dropped, not queued for later.
  if (running_) return;
  const BusyGuard busy(running_);
  Guarded(
      [&] {
        if (!read_ || read_()) handler();
      },
      userText);
  // Guarded apart from the handler, so the state is shown even after the handler threw, and a
  // failure here gets its own report.
  if (show_) Guarded(show_, userText);
  TakeKeyboardBack();
}

void FormBinding::TakeKeyboardBack() {
  QWidget* window = form_->window();
  if (!window->isVisible()) return;
  const QWidget* active = QApplication::activeWindow();
  // Nothing is taken when the form is already active or another visible window of the program is;
  // the next check also leaves the keyboard to an open modal dialog.
  if (active == window || (active && active->isVisible())) return;
  const QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != window) return;
  window->activateWindow();
}

FormBinding::ControlHandlers& FormBinding::Watch(QWidget* control) {
  const auto [entry, added] = controls_.try_emplace(control);
  // The filter is installed only at the first registration; later ones fill in the same entry.
  if (added) control->installEventFilter(this);
  return entry->second;
}

void FormBinding::OnExit(QWidget* control, Handler handler) { Watch(control).exit = std::move(handler); }

void FormBinding::OnEntry(QWidget* control, Handler handler) { Watch(control).entry = std::move(handler); }

void FormBinding::OnEnterKey(QWidget* control, Handler handler) { Watch(control).enterKey = std::move(handler); }

void FormBinding::OnKey(QWidget* control, int key, Handler handler) { Watch(control).keys[key] = std::move(handler); }

void FormBinding::OnPress(QAbstractButton* button, Handler handler) {
  // The handler is copied here and moved on the next line; the other order would register an empty
  // one for Enter.
  OnEnterKey(button, handler);
  On(button, &QAbstractButton::clicked, std::move(handler));
}

void FormBinding::MoveOnEnter(std::initializer_list<QWidget*> controls) {
  for (QWidget* control : controls) Watch(control);
}

bool FormBinding::eventFilter(QObject* watched, QEvent* event) {
  const auto found = controls_.find(watched);
  if (found == controls_.end()) return false;
  const ControlHandlers& handlers = found->second;
  // Tested before the keys map, so a handler set with OnKey for Return or Enter is never reached.
  if (IsEnterKey(event)) {
    if (handlers.enterKey) {
      Run(handlers.enterKey);
    } else {
      // What Tab does on the form: the focus moves to the next control in tab order.
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      // Sent outside Run, so the focus change it causes can run the exit and entry handlers as
      // steps of their own.
      QCoreApplication::sendEvent(form_, &tab);
    }
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto handler = handlers.keys.find(key->key());
    if (handler != handlers.keys.end() && key->modifiers() == Qt::NoModifier) {
      Run(handler->second);
      return true;
    }
  }
  const Handler* focusHandler = event->type() == QEvent::FocusOut  ? &handlers.exit
                                : event->type() == QEvent::FocusIn ? &handlers.entry
                                                                   : nullptr;
  if (focusHandler && *focusHandler && MovedByTheOperator(event)) Run(*focusHandler);
  // Focus events and unhandled keys go on to the control, after any handler has run.
  return false;
}

}  // namespace app
