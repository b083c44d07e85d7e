// The real-time status (DLE EOT) and the printer's information (GS I) of ESC/POS printers.
#include <array>
#include <exception>

#include "devices/printer/dialects/escpos_epson.h"
#include "devices/printer/pos_printer.h"

namespace devices {

namespace {

// One status bit: set (or clear, with `quandoLimpo`) adds the status.
struct BitStatus {
  int bit;
  bool quandoLimpo;
  TZOViPosTipoStatus status;
};

struct PedidoStatus {
  // Becomes a string that ends at the first zero byte, so a request cannot contain one.
  const char* pedido;
  // All four entries must be given: a missing one would be zero-filled and report the status of
  // value 0 whenever bit 0 is set.
  std::array<BitStatus, 4> bits;
};

const PedidoStatus kPedidosImpressora[] = {
    {"\x10\x04\x01",
     {{{2, true, stGavetaAberta}, {3, false, stOffLine}, {5, false, stErro}, {6, false, stImprimindo}}}},
    {"\x10\x04\x02",
     {{{2, false, stTampaAberta}, {3, false, stImprimindo}, {5, false, stSemPapel}, {6, false, stErro}}}},
};
const PedidoStatus kPedidosCheque[] = {
    {"\x10\x04\x05", {{{2, true, stSlip}, {3, false, stAguardandoSlip}, {5, true, stTOF}, {6, true, stBOF}}}},
    {"\x10\x04\x08\x01", {{{2, true, stMICR}, {3, false, stAguardandoSlip}, {5, true, stTOF}, {6, true, stBOF}}}},
};
// The roll sensor: two bits for each state.
const std::string kPedidoPapel = "\x10\x04\x04";
// Both bits of a mask must be set to count: an answer of 1E matches 0C but not 60, so paper is low
// but not out.
constexpr int kPoucoPapel = 0x0C;
constexpr int kFimPapel = 0x60;

bool Bit(int value, int bit) { return (value & (1 << bit)) != 0; }

// The answer's byte, if one came.
int LerByteStatus(TZOViPosPrinter& printer, const std::string& pedido) {
  const std::string resposta = printer.TxRx(pedido, 1);
  // The cast keeps bytes from 80 up positive, so that -1 can only mean no answer.
  return resposta.empty() ? -1 : static_cast<unsigned char>(resposta[0]);
}

void Aplicar(TZOViPosPrinter& printer, const PedidoStatus& pedido, TZOViPosPrinterStatus& status) {
  const int valor = LerByteStatus(printer, std::string(pedido.pedido));
  // Without this exit -1 would read as a byte with every bit set and report false states.
  if (valor < 0) return;
  for (const BitStatus& bit : pedido.bits) {
    // An answer of 12 to the first request has bit 2 clear and adds stGavetaAberta; 16 has it set
    // and adds nothing.
    if (Bit(valor, bit.bit) != bit.quandoLimpo) status.Include(bit.status);
  }
}

const std::string kGsI = "\x1dI";

}  // namespace

void TZOViEscPosEpson::LerStatus(TZOViPosPrinterStatus& aStatus) {
  TZOViPosPrinter& printer = PosPrinter();
  printer.SetAtivo(true);
  try {
    for (const PedidoStatus& pedido : kPedidosImpressora) Aplicar(printer, pedido, aStatus);
    const int papel = LerByteStatus(printer, kPedidoPapel);
    if (papel >= 0) {
      if ((papel & kPoucoPapel) == kPoucoPapel) aStatus.Include(stPoucoPapel);
      if ((papel & kFimPapel) == kFimPapel) aStatus.Include(stSemPapel);
    }
    // The cheque requests go only to a printer known to have that unit.
    if (printer.TemCheque() == 1) {
      for (const PedidoStatus& pedido : kPedidosCheque) Aplicar(printer, pedido, aStatus);
    }
  } catch (const std::exception&) {
    // Statuses found before the failure stay in the set beside this one.
    aStatus.Include(stErroLeitura);
  }
}

std::string TZOViEscPosEpson::LerInfo() {
  TZOViPosPrinter& printer = PosPrinter();
  // The lines outlive a call, so those of an earlier reading are dropped first.
  InfoLines().clear();
  const auto texto = [&](char funcao) { return printer.TxRx(kGsI + funcao, 0, 0, true); };
  AdicionarInfo("Fabricante", texto('B'));
  AdicionarInfo("Firmware", texto('A'));
  AdicionarInfo("Modelo", texto('C'));
  std::string serial;
  try {
    serial = texto('D');
    // An empty answer is asked for once more with the last argument false. If the first request
    // raises, this second one is not made.
    if (serial.empty()) serial = printer.TxRx(kGsI + 'D', 0, 0, false);
  } catch (const std::exception&) {
    // Many printers do not know their serial number: it is left out.
  }
  AdicionarInfo("Serial", serial);
  const std::string recursos = printer.TxRx(kGsI + '2', 1);
  // Without an answer the feature lines are left out, not reported as absent. A byte of 02 has bit
  // 1 set and reports a cutter.
  if (!recursos.empty()) {
    const int valor = static_cast<unsigned char>(recursos[0]);
    AdicionarInfo("Guilhotina", Bit(valor, 1));
    AdicionarInfo("Cheque", Bit(valor, 3));
    AdicionarInfo(" MICR", Bit(valor, 3));
    AdicionarInfo("Autenticacao", Bit(valor, 6));
  }
  return InfoComoTexto();
}

// The firmware request serves as a probe, which is why it comes first. Earlier lines are not
// cleared, and an exception from a request passes to the caller with the lines added so far kept.
bool TZOViEscPosEpson::AdicionarTextosGsI() {
  TZOViPosPrinter& printer = PosPrinter();
  const auto texto = [&](char funcao) { return printer.TxRx(kGsI + funcao, 0, 0, true); };
  const std::string firmware = texto('A');
  if (firmware.empty()) return false;
  AdicionarInfo("Firmware", firmware);
  AdicionarInfo("Fabricante", texto('B'));
  AdicionarInfo("Modelo", texto('C'));
  AdicionarInfo("Serial", texto('D'));
  return true;
}

}  // namespace devices
