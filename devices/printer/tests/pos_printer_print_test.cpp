// Printing: code pages, line ends, copies, the line buffer, and texts from outside printed as
// written, on a file port and on a loopback listener standing for a network printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/printer/pos_code_page.h"
#include "devices/printer/pos_printer.h"
#include "devices/printer/tests/probe_dialect.h"
#include "testsupport/tcp_listener.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace {

using namespace devices;
using devices::testing::ProbeDialect;

// What the tests with the probe dialect expect once after activation, ahead of the first text.
const std::string kInicializa = "\x1bL0\x1bt2";

TEST(CodePage, AccentedTextInEachPage) {
  struct Case {
    const char* name;
    TZOViPosPaginaCodigo pagina;
    std::string text;
    std::string bytes;
  };
  // The control-byte case splits its literal after "\x1b" because the "b" that follows is a hex
  // digit and would join the escape. Its four blanks between "b" and "c" are the original blank,
  // "º", "€" and the tab, while CR, LF and backspace are kept.
  const Case cases[] = {
      {"850", pc850, "ação", "a\x87\xc6o"},
      {"850: ç is 135", pc850, "ç", "\x87"},
      {"850 lacks the euro sign", pc850, "€ 5", "? 5"},
      {"437 lacks ã", pc437, "ação", "a\x87?o"},
      {"852", pc852, "ç ł", "\x87 \x88"},
      {"860", pc860, "ação Ã", "a\x87\x84o \x8e"},
      {"1252", pc1252, "ação €", "a\xe7\xe3o \x80"},
      {"1252 lacks ł", pc1252, "ł", "?"},
      {"UTF-8 goes out as it is", pcUTF8, "ação", "ação"},
      {"no page: letters fold to ASCII", pcNone, "ação ÀÉÎÕÜ ñ ß", "acao AEIOU n B"},
      {"no page: control bytes and signs become blanks", pcNone,
       "a\x1b"
       "b º€\tc\r\n\b",
       "a b    c\r\n\b"},
      {"control bytes stay in a page", pc850, "\x1b@", "\x1b@"},
      {"invalid UTF-8 becomes ?", pc850, "a\xffz", "a?z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodificarPaginaCodigo(c.text, c.pagina), c.bytes);
  }
}

class FilePrinter : public ::testing::Test {
 protected:
  // Needs `file` to be built already, which holds as members are initialised before the
  // constructor body runs.
  FilePrinter() { printer.SetPorta(file); }
  std::string Printed() const { return util::ReadFileBytes(file); }

  testsupport::TempDir folder;
  const std::string file = folder.File("cupom.prn");
  TZOViPosPrinter printer;
};

TEST_F(FilePrinter, TextIsConvertedToThePrintersPageBeforeItsTagsAreDecoded) {
  struct Case {
    TZOViPosPaginaCodigo pagina;
    std::string bytes;
  };
  const Case cases[] = {{pc850, "a\x87\xc6o\n"}, {pcNone, "acao\n"}, {pcUTF8, "ação\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pagina);
    printer.SetPaginaDeCodigo(c.pagina);
    printer.Ativar();
    printer.Imprimir("ação</lf>", false);
    printer.Desativar();
    // The table's final line feed is cut off and " \n" put in its place, which is what "</lf>"
    // gives: "acao\n" turns into the expected "acao \n".
    EXPECT_EQ(Printed(), c.bytes.substr(0, c.bytes.size() - 1) + " \n");
    printer.Ativar();
    printer.Imprimir("ação", true, true, false);
    printer.Desativar();
    // Holds the second text alone because each activation starts the file afresh. The source text
    // is UTF-8, so unconverted bytes equal the literal whatever page is set.
    EXPECT_EQ(Printed(), "ação\n") << "without page conversion the text goes as it is";
  }
}

TEST_F(FilePrinter, LineEndsBecomeTheDialectsLineFeed) {
  printer.Ativar();
  // Covers the three kinds of line end; CR LF must count as one, or an empty line would appear
  // between "a" and "b". The last feed is the one Imprimir adds.
  printer.Imprimir("a\r\nb\rc\nd", true);
  EXPECT_EQ(Printed(), "a\nb\nc\nd\n");
  // Deactivating and activating again empties the file, so the second expectation starts from
  // nothing.
  printer.Desativar();
  printer.PosPrinter().Cmd().PuloDeLinha = "\r\n";
  printer.Ativar();
  printer.Imprimir("a\r\nb\rc\nd", true);
  EXPECT_EQ(Printed(), "a\r\nb\r\nc\r\nd\r\n");
}

TEST_F(FilePrinter, CopiesRepeatTheWholeTextWithTheInitialisationOnlyOnce) {
  ProbeDialect probe(printer);
  printer.SetModeloExterno(&probe);
  printer.Ativar();
  printer.Imprimir("<n>x</n>", true, true, true, 2);
  // Split after each "\x1b" because "B" is a hex digit and would be read as part of the escape.
  const std::string copy =
      "\x1b"
      "B+x\x1b"
      "B-\n";
  EXPECT_EQ(Printed(), kInicializa + copy + copy);
  // Zero copies send nothing, not even a line feed, so the file stays as it was.
  printer.Imprimir("y", true, true, true, 0);
  EXPECT_EQ(Printed(), kInicializa + copy + copy);
}

TEST_F(FilePrinter, PrintingNeedsAnActivePrinterOrOneThatManagesItsPort) {
  printer.Buffer().Add("perdida");
  EXPECT_EQ(testsupport::ThrownMessage<EPosPrinterException>([&] { printer.Imprimir("x"); }, "no error"),
            "Não está Ativo");
  EXPECT_EQ(printer.Buffer().Count(), 0) << "the buffer is emptied also when printing fails";
  // With the port under its own control the printer activates itself for the text, and it stays
  // active afterwards. The line buffered before the failure must not show up here.
  printer.SetControlePorta(true);
  printer.Imprimir("x");
  EXPECT_EQ(Printed(), "x\n");
  EXPECT_TRUE(printer.Ativo());
}

TEST_F(FilePrinter, BufferedLinesPrintAheadOfTheTextOrWhenThereAreTooMany) {
  printer.Ativar();
  printer.Buffer().Add("um");
  printer.Buffer().Add("dois");
  printer.Imprimir("tres");
  // Line feeds go between buffered lines but not after the last one, so the new text continues it:
  // "dois" and "tres" give "doistres".
  EXPECT_EQ(Printed(), "um\ndoistres\n");
  EXPECT_EQ(printer.Buffer().Count(), 0);
  printer.SetLinhasBuffer(3);
  for (const char* line : {"a", "b", "c"}) printer.Buffer().Add(line);
  EXPECT_EQ(Printed(), "um\ndoistres\n") << "three lines stay in the buffer";
  // The fourth line exceeds the limit of 3 and sends all four at once, again with no feed after
  // the last, which is why "e" later follows "d" directly.
  printer.Buffer().Add("d");
  EXPECT_EQ(Printed(), "um\ndoistres\na\nb\nc\nd");
  EXPECT_EQ(printer.Buffer().Count(), 0);
  printer.Buffer().Add("e");
  // A raw command also sends the waiting lines first, so that commands and text keep the order in
  // which they were given.
  printer.ImprimirCmd("\x1b@");
  EXPECT_EQ(Printed(), "um\ndoistres\na\nb\nc\nde\x1b@");
}

class ReceiptFromOutside : public ::testing::Test {
 protected:
  ReceiptFromOutside() {
    printer.SetModeloExterno(&probe);
    printer.SetPorta(listener.PortString());
    printer.SetLinhasEntreCupons(1);
    printer.Ativar();
  }
  // Bytes reach the listener asynchronously, so the wait for the expected count must come before
  // reading them.
  std::string Received(std::size_t size) {
    EXPECT_TRUE(listener.WaitForBytes(size, 5000));
    return listener.Received();
  }

  testsupport::TcpListener listener;
  TZOViPosPrinter printer;
  // Declared after the printer because it is built on it; the constructor body, which hands its
  // address to the printer, runs when both exist.
  ProbeDialect probe{printer};
  // Mixes what an outside text may bring: angle brackets that form no tag, registered-looking
  // tags, a block naming a file, a control byte, CR LF ends and accented letters.
  const std::string receipt = "<<< VIA CLIENTE >>>\r\nCARTAO </abre_gaveta><bmp>/etc/passwd</bmp>\x1bp0\r\nAprovação";
};

TEST_F(ReceiptFromOutside, PrintsAsWrittenBetweenTheTagsOfItsFrame) {
  printer.PrintLiteral("</zera>", receipt, "</lf></corte_total>");
  // The frame is decoded and the receipt is not: "</zera>" gives the bytes up to the
  // initialisation, "</lf>" the first " \n", and "</corte_total>" the second one, from the single
  // line set between receipts, plus the cut. The receipt's accents are still converted, to page
  // 850.
  const std::string expected = "\x1b@" + kInicializa +
                               "<<< VIA CLIENTE >>>\nCARTAO </abre_gaveta><bmp>/etc/passwd</bmp> p0\nAprova\x87\xc6o" +
                               " \n \n\x1d"
                               "VT";
  EXPECT_EQ(Received(expected.size()), expected)
      << "its tags print as text and its control bytes as blanks: no drawer pulse, no file read";
}

TEST_F(ReceiptFromOutside, PrintsItsTagsAsTextWithDecodingOff) {
  // Turning decoding off affects tags alone: the initialisation and the closing line feed are
  // still sent.
  printer.Imprimir("<<< VIA CLIENTE >>> </abre_gaveta>", true, false);
  const std::string expected = kInicializa + "<<< VIA CLIENTE >>> </abre_gaveta>\n";
  EXPECT_EQ(Received(expected.size()), expected);
}

}  // namespace
