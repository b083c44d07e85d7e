// The withdrawal slip written as PDF, one file per print job, and read back with poppler's
// tools: its page and every field.
#include "app/ui/cash/withdrawal_slip_printer.h"

#include <gtest/gtest.h>

#include "app/ui/tests/pdf_text.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

// The reason fits on one line, so the test can look for it as one unbroken string.
const app::WithdrawalSlip kSlip{"14/03/2026 10:00:00", "CAIXA1", "SUPERVISOR", "R$ 30,00", "DEPOSITO NO BANCO"};

TEST(WithdrawalSlipPrinter, EachJobIsOneSlipPageWithEveryField) {
  testsupport::TempDir folder;
  app::QtWithdrawalSlipPrinter printer;
  printer.SetPdfFolder(folder.Path());
  printer.Imprimir(kSlip);
  // The same printer prints twice, so its job counter goes from 1 to 2 and the second slip gets
  // its own file instead of replacing the first.
  printer.Imprimir(kSlip);
  for (const char* file : {"SANGRIA-1.pdf", "SANGRIA-2.pdf"}) {
    SCOPED_TRACE(file);
    const std::string text = pdftest::Text(folder.File(file));
    for (const char* expected : {"14/03/2026 10:00:00", "Solicitante:", "CAIXA1", "Autorizado:", "SUPERVISOR",
                                 "Valor:", "R$ 30,00", "Motivo:", "DEPOSITO NO BANCO"}) {
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_LT(text.find("CAIXA1"), text.find("SUPERVISOR"));
    EXPECT_EQ(pdftest::InfoField(folder.File(file), "Pages"), "1");
  }
  // A third file would mean the counter ran ahead of the two calls.
  EXPECT_FALSE(util::FileExists(folder.File("SANGRIA-3.pdf")));
}

TEST(WithdrawalSlipPrinter, AnUnwritableFileIsAFailure) {
  testsupport::TempDir folder;
  app::QtWithdrawalSlipPrinter printer;
  // This subfolder is never created, so the PDF cannot be opened and the failure must reach the
  // caller as an exception.
  printer.SetPdfFolder(folder.File("nao/existe"));
  EXPECT_THROW(printer.Imprimir(kSlip), std::runtime_error);
}

}  // namespace
