// Daruma's status answers (ENQ and GS ENQ), its information requests and the configuration
// it gets at activation.
#include <charconv>
#include <exception>

#include "devices/printer/dialects/escpos_daruma.h"
#include "devices/printer/dialects/escpos_epson_bytes.h"
#include "devices/printer/dialects/escpos_status_bits.h"
#include "devices/printer/pos_printer.h"
#include "util/strings.h"

namespace devices {

namespace {

using escpos::Byte;

const std::string kEsc = "\x1b";
const std::string kEnq = "\x05";
const std::string kGsEnq = "\x1d\x05";
// Both answers are one byte, so the first number is 0 throughout. The two tables overlap on paper,
// cover, error and off-line; busy comes from this one, low paper and the drawer from the next.
constexpr BitStatus kBitsEnq[] = {
    {0, 0, false, stImprimindo}, {0, 3, false, stErro},        {0, 4, true, stOffLine},
    {0, 5, false, stSemPapel},   {0, 7, false, stTampaAberta},
};
constexpr BitStatus kBitsGsEnq[] = {
    {0, 0, false, stPoucoPapel}, {0, 1, false, stSemPapel}, {0, 3, false, stOffLine},
    {0, 4, true, stTampaAberta}, {0, 6, false, stErro},     {0, 7, false, stGavetaAberta},
};
constexpr char kFimResposta = '\r';
// Models numbered up to this one have the narrower condensed characters.
constexpr int kUltimoModeloEstreito = 20000;

// ESC 198: thirty "X" (settings kept as they are), the flag of the narrow condensed
// characters, nine "X".
std::string ComandoConfiguracao(char condensadoEstreito) {
  // Forty characters follow the command byte, and the flag is the 31st.
  return kEsc + Byte(198) + std::string(30, 'X') + condensadoEstreito + std::string(9, 'X');
}

// A whole decimal number, or 0.
int Numero(const std::string& texto) {
  int value = 0;
  const char* end = texto.data() + texto.size();
  // The whole text must be digits, apart from a leading minus: "48" gives 48, while "48a", " 48",
  // an empty text and a number too large for int give 0.
  const auto [ptr, error] = std::from_chars(texto.data(), end, value);
  return error == std::errc() && ptr == end ? value : 0;
}

}  // namespace

void TZOViEscDaruma::Configurar() {
  // Reset first, so that an early return or a read error leaves ComandoInicializa sending the
  // default configuration.
  configurado_ = false;
  TZOViPosPrinter& printer = PosPrinter();
  TZOViDevice& device = printer.Device();
  if (!device.IsSerialPort() && !device.IsTCPPort() && !device.IsDLLPort()) return;
  // Called for the lines it stores, which ValorInfo reads below; the returned text is not needed.
  LerInfo();
  if (const std::string colunas = ValorInfo("Colunas"); !colunas.empty())
    printer.SetColunasFonteNormal(Numero(colunas));
  // Model 20000 is still narrow and 20001 is not. A model that is not a number counts as 0 and so
  // as narrow.
  const bool estreito = Numero(ValorInfo("Modelo")) <= kUltimoModeloEstreito;
  RazaoColunaFonte().Condensada = estreito ? 0.8421 : 0.75;
  device.EnviaString(ComandoConfiguracao(estreito ? '1' : '0'));
  // Set last, once the command has been handed to the device without an exception.
  configurado_ = true;
}

std::string TZOViEscDaruma::ComandoInicializa() {
  // The configuration goes ahead of the base class's commands, and is left out once Configurar has
  // sent the one that fits the printer.
  return (configurado_ ? std::string() : ComandoConfiguracao('1')) + TZOViPosPrinterClass::ComandoInicializa();
}

void TZOViEscDaruma::LerStatus(TZOViPosPrinterStatus& aStatus) {
  try {
    // One handler covers both requests: if the first raises, the second is not sent and the read
    // error is added to the status.
    LerBitsStatus(PosPrinter(), kEnq, 1, 1, kBitsEnq, aStatus);
    LerBitsStatus(PosPrinter(), kGsEnq, 1, 1, kBitsGsEnq, aStatus);
  } catch (const std::exception&) {
    aStatus.Include(stErroLeitura);
  }
}

std::string TZOViEscDaruma::LerInfo() {
  TZOViPosPrinter& printer = PosPrinter();
  const auto texto = [&](int pedido) { return printer.TxRx(kEsc + Byte(pedido), kFimResposta, 0, true); };
  // Emptied first, so that Configurar finds the values of this reading and not those of an earlier
  // one.
  InfoLines().clear();
  AdicionarInfo("Fabricante", std::string("Daruma"));
  AdicionarInfo("Firmware", texto(199));
  AdicionarInfo("Modelo", texto(195));
  const std::string configuracao = texto(229);
  AdicionarInfo("Guilhotina", util::Copy(configuracao, 9, 1));
  const std::string largura = util::Copy(configuracao, 12, 1);
  // "2" means 34 columns and "1" means 52; anything else, an empty answer included, gives 48.
  AdicionarInfo("Colunas", std::string(largura == "2" ? "34" : largura == "1" ? "52" : "48"));
  AdicionarInfo("CodPage", util::Copy(configuracao, 40, 1));
  return InfoComoTexto();
}

}  // namespace devices
