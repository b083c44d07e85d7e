#include "app/ui/common/print_preview_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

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
  // Enter (either key) on the button clicks it, as Space does.
  for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
    new QShortcut(QKeySequence(enter), button, button, &QToolButton::click, Qt::WidgetShortcut);
  // The preview gives the focus to its pages as it shows: the button takes it once it is up.
  QTimer::singleShot(0, button, [button] { button->setFocus(); });
}
