// The receipt-printer settings file of the shop folder.
#include "devices/printer/pos_printer_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;

class PrinterSettingsFile : public ::testing::Test {
 protected:
  // Each key line in `keys` brings its own CR LF; the section header is added here.
  void Write(const std::string& keys) {
    util::WriteFileAtomic(util::JoinPath(shop.Path(), "PosPrinter.ini"), "[PosPrinter]\r\n" + keys);
  }
  testsupport::TempDir shop;
  TZOViPosPrinter printer;
};

TEST_F(PrinterSettingsFile, AMissingFileChangesNothing) {
  EXPECT_FALSE(ConfigurePosPrinter(printer, shop.Path()));
  // 48 columns is what an untouched printer has; the file tests below expect other values, so a
  // change would show.
  EXPECT_EQ(printer.ColunasFonteNormal(), 48);
}

TEST_F(PrinterSettingsFile, KeysAreAppliedAfterDeactivatingThePrinter) {
  // Activated on another port first, so the test can see that applying the file deactivates the
  // printer and replaces the port.
  printer.SetPorta(shop.File("antes.prn"));
  printer.Ativar();
  Write("Modelo=1\r\nPaginaDeCodigo=6\r\nPorta=" + shop.File("cupom.prn") +
        "\r\nColunas=42\r\nLinhasPular=5\r\nEspacoEntreLinhas=30\r\n");
  EXPECT_TRUE(ConfigurePosPrinter(printer, shop.Path()));
  EXPECT_FALSE(printer.Ativo());
  EXPECT_EQ(printer.Modelo(), ppEscPosEpson);
  EXPECT_EQ(printer.PaginaDeCodigo(), pc1252);
  EXPECT_EQ(printer.Porta(), shop.File("cupom.prn"));
  EXPECT_EQ(printer.ColunasFonteNormal(), 42);
  EXPECT_EQ(printer.LinhasEntreCupons(), 5);
  EXPECT_EQ(printer.EspacoEntreLinhas(), 30);
}

TEST_F(PrinterSettingsFile, AbsentKeysTakeTheirDefaultsAndAnUnknownModelIsPlainText) {
  // A model set beforehand shows that 99 really resets it to plain text and does not just leave it
  // alone.
  printer.SetModelo(ppEscBematech);
  Write("Modelo=99\r\nColunas=abc\r\n");
  EXPECT_TRUE(ConfigurePosPrinter(printer, shop.Path()));
  EXPECT_EQ(printer.Modelo(), ppTexto);
  EXPECT_EQ(printer.PaginaDeCodigo(), pc850);
  // "abc" is no number and raises no error; the expected 80 also differs from the 48 a printer has
  // without a settings file.
  EXPECT_EQ(printer.ColunasFonteNormal(), 80);
  EXPECT_EQ(printer.LinhasEntreCupons(), 0);
}

TEST_F(PrinterSettingsFile, ValuesOutOfRangeAreRefusedBeforeAnythingChanges) {
  struct Case {
    std::string keys;
    std::string message;
  };
  // 4294967297 is 2^32 + 1: cut to 32 bits it would be 1 and pass as a column count, so the range
  // must be checked on the wider value. Page 7 is one past the 6 accepted above, and 256 is the
  // first spacing that no longer fits in a byte. Model 13 fails because this printer has no
  // external model assigned.
  const Case cases[] = {
      {"Colunas=0", "Valor inválido em PosPrinter.ini, chave Colunas: 0"},
      {"PaginaDeCodigo=7", "Valor inválido em PosPrinter.ini, chave PaginaDeCodigo: 7"},
      {"LinhasPular=-1", "Valor inválido em PosPrinter.ini, chave LinhasPular: -1"},
      {"Colunas=2147483647", "Valor inválido em PosPrinter.ini, chave Colunas: 2147483647"},
      {"Colunas=4294967297", "Valor inválido em PosPrinter.ini, chave Colunas: 4294967297"},
      {"LinhasPular=10000000", "Valor inválido em PosPrinter.ini, chave LinhasPular: 10000000"},
      {"EspacoEntreLinhas=256", "Valor inválido em PosPrinter.ini, chave EspacoEntreLinhas: 256"},
      {"Modelo=13", "Nenhum Modelo Externo atribuído"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The valid port comes before the bad key, so a reader that applied keys one by one would
    // already have set it.
    Write("Porta=" + shop.File("cupom.prn") + "\r\n" + c.keys + "\r\n");
    EXPECT_EQ(testsupport::ThrownMessage<EPosPrinterException>([&] { ConfigurePosPrinter(printer, shop.Path()); },
                                                               "no error"),
              c.message);
    // The still empty port proves that nothing was applied, and lets the next case reuse the same
    // printer.
    EXPECT_EQ(printer.Porta(), "");
  }
}

}  // namespace
