/*
 * Sends one status request and translates the answer into printer states through a table supplied
 * by the dialect, adding to the states already in the set.
 */
#include "devices/printer/dialects/escpos_status_bits.h"

#include "devices/printer/pos_printer.h"

namespace devices {

void LerBitsStatus(TZOViPosPrinter& printer, const std::string& pedido, std::uint8_t tamanho, std::size_t minimo,
                   std::span<const BitStatus> bits, TZOViPosPrinterStatus& status) {
  const std::string resposta = printer.TxRx(pedido, tamanho);
  if (resposta.size() < minimo) throw EPosPrinterException("Leitura Status, retorno inválido");
  for (const BitStatus& bit : bits) {
    if (bit.byte >= resposta.size()) continue;
    const int value = static_cast<unsigned char>(resposta[bit.byte]);
    // With quandoLimpo false a set bit adds the state; with true a clear bit does.
    if (BitLigado(value, bit.bit) != bit.quandoLimpo) status.Include(bit.status);
  }
}

}  // namespace devices
