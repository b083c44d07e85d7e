// The DANFCe's preview printed from its own print button and from the keyboard, offscreen:
// the print dialog it opens is answered with "print to file", and the PDF written keeps the
// roll's page.
#include "app/ui/finish/danfce_preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/ui/tests/pdf_text.h"
#include "app/ui/tests/preview_print_to_file.h"
#include "testsupport/temp_dir.h"

namespace {

// Runs the whole path once for each way of printing, with a fresh folder and printer each time, so
// a PDF left by one case can't satisfy the next.
TEST(DanfcePreview, PrintsFromItsButtonOrKeysToAFileOfTheRollsWidthAndTheReceiptsLength) {
  // Looked up in the dialog's own translation context, so the action is found whether or not Qt's
  // translations are installed.
  const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  struct Case {
    const char* name;
    std::function<void(QPrintPreviewDialog*)> press;
  };
  const Case cases[] = {
      {"its print button clicked",
       [&print](QPrintPreviewDialog* preview) {
         // The action is searched by its text; if none matches, nothing is triggered and the case
         // fails on `printed`.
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
    // ExactMatch keeps the roll's own measures instead of letting Qt snap them to a standard size
    // close to them.
    printer.setPageSize(QPageSize(QSizeF(80, 150), QPageSize::Millimeter, "DANFCe", QPageSize::ExactMatch));
    int paintings = 0;
    const auto pintar = [&paintings](QPrinter& destino) {
      ++paintings;
      QPainter painter(&destino);
      painter.drawText(QPointF(100, 100), "DOCUMENTO AUXILIAR");
    };

    bool printed = false;
    // Must come before ShowDanfcePreview, which blocks while the preview is open; the helper gets
    // the key press, the file and the flag in advance.
    guitest::PrintPreviewToFile(c.press, pdf, printed);
    ShowDanfcePreview(printer, pintar, app::DialogParent());

    EXPECT_TRUE(printed);
    // Without a printed file the checks below would have no PDF to read, so the test moves on to
    // the next case.
    if (!printed) continue;
    EXPECT_GE(paintings, 2) << "the preview, then the print";
    EXPECT_NE(pdftest::Text(pdf).find("DOCUMENTO AUXILIAR"), std::string::npos);
    // At 72 points to the inch of 25.4 mm, 80 mm is 226.8 points and 150 mm is 425.2, rounded to
    // 227 and 425.
    EXPECT_EQ(pdftest::InfoField(pdf, "Page size"), "227 x 425 pts");  // 80 x 150 mm, not a Letter page
  }
}

}  // namespace
