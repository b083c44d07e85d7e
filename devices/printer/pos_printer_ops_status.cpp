// Questions to the printer: the request-answer exchange of the dialects, the status before
// and apart from printing, what the printer tells about itself and what it has.
#include <algorithm>
#include <charconv>

#include "devices/printer/pos_printer.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

// The pause between a request and the read of its answer.
constexpr util::wait::Millis kPausaResposta{10};

// Puts the port's time-out and send pause back, whatever happens to the exchange.
class RestaurarPorta {
 public:
  // The old values are read here, so the object must be created before the exchange changes either
  // of them.
  explicit RestaurarPorta(TZOViDevice& device)
      : device_(device), timeOut_(device.TimeOutMilissegundos()), interval_(device.SendBytesInterval()) {}
  ~RestaurarPorta() {
    device_.SetTimeOutMilissegundos(timeOut_);
    device_.SetSendBytesInterval(interval_);
  }
  RestaurarPorta(const RestaurarPorta&) = delete;
  RestaurarPorta& operator=(const RestaurarPorta&) = delete;

 private:
  TZOViDevice& device_;
  int timeOut_;
  int interval_;
};

// The integer after "name=" among Name=Value lines; 0 when absent or not a number.
int ValorInteiro(const std::string& linhas, const std::string& name) {
  for (std::string linha : util::Split(linhas, '\n')) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    // The equals sign is part of the match, so a longer key that merely begins with the name is
    // passed over. The first line that matches decides.
    if (!linha.starts_with(name + "=")) continue;
    const std::string texto = util::Trim(linha.substr(name.size() + 1));
    int value = 0;
    const auto [end, error] = std::from_chars(texto.data(), texto.data() + texto.size(), value);
    // The number must fill the whole text: "1" gives 1, while "1x", an empty value or one too
    // large for an int gives 0.
    return error == std::errc() && end == texto.data() + texto.size() ? value : 0;
  }
  return 0;
}

}  // namespace

// Sends a request and returns the answer. With waitForTerminator, bytesToRead is not a count but
// the code of the character that ends the answer: 10 then means "read up to a line feed", not
// "read ten bytes". An empty command sends nothing and only reads.
std::string TZOViPosPrinter::TxRx(const std::string& aCmd, std::uint8_t bytesToRead, int aTimeOut,
                                  bool waitForTerminator) {
  device_.Limpar();
  GravarLog("TX -> " + aCmd, true);
  int timeOut = aTimeOut;
  // Without a time-out from the caller the port's own is used, raised on TCP to at least
  // kTimeOutMinimoTCP. A positive one from the caller is taken as it is, on TCP too.
  if (timeOut <= 0) {
    timeOut = device_.TimeOutMilissegundos();
    if (device_.IsTCPPort()) timeOut = std::max(timeOut, kTimeOutMinimoTCP);
  }
  std::string answer;
  {
    // The inner block ends the life of this object, so the port has its own values back before the
    // answer is logged.
    const RestaurarPorta restaurar(device_);
    device_.SetTimeOutMilissegundos(timeOut);
    if (!aCmd.empty()) {
      device_.SetSendBytesInterval(0);
      device_.EnviaString(aCmd);
      util::wait::Sleep(kPausaResposta);
    }
    answer = waitForTerminator ? device_.LeString(timeOut, 0, std::string(1, static_cast<char>(bytesToRead)))
                               : device_.LeString(timeOut, bytesToRead);
  }
  GravarLog("RX <- " + answer, true);
  return answer;
}

bool TZOViPosPrinter::PodeLerDaPorta() const {
  // There is no default branch, so a compiler can warn when a new device type is not placed here.
  // A port of type dtNenhum counts as readable.
  switch (device_.DeviceType()) {
    case dtFile:
    case dtParallel:
    case dtRawPrinter: return false;
    case dtNenhum:
    case dtSerial:
    case dtTCP:
    case dtHook:
    case dtUSB:
    case dtBlueTooth: break;
  }
  return true;
}

void TZOViPosPrinter::ExigirLeituraPorta() const {
  if (!PodeLerDaPorta())
    throw EPosPrinterException("Leitura de Informações não disponível na porta: " +
                               DeviceTypeName(device_.DeviceType()));
}

// Runs the read with the printer active and the port open, then puts the active state back as it
// was, after success and exception alike. Only the outermost read closes the port, and only under
// controlePorta_.
void TZOViPosPrinter::ComPortaAberta(const std::function<void()>& read) {
  const bool estavaAtivo = ativo_;
  // A read nested in another (the status read asking what the printer has) leaves the port
  // open for the rest of the outer read.
  ++leiturasEmCurso_;
  const auto restaurar = [&] {
    --leiturasEmCurso_;
    SetAtivo(estavaAtivo);
    if (controlePorta_ && leiturasEmCurso_ == 0) FecharPorta();
  };
  try {
    Ativar();
    AbrirPorta();
    read();
  } catch (...) {
    restaurar();
    throw;
  }
  restaurar();
}

// Makes at least one attempt, even for 0 or a negative count, and stops at the first one without a
// read error. A port that can only be written to is not asked: the answer is stApenasEscrita
// alone.
TZOViPosPrinterStatus TZOViPosPrinter::LerStatusImpressora(int tentativas) {
  const int vezes = std::max(tentativas, 1);
  GravarLog("LerStatusImpressora( " + std::to_string(vezes) + " )");
  TZOViPosPrinterStatus status;
  if (!PodeLerDaPorta()) {
    status = {stApenasEscrita};
  } else {
    ComPortaAberta([&] {
      for (int i = 0; i < vezes; ++i) {
        // Each attempt starts from an empty status, so the read error of a failed one does not
        // cling to the next.
        status = {};
        posPrinterClass_->LerStatus(status);
        if (!status.Has(stErroLeitura)) break;
      }
    });
    // An unread drawer signal is not inverted into an open drawer.
    if (configGaveta_.SinalInvertido && !status.Has(stErroLeitura)) {
      if (status.Has(stGavetaAberta)) {
        status.Exclude(stGavetaAberta);
      } else {
        status.Include(stGavetaAberta);
      }
    }
  }
  if (!status.Empty()) {
    std::string nomes;
    // The walk relies on the status values being consecutive from stErro to kUltimoStatus.
    for (int s = stErro; s <= kUltimoStatus; ++s) {
      if (status.Has(static_cast<TZOViPosTipoStatus>(s)))
        nomes += StatusName(static_cast<TZOViPosTipoStatus>(s)) + ", ";
    }
    GravarLog("   " + nomes);
  }
  return status;
}

// Turns a status that forbids printing into an exception. The table's order decides which one is
// named: with the cover open and no paper, the message speaks of the cover. A read error or a
// write-only port is not in the table, so printing goes on.
void TZOViPosPrinter::VerificarStatusParaImprimir() {
  struct Impedimento {
    TZOViPosTipoStatus status;
    const char* texto;
  };
  static constexpr Impedimento kImpedimentos[] = {
      {stTampaAberta, "com Tampa Aberta"}, {stSemPapel, "Sem Papel"}, {stOffLine, "Desligada"}, {stErro, "em Erro"}};
  const TZOViPosPrinterStatus status = LerStatusImpressora(1);
  for (const Impedimento& impedimento : kImpedimentos) {
    if (status.Has(impedimento.status)) throw EPosPrinterException(std::string("Impressora ") + impedimento.texto);
  }
}

std::string TZOViPosPrinter::LerInfoImpressora() {
  GravarLog("LerInfoImpressora");
  ExigirLeituraPorta();
  std::string info;
  ComPortaAberta([&] {
    info = posPrinterClass_->LerInfo();
    if (!info.empty()) GravarLog("   " + info, true);
  });
  return info;
}

// On a port that cannot be read all four fields become -1, which Recurso returns from then on
// without asking again.
void TZOViPosPrinter::LerRecursosImpressora() {
  if (!PodeLerDaPorta()) {
    temGuilhotina_ = temCheque_ = temAutenticacao_ = temMICR_ = -1;
    return;
  }
  const std::string info = LerInfoImpressora();
  temGuilhotina_ = ValorInteiro(info, "Guilhotina");
  temCheque_ = ValorInteiro(info, "Cheque");
  temAutenticacao_ = ValorInteiro(info, "Autenticacao");
  temMICR_ = ValorInteiro(info, " MICR");
}

// The value -2 means "not asked yet". The parameter refers to one of the four fields that
// LerRecursosImpressora fills together, so it holds the answer after the call. If that read
// throws, the field stays at -2 and the next question asks again.
int TZOViPosPrinter::Recurso(int& value) {
  if (value == -2) LerRecursosImpressora();
  return value;
}

int TZOViPosPrinter::TemGuilhotina() { return Recurso(temGuilhotina_); }
int TZOViPosPrinter::TemCheque() { return Recurso(temCheque_); }
int TZOViPosPrinter::TemAutenticacao() { return Recurso(temAutenticacao_); }
int TZOViPosPrinter::TemMICR() { return Recurso(temMICR_); }

}  // namespace devices
