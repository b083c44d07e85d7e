#include "app/ui/common/select_on_enter.h"

#include <QFocusEvent>

namespace {

class SelectOnFocusIn : public QObject {
 public:
  explicit SelectOnFocusIn(QLineEdit* edit) : QObject(edit), edit_(edit) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_) return false;
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::FocusIn) {
      if (reason != Qt::MouseFocusReason) edit_->selectAll();
      return false;
    }
    // A check that ran on leaving the field gave it the focus back (its window may be
    // inactive meanwhile, after a message box): the field's own handling of the
    // departure would now drop that selection and stop its cursor.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           edit_->window()->focusWidget() == edit_;
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

void SelecionarAoEntrar(QLineEdit* edit) { edit->installEventFilter(new SelectOnFocusIn(edit)); }

void FocarSelecionado(QLineEdit* edit) {
  edit->setFocus();
  edit->selectAll();
}
