/*
 * Makes a library of function calls look like a printer that answers ESC/POS queries on a port.
 * WriteData catches status and information requests and only notes them; other data goes to the
 * library as it is. The next ReadData takes the noted request, asks the library and builds the
 * reply in the form the caller expects from the wire. A query therefore needs its write and then
 * its read on the same hook.
 */
#include "devices/printer/printer_hook_epson.h"

#include <cstring>
#include <vector>

#include "util/cp1252.h"
#include "util/strings.h"

namespace devices {

namespace {

constexpr char kDle = 16;
constexpr char kEot = 4;
constexpr char kGs = 29;
constexpr char kFs = 28;
// Marks that no information request is waiting.
constexpr char kSemInformacao = ' ';

// A text the library wrote into a buffer of `tamanho` characters, trimmed; its bytes are
// kept as a printer's answer would be.
std::string TextoDoBuffer(const std::vector<char>& buffer, int tamanho) {
  // strnlen stops at the first zero byte or at `tamanho`, so an unterminated text is not read past
  // its buffer.
  return util::Trim(std::string(buffer.data(), strnlen(buffer.data(), static_cast<std::size_t>(tamanho))));
}

}  // namespace

TEpsonUSBPrinter::TEpsonUSBPrinter(std::string pasta) : TZOViPosPrinterHook(std::move(pasta)) {
  SetPrinterName("EPSON");
  SetLibName(kLibName);
}

TEpsonUSBPrinter::~TEpsonUSBPrinter() { ShutdownAoDestruir(); }

void TEpsonUSBPrinter::LoadFunctions() {
  // Each entry point is required: one that is missing makes Init raise.
  CarregarFuncaoDLL("IniciaPorta", dll_.xIniciaPorta);
  CarregarFuncaoDLL("FechaPorta", dll_.xFechaPorta);
  CarregarFuncaoDLL("ComandoTX", dll_.xComandoTX);
  CarregarFuncaoDLL("Le_Status", dll_.xLeStatus);
  CarregarFuncaoDLL("Le_Status_Slip", dll_.xLeStatusSlip);
  CarregarFuncaoDLL("Le_Status_Gaveta", dll_.xLeStatusGaveta);
  CarregarFuncaoDLL("LeModelo", dll_.xLeModelo);
  CarregarFuncaoDLL("LeNumeroSerie", dll_.xLeNumeroSerie);
  CarregarFuncaoDLL("LeMICR", dll_.xLeMICR);
}

void TEpsonUSBPrinter::UnloadLibrary() {
  TZOViPosPrinterHook::UnloadLibrary();
  dll_ = {};
}

void TEpsonUSBPrinter::Init() {
  if (Initialized()) return;
  TZOViPosPrinterHook::Init();
  // Requests and the model name from an earlier session must not leak into this one, which may
  // face another printer.
  statusToRead_ = 0;
  infoToRead_ = kSemInformacao;
  modelo_.clear();
}

void TEpsonUSBPrinter::Open(const std::string& aPort) {
  // This library answers 1 on success, and takes the port name in code page 1252.
  AbrirPorta(aPort,
             [this](const std::string& porta) { return dll_.xIniciaPorta(util::Utf8ToCp1252(porta).c_str()) == 1; });
}

void TEpsonUSBPrinter::Close() {
  FecharPorta([this] { return dll_.xFechaPorta() == 1; });
}

void TEpsonUSBPrinter::WriteData(const std::string& aData) {
  EnsureConnected();
  // The two-byte guard keeps the prefix tests below within the data; shorter data goes straight to
  // the library.
  const bool pedido = aData.size() >= 2;
  if (pedido && aData[0] == kDle && aData[1] == kEot) {
    // The bytes 16, 4, 2 note request 2; without a third byte the value is 0, meaning nothing is
    // pending. Only the start of the data is examined, so a query must be sent in a write of its
    // own.
    statusToRead_ = aData.size() > 2 ? static_cast<unsigned char>(aData[2]) : 0;
  } else if (pedido && aData[0] == kGs && aData[1] == 'I') {
    infoToRead_ = aData.size() > 2 ? aData[2] : kSemInformacao;
  } else if (pedido && aData[0] == kFs && aData[1] == 'b') {
    infoToRead_ = 'b';
  } else if (dll_.xComandoTX(aData.data(), static_cast<int>(aData.size())) != 1) {
    ErroEnvio();
  }
}

std::string TEpsonUSBPrinter::ReadData(int, int) {
  EnsureConnected();
  // Status goes before information: with both waiting, the first read returns the status byte and
  // the second the information. Each request is cleared before it is answered, so it is served
  // once even if answering raises.
  if (statusToRead_ != 0) {
    const int pedido = statusToRead_;
    statusToRead_ = 0;
    return std::string(1, static_cast<char>(StatusByte(pedido)));
  }
  if (infoToRead_ != kSemInformacao) {
    const char pedido = infoToRead_;
    infoToRead_ = kSemInformacao;
    return Informacao(pedido);
  }
  // With no request noted there is nothing to return, and the library is not asked.
  return {};
}

// Rebuilds the status byte for request `pedido` from the library's own codes. The same code can
// land on different bits: 32 sets bit 5 for request 2 but bit 6 for request 4. An unknown request
// gives 0, which ReadData still returns as one byte.
int TEpsonUSBPrinter::StatusByte(int pedido) {
  int valor = 0;
  switch (pedido) {
    case 1:
      if (dll_.xLeStatusGaveta() == 2) valor |= 1 << 2;
      break;
    case 2: {
      const int status = dll_.xLeStatus();
      if (status == 0) valor |= 1 << 6;
      if (status == 9) valor |= 1 << 2;
      if (status == 32) valor |= 1 << 5;
      break;
    }
    case 4: {
      const int status = dll_.xLeStatus();
      if (status == 5) valor |= 1 << 2;
      if (status == 32) valor |= 1 << 6;
      break;
    }
    case 5: {
      // Zero-filled, so positions the library leaves untouched count as not '1'.
      std::vector<char> situacao(epsonnf::kTamanhoSituacaoSlip + 1, '\0');
      dll_.xLeStatusSlip(situacao.data());
      // Bits 1 and 2 are set in every reply. "111" gives 6 + 8 = 14, while "100" gives 6 + 8 + 32
      // + 64 = 110.
      valor = 6;
      if (situacao[0] == '1') valor |= 1 << 3;
      if (situacao[1] != '1') valor |= 1 << 5;
      if (situacao[2] != '1') valor |= 1 << 6;
      break;
    }
    default: break;
  }
  return valor;
}

std::string TEpsonUSBPrinter::Informacao(char pedido) {
  switch (pedido) {
    // The reply is a single byte, 10 when the model name contains "H6000" and 2 otherwise,
    // including when the name could not be read.
    case '2': return std::string(1, Modelo().find("H6000") != std::string::npos ? '\x0a' : '\x02');
    case 'A': return "A";
    case 'B': return "_EPSON";
    case 'C': return Modelo();
    case 'D': {
      std::vector<char> numero(epsonnf::kTamanhoTexto + 1, '\0');
      if (dll_.xLeNumeroSerie(numero.data()) != 1) return {};
      return TextoDoBuffer(numero, epsonnf::kTamanhoTexto);
    }
    default: return {};
  }
}

const std::string& TEpsonUSBPrinter::Modelo() {
  // Asked once and kept until the next Init; a failed or blank answer leaves it empty, so the next
  // call asks again.
  if (modelo_.empty()) {
    std::vector<char> modelo(epsonnf::kTamanhoTexto + 1, '\0');
    if (dll_.xLeModelo(modelo.data()) == 1) modelo_ = TextoDoBuffer(modelo, epsonnf::kTamanhoTexto);
  }
  return modelo_;
}

bool TEpsonUSBPrinter::CanInitilize(const std::string& pasta) { return BibliotecaPresente(pasta, kLibName); }

}  // namespace devices
