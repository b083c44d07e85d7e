// What a Custom printer tells about itself (GS I): firmware, model by its identification
// bytes, cutter.
#include <algorithm>
#include <initializer_list>

#include "devices/ports/device_trace.h"
#include "devices/printer/dialects/escpos_custom.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_status_bits.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

using escpos::Byte;

std::string PedidoInfo(int n) { return "\x1dI" + std::string(1, Byte(n)); }

struct NomeModelo {
  // A string rather than a character, because answers may be one or two bytes long.
  std::string resposta;
  const char* nome;
};

// The model named by its answer; an answer no model has is shown as its bytes.
std::string Nome(const std::string& resposta, std::initializer_list<NomeModelo> modelos) {
  // The whole answer must match, length included, so an empty or shortened one matches no model
  // and is shown as bytes.
  const auto modelo =
      std::find_if(modelos.begin(), modelos.end(), [&](const NomeModelo& m) { return m.resposta == resposta; });
  return modelo == modelos.end() ? TraduzirBytes(resposta) : modelo->nome;
}

}  // namespace

std::string TZOViEscCustomPos::LerInfo() {
  TZOViPosPrinter& printer = PosPrinter();
  InfoLines().clear();
  AdicionarInfo("Fabricante", std::string("CUSTOM"));
  AdicionarInfo("Firmware", printer.TxRx(PedidoInfo(3), 4));
  const std::string familia = printer.TxRx(PedidoInfo(1), 1);
  std::string modelo;
  // The first answer decides which request names the model. 142 or 255 leads to request 255 with a
  // two-byte answer: 142 and then 2, 41 gives "Q3X". "_" or "e" leads to request 5 with a one-byte
  // answer. Any other family is shown as its bytes, without a second request.
  if (familia == std::string(1, Byte(142)) || familia == std::string(1, Byte(255))) {
    modelo = Nome(printer.TxRx(PedidoInfo(255), 2),
                  {{{Byte(2), Byte(10)}, "K3"}, {{Byte(2), Byte(41)}, "Q3X"}, {{Byte(2), Byte(79)}, "Q3X ETH"}});
  } else if (familia == "_" || familia == "e") {
    modelo = Nome(printer.TxRx(PedidoInfo(5), 1), {{{Byte(188)}, "KUBE II"}, {{Byte(166)}, "KUBE II ETH"}});
  } else {
    modelo = TraduzirBytes(familia);
  }
  AdicionarInfo("Modelo", modelo);
  const std::string recursos = printer.TxRx(PedidoInfo(2), 1);
  // Without an answer the cutter line is left out instead of reported as absent. An answer of 0x02
  // has bit 1 set and reports a cutter.
  if (!recursos.empty()) AdicionarInfo("Guilhotina", BitLigado(static_cast<unsigned char>(recursos[0]), 1));
  return InfoComoTexto();
}

}  // namespace devices
