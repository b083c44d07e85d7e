#include "app/select_on_enter.h"

#include <QFocusEvent>

namespace {

class SelectOnFocusIn : public QObject {
 public:
  explicit SelectOnFocusIn(QLineEdit* edit) : QObject(edit), edit_(edit) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_) return false;
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
      edit_->selectAll();
    }
    // A check that ran on leaving the field gave it the focus back: the field's own
    // handling of the departure would now drop that selection and stop its cursor.
    return event->type() == QEvent::FocusOut && edit_->hasFocus();
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

void SelecionarAoEntrar(QLineEdit* edit) { edit->installEventFilter(new SelectOnFocusIn(edit)); }
