// USB printers driven through their makers' libraries: the printer loads the stand-in
// libraries from a folder of the test, each answering from its scenario file and keeping a
// journal of the calls it got.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devices/printer/pos_printer.h"
#include "devices/printer/printer_hook.h"
#include "devices/printer/printer_hook_elgin.h"
#include "devices/printer/printer_hook_epson.h"
#include "devices/printer/printer_hook_registry.h"
#include "devices/printer/tests/scripted_hook.h"
#include "testsupport/fake_timing.h"
#include "testsupport/temp_dir.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

using namespace devices;
const char* const kElgin = "HprtPrinter";
const char* const kEpson = "InterfaceEpsonNF";

// The folder of the makers' libraries: the stand-ins copied under the names the hooks look
// for, their scenarios and their journals.
class LibraryFolder {
 public:
  void AddElgin() { Copy(PRINTERHOOK_ELGIN, TElginUSBPrinter::kLibName); }
  void AddEpson() { Copy(PRINTERHOOK_EPSON, TEpsonUSBPrinter::kLibName); }
  // Replaces the whole scenario, so values of an earlier one do not linger. It also works while
  // the library is loaded: a test can change the answers between two status reads of one printer.
  void Scenario(const char* library, const std::string& text) const {
    util::WriteFileAtomic(folder_.File(std::string(library) + ".ini"), text);
  }
  // A library that was never called has no log file, which reads as an empty journal rather than
  // an error.
  std::vector<std::string> Journal(const char* library) const {
    const std::string file = folder_.File(std::string(library) + ".log");
    if (!util::FileExists(file)) return {};
    std::vector<std::string> lines = util::Split(util::ReadFileBytes(file), '\n');
    // Every journal line ends in a line feed, so "a\nb\n" splits into "a", "b" and an empty piece,
    // which is dropped here.
    lines.pop_back();
    return lines;
  }
  const std::string& Path() const { return folder_.Path(); }

 private:
  void Copy(const char* built, const char* name) {
    std::filesystem::copy_file(built, folder_.File(name), std::filesystem::copy_options::overwrite_existing);
  }
  testsupport::TempDir folder_;
};

class HookPrinter : public ::testing::Test {
 protected:
  HookPrinter() { printer.SetHookFolder(libraries.Path()); }
  // The hook port waits on the fake clock for answers that do not come.
  testsupport::ScopedFakeTiming timing;
  // Declared before the printer and therefore destroyed after it, so the folder object outlives
  // the hook that was loaded from it.
  LibraryFolder libraries;
  TZOViPosPrinter printer;
};

// Each case builds its own folder and printer, because the libraries present are part of the
// input; from the fixture it uses only the fake clock.
TEST_F(HookPrinter, ThePortOrTheLibrariesPresentChooseTheHookAndItsDialect) {
  struct Case {
    const char* name;
    bool elgin, epson;
    std::string porta;
    std::string hook;  // or the activation's error
  };
  const Case cases[] = {
      {"only Epson's library", false, true, "DLL", "EPSON"},
      {"both: Elgin's, registered first", true, true, "DLL", "ELGIN"},
      {"the brand named", true, true, "DLL:EPSON", "EPSON"},
      {"the brand named in any case, with blanks", true, true, "dll: elgin ", "ELGIN"},
      {"no library", false, false, "DLL", "Nenhuma biblioteca de modo USB encontrada"},
      {"a brand without a hook", true, true, "DLL:BEMATECH", "Marca BEMATECH, não tem suporte em modo USB"},
      {"the brand named, its library missing", false, true, "DLL:ELGIN",
       "Erro ao carregar a função: PrtPrinterCreatorW na Biblioteca: libHprtPrinter.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryFolder folder;
    if (c.elgin) folder.AddElgin();
    if (c.epson) folder.AddEpson();
    TZOViPosPrinter usb;
    usb.SetHookFolder(folder.Path());
    usb.SetPorta(c.porta);
    // An empty text means that activation succeeded, and c.hook is then read as the brand;
    // otherwise c.hook is the expected error message.
    const std::string erro = testsupport::ThrownMessage<std::exception>([&] { usb.Ativar(); }, "");
    if (erro.empty()) {
      ASSERT_NE(usb.Hook(), nullptr);
      EXPECT_EQ(usb.Hook()->PrinterName(), c.hook);
      // Both brands end up with the same dialect, so this expectation does not depend on the case.
      EXPECT_EQ(usb.PosPrinter().ModeloStr(), "EscPosEpson");
      EXPECT_TRUE(usb.Hook()->Connected());
      usb.Desativar();
      EXPECT_FALSE(usb.Hook()->Connected()) << "the port closes with the printer";
    } else {
      EXPECT_EQ(erro, c.hook);
      EXPECT_FALSE(usb.Ativo());
      // A failed choice leaves no hook behind, even when the brand was known and only its library
      // was missing.
      EXPECT_EQ(usb.Hook(), nullptr);
    }
  }
}

// "DLL" picks Elgin because it is registered first, so naming ELGIN afterwards asks for the brand
// already attached. The hook must survive both the deactivation and the new port string.
TEST_F(HookPrinter, TheHookStaysWhileThePortNamesTheSameBrand) {
  libraries.AddElgin();
  libraries.AddEpson();
  printer.SetPorta("DLL");
  printer.Ativar();
  const TZOViPosPrinterHook* hook = printer.Hook();
  printer.Desativar();
  printer.SetPorta("DLL:ELGIN");
  printer.Ativar();
  // Equal pointers alone could come from a freed address being used again; the single
  // PrtPrinterCreatorW in the journal below rules that out.
  EXPECT_EQ(printer.Hook(), hook);
  printer.Desativar();
  EXPECT_EQ(libraries.Journal(kElgin), (std::vector<std::string>{"PrtPrinterCreatorW i7", "PrtPortOpenW USB",
                                                                 "PrtPortClose", "PrtPortOpenW USB", "PrtPortClose"}))
      << "the printer object is created once";
  printer.SetPorta("DLL:EPSON");
  printer.Ativar();
  EXPECT_EQ(printer.Hook()->PrinterName(), "EPSON") << "another brand, another hook";
  printer.Desativar();
  testsupport::TempDir folder;
  printer.SetPorta(folder.File("cupom.prn"));
  printer.Ativar();
  EXPECT_EQ(printer.Hook(), nullptr) << "a port of another kind releases the hook";
}

// Under [respostas] the key is the bytes sent and the value is the byte answered, all in decimal.
// 22 and 18 differ only in the bit worth 4: in the answer to 16 4 1 a cleared bit means an open
// drawer, while in the answer to 16 4 2 a set bit means an open cover. The second scenario swaps
// the two values, so both flags appear.
TEST_F(HookPrinter, ElginBytesGoStraightThroughTheLibrary) {
  libraries.AddElgin();
  libraries.Scenario(kElgin, "[respostas]\n16 4 1=22\n16 4 2=18\n16 4 4=18\n29 73 50=2\n");
  printer.SetPorta("DLL:ELGIN");
  printer.Ativar();
  printer.Imprimir("x");
  EXPECT_EQ(printer.LerStatusImpressora().Bits(), TZOViPosPrinterStatus{}.Bits());
  libraries.Scenario(kElgin, "[respostas]\n16 4 1=18\n16 4 2=22\n16 4 4=18\n");
  EXPECT_EQ(printer.LerStatusImpressora().Bits(), (TZOViPosPrinterStatus{stGavetaAberta, stTampaAberta}).Bits());
  printer.Desativar();
  const std::vector<std::string> journal = libraries.Journal(kElgin);
  ASSERT_GE(journal.size(), 4U);
  // Entries 0 and 1 are the object's creation and the port's opening, so activation itself sends
  // nothing: the initialisation leaves in the same write as the first text. The bytes are ESC 2,
  // ESC t 2, "x" and a line feed.
  EXPECT_EQ(journal[2], "PrtDirectIO 27 50 27 116 2 120 10") << "initialisation, text and line feed";
  EXPECT_EQ(journal[3], "PrtDirectIO 16 4 1");
}

// A scenario key named after a library function sets what that function returns. Any result but 0
// is a failure for this library, and only the creation error carries the number.
TEST_F(HookPrinter, ElginFailuresOfTheLibrary) {
  struct Case {
    const char* name;
    std::string scenario;
    std::string erro;
  };
  const Case cases[] = {
      {"no printer object", "[HprtPrinter]\nPrtPrinterCreatorW=5\n",
       "Erro ao criar instância do Objeto da impressora ELGIN: 5"},
      {"the port does not open", "[HprtPrinter]\nPrtPortOpenW=3\n", "Erro ao Abrir porta USB da impressora ELGIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LibraryFolder folder;
    folder.AddElgin();
    folder.Scenario(kElgin, c.scenario);
    TZOViPosPrinter usb;
    usb.SetHookFolder(folder.Path());
    usb.SetPorta("DLL");
    // The last argument is what comes back when nothing is thrown, so an activation that wrongly
    // succeeds shows up as "activated".
    EXPECT_EQ(testsupport::ThrownMessage<std::exception>([&] { usb.Ativar(); }, "activated"), c.erro);
    EXPECT_FALSE(usb.Ativo());
    EXPECT_TRUE(usb.Hook() == nullptr || !usb.Hook()->Connected());
    folder.Scenario(kElgin, "");
    usb.Ativar();
    EXPECT_TRUE(usb.Ativo()) << "the next activation tries again";
  }
}

class EpsonHook : public HookPrinter {
 protected:
  // The base constructor has already pointed the printer at the folder; the library only has to be
  // there before the first activation looks for it.
  EpsonHook() {
    libraries.AddEpson();
    printer.SetPorta("DLL:EPSON");
  }
  // Adds the section header, so the cases list only key=value lines.
  void Scenario(const std::string& values) { libraries.Scenario(kEpson, "[InterfaceEpsonNF]\n" + values); }
};

// The hook turns the library's return codes into the answers the dialect expects. For the slip,
// 111 and 011 differ in the first digit only, and only stAguardandoSlip goes with it. Cases that
// leave out Le_Status_Gaveta expect no drawer flag.
TEST_F(EpsonHook, StatusRequestsAreAnsweredFromTheLibrarysStatusCalls) {
  struct Case {
    const char* name;
    std::string scenario;
    TZOViPosPrinterStatus status;
  };
  const Case cases[] = {
      {"ready", "Le_Status=1\nLe_Status_Gaveta=2\nLeModelo=TM-T20\n", {}},
      {"drawer open", "Le_Status=1\nLe_Status_Gaveta=0\nLeModelo=TM-T20\n", {stGavetaAberta}},
      {"error", "Le_Status=0\nLeModelo=TM-T20\n", {stErro}},
      {"cover open", "Le_Status=9\nLeModelo=TM-T20\n", {stTampaAberta}},
      {"paper out", "Le_Status=32\nLeModelo=TM-T20\n", {stSemPapel}},
      {"a cheque printer waiting for its slip",
       "Le_Status=1\nLeModelo=TM-H6000\nLe_Status_Slip=111\n",
       {stAguardandoSlip, stTOF, stBOF, stMICR}},
      {"a cheque printer not waiting", "Le_Status=1\nLeModelo=TM-H6000\nLe_Status_Slip=011\n", {stTOF, stBOF, stMICR}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario(c.scenario);
    TZOViPosPrinter usb;  // the hook asks the model once
    usb.SetHookFolder(libraries.Path());
    usb.SetPorta("DLL:EPSON");
    // The test never calls Ativar: asking for the status is enough to reach the library.
    EXPECT_EQ(usb.LerStatusImpressora().Bits(), c.status.Bits());
  }
  // All cases share the fixture's folder, so this one journal covers them together. Nothing is
  // printed here, so any ComandoTX would be a status request that slipped through to the library.
  for (const std::string& line : libraries.Journal(kEpson)) {
    EXPECT_FALSE(line.starts_with("ComandoTX")) << "requests are not sent: " << line;
  }
}

// Cheque and MICR follow from the model name. When the library gives no serial number, the Serial
// line is left out instead of being written empty.
TEST_F(EpsonHook, InformationRequestsAreAnsweredFromTheLibrary) {
  struct Case {
    const char* name;
    std::string scenario;
    std::string info;
  };
  const Case cases[] = {
      {"a receipt printer", "LeModelo=TM-T20\nLeNumeroSerie=X5QF0123\n",
       "Fabricante=EPSON\nFirmware=A\nModelo=TM-T20\nSerial=X5QF0123\nGuilhotina=1\nCheque=0\n "
       "MICR=0\nAutenticacao=0\n"},
      {"a cheque printer that does not know its number", "LeModelo=TM-H6000IV\n",
       "Fabricante=EPSON\nFirmware=A\nModelo=TM-H6000IV\nGuilhotina=1\nCheque=1\n MICR=1\nAutenticacao=0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZOViPosPrinter usb;
    usb.SetHookFolder(libraries.Path());
    usb.SetPorta("DLL:EPSON");
    Scenario(c.scenario);
    EXPECT_EQ(usb.LerInfoImpressora(), c.info);
    EXPECT_EQ(usb.TemGuilhotina(), 1);
  }
}

TEST_F(EpsonHook, PrintingGoesThroughTheLibrary) {
  Scenario("");
  printer.Ativar();
  printer.Imprimir("x");
  printer.Desativar();
  // The whole journal is compared, so activation and deactivation may add nothing beyond opening
  // and closing the port.
  EXPECT_EQ(libraries.Journal(kEpson),
            (std::vector<std::string>{"IniciaPorta USB", "ComandoTX 27 50 27 116 2 120 10", "FechaPorta"}));
}

// For this library 0 is the failure, the opposite of Elgin's. The second scenario replaces the
// first, so the port opens again and only the sending fails.
TEST_F(EpsonHook, FailuresOfTheLibrary) {
  Scenario("IniciaPorta=0\n");
  EXPECT_EQ(testsupport::ThrownMessage<std::exception>([&] { printer.Ativar(); }, "activated"),
            "Erro ao Abrir porta USB da impressora EPSON");
  EXPECT_FALSE(printer.Ativo());
  // The hook stays attached after the failed opening, which is why it can be dereferenced here.
  EXPECT_FALSE(printer.Hook()->Connected());
  Scenario("ComandoTX=0\n");
  printer.Ativar();
  EXPECT_EQ(testsupport::ThrownMessage<std::exception>([&] { printer.Imprimir("x"); }, "printed"),
            "Erro ao Enviar Dados para porta USB da impressora EPSON");
}

// The hook is used without a printer and its folder is empty. Open requires Init, and both
// transfers require Open; each refusal comes before any library function is needed.
TEST(PrinterHookStates, CallsOutOfOrderAreRefused) {
  testsupport::TempDir folder;
  TEpsonUSBPrinter hook(folder.Path());
  EXPECT_EQ(testsupport::ThrownMessage<EZOViPosPrinterHook>([&] { hook.Open("USB"); }, ""),
            "TEpsonUSBPrinter não foi inicializada");
  EXPECT_EQ(testsupport::ThrownMessage<EZOViPosPrinterHook>([&] { hook.WriteData("x"); }, ""),
            "Não conectado a impressora EPSON");
  EXPECT_EQ(testsupport::ThrownMessage<EZOViPosPrinterHook>([&] { hook.ReadData(1, 100); }, ""),
            "Não conectado a impressora EPSON");
  // Loading stops at the first function it cannot find, and the hook must not count as initialised
  // afterwards.
  EXPECT_EQ(testsupport::ThrownMessage<EZOViPosPrinterHook>([&] { hook.Init(); }, ""),
            "Erro ao carregar a função: IniciaPorta na Biblioteca: libInterfaceEpsonNF.so");
  EXPECT_FALSE(hook.Initialized());
}

// EPSON is expected although it is not registered here, and registering ELGIN again must not move
// it. The scripted class goes in twice and is listed once, at the end.
TEST(PrinterHookRegistry, ClassesKeepTheirOrderAndAreRegisteredOnce) {
  RegistrarClasseHook<TElginUSBPrinter>();
  RegistrarClasseHook<devices::testing::ScriptedHook>();
  RegistrarClasseHook<devices::testing::ScriptedHook>();
  std::vector<std::string> marcas;
  for (const TZOViPosPrinterHookClass& classe : ClassesHook()) marcas.push_back(classe.Brand());
  EXPECT_EQ(marcas, (std::vector<std::string>{"ELGIN", "EPSON", "ROTEIRO"}));
}

}  // namespace
