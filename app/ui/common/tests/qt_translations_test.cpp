// Qt's standard dialogs read in Portuguese once the checkout installed Qt's translations.
#include "app/ui/common/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>

namespace {

TEST(QtTranslations, QtsOwnDialogsSpeakPortuguese) {
  ASSERT_TRUE(InstalarTraducoesQt(*QCoreApplication::instance())) << "qt6-translations-l10n is not installed";
  QPrinter printer;
  QPrintPreviewDialog preview(&printer);
  QMessageBox box(QMessageBox::Question, "Vorn PDV", "?", QMessageBox::Ok | QMessageBox::Cancel);
  const QString texts[] = {preview.windowTitle(), QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"),
                           box.button(QMessageBox::Cancel)->text()};
  // The translations stay with the application; the other tests of this program read English.
  for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  EXPECT_EQ(texts[0], "Visualizar impressão");
  EXPECT_EQ(texts[1], "Imprimir para arquivo (PDF)");
  EXPECT_EQ(texts[2], "Cancelar");
}

}  // namespace
