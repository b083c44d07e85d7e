// The DANFCe's preview printed from its own print button, offscreen: the print dialog it
// opens is answered with "print to file", and the PDF written keeps the roll's page.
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
#include <QTimer>

#include "app/ui/tests/pdf_text.h"
#include "app/ui/tests/when_modal.h"
#include "testsupport/temp_dir.h"

namespace {

using guitest::WhenModal;

TEST(DanfcePreview, ItsPrintToFileKeepsTheRollsWidthAndTheReceiptsLength) {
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
  WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog* preview) {
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview->findChildren<QAction*>()) {
      // The print dialog it opens runs its own loop: the click is posted, not run here.
      if (action->text() == print) QTimer::singleShot(0, action, [action] { action->trigger(); });
    }
  });
  WhenModal<QPrintDialog>([&](QPrintDialog* dialog) {
    auto* printers = dialog->findChild<QComboBox*>("printers");
    printers->setCurrentIndex(printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")));
    dialog->findChild<QLineEdit*>("filename")->setText(QString::fromStdString(pdf));
    printed = true;
    dialog->accept();
  });
  ShowDanfcePreview(printer, pintar, app::DialogParent());

  ASSERT_TRUE(printed);
  EXPECT_GE(paintings, 2) << "the preview, then the print";
  EXPECT_NE(pdftest::Text(pdf).find("DOCUMENTO AUXILIAR"), std::string::npos);
  EXPECT_EQ(pdftest::InfoField(pdf, "Page size"), "227 x 425 pts");  // 80 x 150 mm, not a Letter page
}

}  // namespace
