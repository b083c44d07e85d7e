// The DANFCe's preview printed from its own print button and from the keyboard, offscreen:
// the print dialog it opens is answered with "print to file", and the PDF written keeps the
// roll's page.
#include "app/ui/finish/danfce_preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/ui/tests/pdf_text.h"
#include "app/ui/tests/when_modal.h"
#include "testsupport/temp_dir.h"

namespace {

using guitest::WhenModal;

TEST(DanfcePreview, PrintsFromItsButtonOrKeysToAFileOfTheRollsWidthAndTheReceiptsLength) {
  const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  struct Case {
    const char* name;
    std::function<void(QPrintPreviewDialog*)> press;
  };
  const Case cases[] = {
      {"its print button clicked",
       [&print](QPrintPreviewDialog* preview) {
         for (QAction* action : preview->findChildren<QAction*>()) {
           if (action->text() == print) action->trigger();
         }
       }},
      {"Ctrl+P",
       [](QPrintPreviewDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier); }},
      {"Enter on the print button, which has the focus",
       [&print](QPrintPreviewDialog*) {
         auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget());
         ASSERT_NE(button, nullptr);
         EXPECT_EQ(button->defaultAction()->text(), print);
         QTest::keyClick(button, Qt::Key_Return);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir folder;
    const std::string pdf = folder.File("danfce.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setPageSize(QPageSize(QSizeF(80, 150), QPageSize::Millimeter, "DANFCe", QPageSize::ExactMatch));
    int paintings = 0;
    const auto pintar = [&paintings](QPrinter& destino) {
      ++paintings;
      QPainter painter(&destino);
      painter.drawText(QPointF(100, 100), "DOCUMENTO AUXILIAR");
    };

    bool printed = false;
    const auto answer = [&pdf, &printed] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      auto* printers = dialog->findChild<QComboBox*>("printers");
      printers->setCurrentIndex(printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")));
      dialog->findChild<QLineEdit*>("filename")->setText(QString::fromStdString(pdf));
      printed = true;
      dialog->accept();
    };
    WhenModal<QPrintPreviewDialog>([&c, &answer](QPrintPreviewDialog* preview) {
      // The print dialog runs its own loop, in which it is answered. The print ends the
      // preview; a key that printed nothing leaves it, closed here.
      QTimer::singleShot(0, preview, [&c, &answer, preview] {
        QTimer::singleShot(0, preview, answer);
        c.press(preview);
        if (preview->isVisible()) preview->reject();
      });
    });
    ShowDanfcePreview(printer, pintar, app::DialogParent());

    EXPECT_TRUE(printed);
    if (!printed) continue;
    EXPECT_GE(paintings, 2) << "the preview, then the print";
    EXPECT_NE(pdftest::Text(pdf).find("DOCUMENTO AUXILIAR"), std::string::npos);
    EXPECT_EQ(pdftest::InfoField(pdf, "Page size"), "227 x 425 pts");  // 80 x 150 mm, not a Letter page
  }
}

}  // namespace
