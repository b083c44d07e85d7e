#include "app/ui/common/print_preview_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/ui/common/enter_key.h"

namespace {

// Enter on the button clicks it, as Space does.
class ClickOnEnter : public QObject {
 public:
  explicit ClickOnEnter(QAbstractButton* button) : QObject(button), button_(button) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != button_ || !IsEnterKey(event)) return false;
    button_->click();
    return true;
  }

 private:
  QAbstractButton* button_;
};

// The preview's print action, known by its text in the language the dialog speaks.
QAction* PrintAction(const QPrintPreviewDialog& preview) {
  const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* action : preview.findChildren<QAction*>()) {
    if (action->text() == print) return action;
  }
  return nullptr;
}

}  // namespace

void ImprimirPeloTeclado(QPrintPreviewDialog& preview) {
  QAction* print = PrintAction(preview);
  auto* toolBar = preview.findChild<QToolBar*>();
  if (!print || !toolBar) return;
  print->setShortcut(QKeySequence::Print);
  auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(print));
  if (!button) return;
  button->setFocusPolicy(Qt::StrongFocus);
  button->installEventFilter(new ClickOnEnter(button));
  // The preview gives the focus to its pages as it shows: the button takes it once it is up.
  QTimer::singleShot(0, button, [button] { button->setFocus(); });
}
