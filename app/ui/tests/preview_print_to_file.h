#pragma once
// Prints from Qt's print preview as an operator does, offscreen: once the preview shows,
// `press` prints from it (its button, Ctrl+P, Enter) and the print dialog that opens is
// answered with "Print to File (PDF)" into `pdf`. `printed` tells whether the dialog came.
// The print ends the preview; a press that printed nothing leaves it, closed then.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <functional>
#include <string>

#include "app/ui/tests/when_modal.h"

namespace guitest {

inline void PrintPreviewToFile(std::function<void(QPrintPreviewDialog*)> press, const std::string& pdf, bool& printed) {
  printed = false;
  const auto answer = [pdf, &printed] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* printers = dialog->findChild<QComboBox*>("printers");
    printers->setCurrentIndex(printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")));
    dialog->findChild<QLineEdit*>("filename")->setText(QString::fromStdString(pdf));
    printed = true;
    dialog->accept();
  };
  WhenModal<QPrintPreviewDialog>([press = std::move(press), answer](QPrintPreviewDialog* preview) {
    // The print dialog runs its own loop, in which it is answered.
    QTimer::singleShot(0, preview, [press, answer, preview] {
      QTimer::singleShot(0, preview, answer);
      press(preview);
      if (preview->isVisible()) preview->reject();
    });
  });
}

}  // namespace guitest
