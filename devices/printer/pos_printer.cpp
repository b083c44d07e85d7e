/*
 * Connects the tag processor, the line buffer, the current dialect and the device port of a
 * receipt printer, and manages the state between them. Activation attaches the hook, identifies a
 * USB printer, opens the port and lets the dialect configure itself; the first two steps can
 * change the model, so they come before the port opens. Text reaches the port through
 * EnviarStringDevice, which opens the port on demand and puts the initialisation in front while
 * inicializada_ is false. That flag and ativo_ are separate from the port's own open state, so a
 * port can be open while the printer is not active.
 */
#include "devices/printer/pos_printer.h"

#include <exception>

#include "devices/ports/device_trace.h"
#include "devices/ports/usb_device_api.h"
#include "devices/printer/pos_printer_vocabulary.h"
#include "devices/printer/printer_hook.h"
#include "util/datetime.h"
#include "util/files.h"

namespace devices {

namespace {

const std::string kLinhaSeparadora = "\r\n" + std::string(80, '-') + "\r\n";

std::string Carimbo() { return util::Now().Format("dd/mm/yy hh:nn:ss:zzz"); }

}  // namespace

// The dialect is set here so that posPrinterClass_ can be dereferenced without a check from the
// start. The handlers capture this, which holds because the class cannot be copied.
TZOViPosPrinter::TZOViPosPrinter() {
  device_.SetTimeOutMilissegundos(kTimeOutPorta);
  device_.WinUSB().SetHardwareType(htPOSPrinter);
  ownedDialect_ = CriarDialeto(ppTexto);
  posPrinterClass_ = ownedDialect_.get();
  RegistrarTagsPosPrinter(tagProcessor_);
  tagProcessor_.SetOnTraduzirTag([this](const std::string& tag, std::string& out) { TratarTag(tag, out); });
  tagProcessor_.SetOnAdicionarBlocoResposta([this](const std::string& piece) { TratarBlocoResposta(piece); });
  tagProcessor_.SetOnTraduzirTagBloco([this](const std::string& tag, const std::string& content, std::string& out) {
    TratarTagBloco(tag, content, out);
  });
  buffer_.SetOnChange([this] { EsvaziarBuffer(); });
}

// The hook is released in the body, while device_ and the other members still exist.
TZOViPosPrinter::~TZOViPosPrinter() { LiberarHook(); }

// Takes a snapshot: a handler set later is not the one restored, and without this call leaving an
// external dialect restores an empty handler.
void TZOViPosPrinter::Loaded() { onEnviarStringDeviceDefault_ = onEnviarStringDevice_; }

// The failing steps come before the members change, so a throw keeps the old model and dialect,
// though the printer has already been deactivated. References taken earlier from PosPrinter() to
// an owned dialect end here.
void TZOViPosPrinter::SetModelo(TZOViPosPrinterModelo value) {
  if (value == modelo_) return;
  if (ativo_) Desativar();
  GravarLog("SetModelo(" + ModeloName(value) + ")");
  if (value == ppExterno && modeloExterno_ == nullptr) throw EPosPrinterException("Nenhum Modelo Externo atribuído");
  std::unique_ptr<TZOViPosPrinterClass> novo = value == ppExterno ? nullptr : CriarDialeto(value);
  // An external dialect may have put its own send handler in place, so leaving it brings back the
  // one kept by Loaded.
  if (modeloExterno_ != nullptr && posPrinterClass_ == modeloExterno_)
    onEnviarStringDevice_ = onEnviarStringDeviceDefault_;
  ownedDialect_ = std::move(novo);
  posPrinterClass_ = value == ppExterno ? modeloExterno_ : ownedDialect_.get();
  modelo_ = value;
}

void TZOViPosPrinter::SetModeloExterno(TZOViPosPrinterClass* value) {
  // Setting the same dialect again does nothing, even after another model was chosen;
  // SetModelo(ppExterno) selects it again.
  if (value == modeloExterno_) return;
  GravarLog("SetModeloExterno()");
  if (value == nullptr) {
    // This must run before modeloExterno_ is cleared, because SetModelo compares against it to
    // decide whether to restore the send handler.
    SetModelo(ppTexto);
    modeloExterno_ = nullptr;
    return;
  }
  ownedDialect_.reset();
  modeloExterno_ = value;
  posPrinterClass_ = value;
  modelo_ = ppExterno;
  value->Configurar();
}

void TZOViPosPrinter::SetAtivo(bool value) {
  if (value == ativo_) return;
  if (value) {
    Ativar();
  } else {
    Desativar();
  }
}

// The ratio is the width of a condensed character against a normal one, and the result is cut to
// whole columns: 48 columns at 0.75 give 64, at 0.7 they give 68. A ratio of 0 or less counts as
// normal width.
int TZOViPosPrinter::ColunasFonteCondensada() const {
  const double razao = posPrinterClass_->RazaoColunaFonte().Condensada;
  return razao > 0 ? static_cast<int>(colunasFonteNormal_ / razao) : colunasFonteNormal_;
}

int TZOViPosPrinter::ColunasFonteExpandida() const {
  const double razao = posPrinterClass_->RazaoColunaFonte().Expandida;
  return razao > 0 ? static_cast<int>(colunasFonteNormal_ / razao) : colunasFonteNormal_;
}

int TZOViPosPrinter::Colunas() const {
  // Condensed wins when both fonts are on.
  if (fonteStatus_.Has(ftCondensado)) return ColunasFonteCondensada();
  if (fonteStatus_.Has(ftExpandido)) return ColunasFonteExpandida();
  return colunasFonteNormal_;
}

void TZOViPosPrinter::Ativar() {
  if (ativo_) return;
  std::string banner =
      kLinhaSeparadora + "ATIVAR - " + Carimbo() + "\r\n" + "  - Modelo.: " + posPrinterClass_->ModeloStr() + "\r\n" +
      "  - TimeOut: " + std::to_string(device_.TimeOutMilissegundos()) + " milissegundos\r\n" +
      "  - Porta..: " + Porta() + "\r\n" + "  - Tipo...: " + DeviceTypeName(device_.DeviceType()).substr(2);
  if (device_.IsSerialPort()) banner += "\r\n  - Params.: " + device_.DeviceToString(false);
  GravarLog(banner + kLinhaSeparadora, false, false);
  ConfigurarHook();
  IdentificarDispositivoUSB();
  device_.Ativar();
  // Set before Configurar because Desativar returns at once while this is false, and the handler
  // below relies on it to close the port.
  ativo_ = true;
  try {
    posPrinterClass_->Configurar();
  } catch (...) {
    // A printer that could not be configured (one that does not answer) is not left active.
    Desativar();
    throw;
  }
  // Configurar may have sent bytes and so set the flag; clearing it makes the next send carry the
  // initialisation.
  inicializada_ = false;
  ResetCapabilities();
}

void TZOViPosPrinter::IdentificarDispositivoUSB() {
  // These starting values mean that a detection that changes neither leaves the model as it is.
  TZOViUSBHardwareType tipoHardware = htPOSPrinter;
  int protocolo = 0;
  device_.DetectarTipoEProtocoloDispositivoUSB(tipoHardware, protocolo);
  if (tipoHardware == htLabelPrinter || tipoHardware == htFiscal)
    throw EPosPrinterException("Porta: " + Porta() + " não está conectada a uma Impressora");
  // Only 1 to kUltimoModelo - 1 is cast to a model. During activation ativo_ is still false, so
  // SetModelo does not deactivate anything.
  if (protocolo > 0 && protocolo < kUltimoModelo) SetModelo(static_cast<TZOViPosPrinterModelo>(protocolo));
}

void TZOViPosPrinter::Desativar() {
  if (!ativo_) return;
  GravarLog(kLinhaSeparadora + "DESATIVAR - " + Carimbo() + kLinhaSeparadora, false, false);
  device_.Desativar();
  ativo_ = false;
  inicializada_ = false;
  ResetCapabilities();
}

// -2 marks a value not yet read, as distinct from the -1 of a port that cannot be read.
void TZOViPosPrinter::ResetCapabilities() {
  temGuilhotina_ = -2;
  temCheque_ = -2;
  temAutenticacao_ = -2;
  temMICR_ = -2;
}

// The handler gets the line without the time stamp, and by setting tratado it keeps the line out
// of the file.
void TZOViPosPrinter::GravarLog(const std::string& aString, bool traduz, bool adicionaTempo) {
  std::string line = traduz ? TraduzirBytes(aString) : aString;
  if (onGravarLog_) {
    bool tratado = false;
    onGravarLog_(line, tratado);
    if (tratado) return;
  }
  if (arqLog_.empty()) return;
  if (adicionaTempo) line = "-- " + util::Now().Format("dd/mm hh:nn:ss:zzz") + " - " + line;
  try {
    util::AppendToFile(arqLog_, line + "\r\n");
  } catch (const std::exception&) {
    // The log never stops the printer.
  }
}

void TZOViPosPrinter::AbrirPorta() {
  if (device_.Ativo()) return;
  GravarLog("Ativando a porta: " + Porta());
  device_.Ativar();
}

void TZOViPosPrinter::FecharPorta() {
  if (!device_.Ativo()) return;
  GravarLog("Desativando a porta: " + Porta());
  device_.Desativar();
  // A serial port keeps the flag across a close; on other ports the next send initialises the
  // printer again, which with controlePorta_ means once per send.
  if (!device_.IsSerialPort()) inicializada_ = false;
}

void TZOViPosPrinter::EnviarStringDevice(std::string aString) {
  if (aString.empty()) return;
  AbrirPorta();
  try {
    if (!inicializada_) {
      const std::string inicializa = posPrinterClass_->ComandoInicializa();
      // An empty initialisation, or one already inside the bytes, counts as sent, so it does not
      // go out twice.
      inicializada_ = inicializa.empty() || aString.find(inicializa) != std::string::npos;
      // The reset command goes out alone and leaves the flag false, so the initialisation travels
      // with the following send instead of being wiped by the reset.
      if (!inicializada_ && aString != posPrinterClass_->Cmd().Zera) {
        GravarLog("EnviarStringDevice - Inicializando: " + inicializa, true);
        aString = inicializa + aString;
        inicializada_ = true;
      }
    }
    bool tratado = false;
    if (onEnviarStringDevice_) onEnviarStringDevice_(aString, tratado);
    if (tratado) {
      GravarLog("OnEnviarStringDevice(" + aString + ")", true);
    } else {
      GravarLog("EnviarStringDevice(" + aString + ")", true);
      device_.EnviaString(aString);
    }
  } catch (...) {
    // A port managed per send is closed on failure too, then the error goes on to the caller.
    if (controlePorta_) FecharPorta();
    throw;
  }
  if (controlePorta_) FecharPorta();
}

}  // namespace devices
