// Feeds arbitrary text to the NF-e reader. Reading may fail only with a runtime error (the
// reader's own messages, conversion errors, a value beyond the fixed-point range); any
// other exception, crash or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "nfe/model/nfe_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pcn::TNFe nfe;
  pcn::TNFeR leitor(nfe);
  leitor.Leitor.SetArquivo(std::string(reinterpret_cast<const char*>(data), size));
  try {
    leitor.LerXml();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
