// The stand-in of Elgin's printer library (libHprtPrinter.so): a printer object, a port, and
// a line that takes the bytes written and answers a write with the reply the scenario
// gives for it.
//
//   [HprtPrinter]
//   PrtPrinterCreatorW=0      the result of each call (0 = success)
//   PrtPortOpenW=0
//   PrtPortClose=0
//   [respostas]
//   16 4 1=22                 the bytes a read gets after a write of these bytes
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "devices/printer/printer_hook_elgin_api.h"
#include "standins/printerhooks/standin_scenario.h"

namespace {

// The one printer object the library hands out.
struct Printer {
  std::string lastWrite;
};
Printer impressoraUnica;

printerhooks::Scenario Cenario();

}  // namespace

extern "C" {

int PrtPrinterCreatorW(void** printer, const char* model) {
  const printerhooks::Scenario cenario = Cenario();
  cenario.Journal(std::string("PrtPrinterCreatorW ") + model);
  const int result = cenario.Integer("PrtPrinterCreatorW", 0);
  *printer = result == 0 ? &impressoraUnica : nullptr;
  return result;
}

int PrtPortOpenW(void*, const char* port) {
  const printerhooks::Scenario cenario = Cenario();
  cenario.Journal(std::string("PrtPortOpenW ") + port);
  return cenario.Integer("PrtPortOpenW", 0);
}

int PrtPortClose(void*) {
  const printerhooks::Scenario cenario = Cenario();
  cenario.Journal("PrtPortClose");
  return cenario.Integer("PrtPortClose", 0);
}

int PrtDirectIO(void* printer, const unsigned char* writeData, unsigned int writeCount, unsigned char* readData,
                unsigned int readCapacity, unsigned int* readCount) {
  const printerhooks::Scenario cenario = Cenario();
  Printer& impressora = *static_cast<Printer*>(printer);
  if (writeCount > 0) {
    impressora.lastWrite.assign(reinterpret_cast<const char*>(writeData), writeCount);
    cenario.Journal("PrtDirectIO " + printerhooks::DecimalBytes(impressora.lastWrite));
  }
  if (readCount != nullptr) {
    const std::string resposta =
        printerhooks::BytesFromDecimal(cenario.Text(printerhooks::DecimalBytes(impressora.lastWrite), "", "respostas"));
    impressora.lastWrite.clear();
    *readCount = std::min(static_cast<unsigned int>(resposta.size()), readCapacity);
    std::memcpy(readData, resposta.data(), *readCount);
  }
  return 0;
}

}  // extern "C"

static_assert(std::is_same_v<decltype(PrtPrinterCreatorW), devices::hprt::PrtPrinterCreatorW>);
static_assert(std::is_same_v<decltype(PrtPortOpenW), devices::hprt::PrtPortOpenW>);
static_assert(std::is_same_v<decltype(PrtPortClose), devices::hprt::PrtPortClose>);
static_assert(std::is_same_v<decltype(PrtDirectIO), devices::hprt::PrtDirectIO>);

namespace {

printerhooks::Scenario Cenario() {
  return printerhooks::Scenario("HprtPrinter", reinterpret_cast<const void*>(&PrtPrinterCreatorW));
}

}  // namespace
