/*
 * Carries a weight reading from request to number. LePeso sends the request, pauses, and has
 * LeSerial take the newest whole frame and parse it through the virtual InterpretarRepostaPeso.
 * ReadFrame cuts frames out of received_, which Receive fills. Both received_ and aligned_ outlast
 * a call, so a piece left by one read can be completed by the next; code that cuts or clears
 * received_ must keep aligned_ true to where it now begins.
 */
#include "devices/scale/scale_driver.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "devices/ports/device.h"
#include "devices/ports/device_error.h"
#include "devices/ports/device_trace.h"
#include "devices/scale/scale.h"
#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_weight_text.h"
#include "util/datetime.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/number_format.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

using util::wait::Millis;

constexpr int kPausaAposSolicitar = 200;
constexpr int kLeituraMinimaAguardando = 1000;
// How often a read looks at the port while a frame is not whole yet.
constexpr Millis kPassoLeitura{10};
// Most bytes kept waiting for a frame to close: a scale that sends no frame cannot fill memory.
constexpr std::size_t kRecebidoMaximo = 64 * 1024;

TZOViDevice& DeviceOf(TZOViBAL* owner) {
  if (owner == nullptr) throw DeviceError("Essa Classe deve ser instanciada por TZOViBAL");
  return owner->Device();
}

}  // namespace

TZOViBALClass::TZOViBALClass(TZOViBAL* owner) : device_(&DeviceOf(owner)) { device_->SetDefaultValues(); }

void TZOViBALClass::SetAtivo(bool value) {
  if (value) {
    Ativar();
  } else {
    Desativar();
  }
}

void TZOViBALClass::Ativar() {
  if (ativo_) return;
  const std::string linha(80, '-');
  GravaLog("\r\n" + linha + "\r\nATIVAR - " + util::Now().Format("dd/mm/yy hh:nn:ss:zzz") + " - Modelo: " + modeloStr_ +
           " - Porta: " + Device().Porta() + "         Device: " + Device().DeviceToString(false) + "\r\n" + linha +
           "\r\n");
  if (!Device().Porta().empty()) Device().Ativar();
  ativo_ = true;
  ultimaResposta_.clear();
  ultimoPesoLido_ = 0;
  received_.clear();
  aligned_ = false;
}

void TZOViBALClass::Desativar() {
  if (!ativo_) return;
  if (!Device().Porta().empty()) Device().Desativar();
  ativo_ = false;
}

std::string TZOViBALClass::Carimbo() { return " - " + util::Now().Format("hh:nn:ss:zzz"); }

void TZOViBALClass::EnviarSolicitacao(std::string_view bytes, bool registrar, bool limpar) {
  if (registrar) GravaLog(Carimbo() + " TX -> " + std::string(bytes));
  if (limpar) {
    Device().Limpar();
    received_.clear();
  }
  // The answer begins a frame unless older bytes wait before it.
  if (received_.empty() && Device().BytesParaLer() == 0) aligned_ = true;
  // Sent only after the check above: a fast answer already in the port would otherwise pass for
  // older bytes.
  Device().EnviaString(std::string(bytes));
}

ScaleFraming TZOViBALClass::Framing() const {
  if (framing_) return *framing_;
  // PosIni 3 and PosFim 5 give 3 + 5 - 1 = 7 bytes; with both at 0 the sum is -1, raised to 1 so a
  // frame is never empty.
  return FixedFraming(static_cast<std::size_t>(std::max(posIni_ + posFim_ - 1, 1)));
}

std::string TZOViBALClass::ReadNewestFrame(int timeOutMs) { return ReadFrame(timeOutMs, true); }

std::string TZOViBALClass::ReadNextFrame(int timeOutMs) { return ReadFrame(timeOutMs, false); }

// Looks at the port before testing the deadline, so a time-out of 0 still gets one look. With line
// framing, aligned_ set and "A\rB\rC" received, the newest read returns "B\r" and leaves "C" for a
// later read, while the other returns "A\r" and leaves "B\rC".
std::string TZOViBALClass::ReadFrame(int timeOutMs, bool newest) {
  const util::wait::Deadline limite{Millis(std::max(timeOutMs, 0))};
  const ScaleFraming framing = Framing();
  for (;;) {
    Receive(limite);
    std::optional<std::string> quadro;
    while (const std::optional<FrameSpan> inteiro = FirstWholeFrame(received_, framing, aligned_)) {
      quadro = received_.substr(inteiro->begin, inteiro->end - inteiro->begin);
      received_.erase(0, inteiro->end);
      aligned_ = true;
      if (!newest) break;
    }
    if (quadro) return *quadro;
    if (limite.Expired()) throw DeviceError("Tempo esgotado aguardando dados da porta " + Device().Porta());
    util::wait::Sleep(std::min(kPassoLeitura, limite.Remaining()));
  }
}

// Asking only for the bytes already waiting keeps serial and TCP reads short and leaves the
// waiting to ReadFrame; other ports wait here, for at least 1 ms even when the deadline has
// passed.
void TZOViBALClass::Receive(const util::wait::Deadline& limite) {
  if (Device().IsSerialPort() || Device().IsTCPPort()) {
    if (const int esperando = Device().BytesParaLer(); esperando > 0) {
      received_ += Device().LeString(static_cast<int>(kPassoLeitura.count()), esperando);
    }
  } else {
    received_ += Device().LeString(static_cast<int>(std::max<long long>(limite.Remaining().count(), 1)));
  }
  if (received_.size() > kRecebidoMaximo) {
    received_.erase(0, received_.size() - kRecebidoMaximo);
    // The cut may fall inside a frame, so the first byte kept cannot be taken as a beginning.
    aligned_ = false;
  }
}

void TZOViBALClass::SolicitarPeso() { EnviarSolicitacao(scale_frame::Char(scale_frame::kEnq), true, true); }

void TZOViBALClass::LeSerial(int timeOutMs) {
  // Cleared first so that a time-out leaves no old answer beside the error; when only the parse
  // fails, the frame stays in ultimaResposta_.
  ultimoPesoLido_ = 0;
  ultimaResposta_.clear();
  try {
    ultimaResposta_ = ReadNewestFrame(timeOutMs);
    GravaLog(Carimbo() + " RX <- " + ultimaResposta_);
    ultimoPesoLido_ = InterpretarRepostaPeso(ultimaResposta_);
  } catch (const std::exception&) {
    ultimoPesoLido_ = kWeightReadError;
  }
  GravaLog(FechoLeitura());
}

std::string TZOViBALClass::LinhaResultado(std::string_view separador, std::string_view resposta) const {
  return "              UltimoPesoLido: " + util::DoubleToText(ultimoPesoLido_) + std::string(separador) +
         std::string(resposta);
}

std::string TZOViBALClass::FechoLeitura() const { return LinhaResultado(" - Resposta: ", ultimaResposta_); }

double TZOViBALClass::LePeso(int timeOutMs) {
  // Chosen by name: a driver that keeps the default ModeloStr repeats the request while the weight
  // is unstable; the others make one request and one read, and may return the unstable status.
  if (modeloStr_ == "Generica") return AguardarPesoEstavel(timeOutMs, true);
  SolicitarPeso();
  util::wait::Sleep(Millis(kPausaAposSolicitar));
  LeSerial(timeOutMs);
  return ultimoPesoLido_;
}

// Only kWeightUnstable repeats the loop, so a read error ends it. A timeOutMs of 0 or less returns
// kWeightUnstable without a read.
double TZOViBALClass::AguardarPesoEstavel(int timeOutMs, bool solicitar) {
  const util::wait::SteadyTime limite = util::wait::Now() + Millis(timeOutMs);
  double peso = kWeightUnstable;
  while (peso == kWeightUnstable && util::wait::Now() < limite) {
    if (solicitar) {
      SolicitarPeso();
      util::wait::Sleep(Millis(kPausaAposSolicitar));
    }
    const auto restante = std::chrono::duration_cast<Millis>(limite - util::wait::Now()).count();
    // With 300 ms left the read still gets 1000, so the call can outlast timeOutMs; with 3000 left
    // it gets 3000.
    LeSerial(static_cast<int>(std::max<long long>(kLeituraMinimaAguardando, restante)));
    peso = ultimoPesoLido_;
  }
  return peso;
}

double TZOViBALClass::InterpretarRepostaPeso(const std::string& aResposta) { return InterpretarPorPosicao(aResposta); }

double TZOViBALClass::InterpretarPorPosicao(const std::string& aResposta) const {
  if (aResposta.empty() || (posIni_ == 0 && posFim_ == 0)) return 0;
  const std::string campo = util::Trim(util::Copy(aResposta, posIni_, posFim_));
  if (const auto peso = StandardWeight(campo, 1000)) return *peso;
  // Without this an empty field would go on to the status lookup, whose fallback here is 0 and
  // would look like an empty scale.
  if (campo.empty()) throw util::ConvertError("Campo do peso vazio na resposta da balança");
  return StatusFromLetter(campo, 0);
}

bool TZOViBALClass::EnviarPrecoKg(util::Currency, int) {
  throw DeviceError("Modelo " + modeloStr_ + " não possui essa funcionalidade");
}

// Takes frames oldest first so that none is passed over. Weights 1.2, 1.3, 1.3, 1.3 give 1.3; 1.3,
// 1.3, 1.3, 1.2 give kWeightUnstable, as do fewer than three readings. One failed read discards
// the weights already gathered.
void TZOViBALClass::LerVariasVezes(int leituras, int timeOutMs, bool erroComoResposta, std::string_view separador) {
  ultimoPesoLido_ = 0;
  std::vector<double> pesos;
  try {
    for (int i = 0; i < leituras; ++i) {
      ultimaResposta_ = ReadNextFrame(timeOutMs);
      // Needs a framing with closing bytes: on a fixed-length frame this would remove data.
      ultimaResposta_.pop_back();  // its closing byte
      GravaLog(Carimbo() + " RX <- " + ultimaResposta_);
      pesos.push_back(InterpretarRepostaPeso(ultimaResposta_));
    }
    const std::size_t n = pesos.size();
    const bool iguais = n >= 3 && pesos[n - 1] == pesos[n - 2] && pesos[n - 2] == pesos[n - 3];
    ultimoPesoLido_ = iguais ? pesos[n - 1] : kWeightUnstable;
  } catch (const std::exception& error) {
    ultimoPesoLido_ = kWeightReadError;
    if (erroComoResposta) ultimaResposta_ = error.what();
  }
  GravaLog(LinhaResultado(separador, ultimaResposta_));
}

void TZOViBALClass::GravaLog(std::string_view texto, bool traduz, bool adicionaHora) const {
  std::string linha = traduz ? TraduzirBytes(texto) : std::string(texto);
  bool tratado = false;
  if (onGravarLog_) onGravarLog_(linha, tratado);
  // The handler gets the line before the time is added, and setting tratado keeps it out of the
  // file.
  if (tratado || arqLog_.empty()) return;
  if (adicionaHora) linha = "-- " + util::Now().Format("dd/mm hh:nn:ss:zzz") + " - " + linha;
  try {
    util::AppendToFile(arqLog_, linha + "\r\n");
  } catch (const std::exception&) {
    // The trace never stops a reading.
  }
}

}  // namespace devices
