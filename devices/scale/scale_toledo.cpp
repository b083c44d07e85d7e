/*
 * Reads Toledo answers in several framings, sends the one-letter self-checkout commands and
 * uploads prices. InterpretarRepostaPeso asks CampoDoProtocolo for the field, its divisor and any
 * status, then cleans the text with TratarRetornoPeso before converting it. CampoDoProtocolo also
 * records the framing's name in fpProtocolo_, which FechoLeitura adds to the trace, so the name is
 * that of the answer parsed last only once the parse has run. The order of the framing tests
 * matters, because one answer can fit more than one shape.
 */
#include "devices/scale/scale_toledo.h"

#include "devices/ports/device.h"
#include "devices/scale/scale_frame.h"
#include "devices/scale/scale_toledo_status.h"
#include "devices/scale/scale_weight_text.h"
#include "util/strings.h"
#include "util/wait.h"

namespace devices {

namespace {

using namespace scale_frame;

constexpr int kPausaAposPreco = 200;
constexpr double kTresDecimais = 1000;
constexpr double kDuasDecimais = 100;

// The self-checkout status texts made letters, the signs dropped; `negativo` tells whether a
// minus sign was among them.
std::string TratarRetornoPeso(std::string_view campo, bool& negativo) {
  std::string texto = util::Trim(campo);
  negativo = false;
  if (texto.empty()) return texto;
  // The status texts are replaced while their signs are still there; once "+" is removed they
  // would no longer match. "-III,III" becomes "NNNNN" and so does not set `negativo`, whereas
  // "-01,250" becomes "01,250" and does.
  texto = util::ReplaceAll(texto, "+III,III", "IIIII");
  texto = util::ReplaceAll(texto, "-III,III", "NNNNN");
  texto = util::ReplaceAll(texto, "+SSS,SSS", "SSSSS");
  texto = util::ReplaceAll(texto, "+", "");
  negativo = texto.find('-') != std::string::npos;
  return util::ReplaceAll(texto, "-", "");
}

}  // namespace

void TZOViBALSelfCheckout::Comando(char letra, std::string_view rotulo) {
  Device().EnviaString(Char(letra));
  GravaLog(Carimbo() + std::string(rotulo));
}

// Activating and deactivating send the same 'T', and switching the display on and off the same
// 'L'; only the traced label differs.
void TZOViBALSelfCheckout::AtivarTara() { Comando('T', " Ativar Tara"); }
void TZOViBALSelfCheckout::DesativarTara() { Comando('T', " Desativar Tara"); }
void TZOViBALSelfCheckout::ZerarDispositivo() { Comando('Z', " Zerar Dispositivo"); }
void TZOViBALSelfCheckout::LigarDisplay() { Comando('L', " LigarDisplay"); }
void TZOViBALSelfCheckout::DesligarDisplay() { Comando('L', " DesligarDisplay"); }

TZOViBALToledo::TZOViBALToledo(TZOViBAL* owner) : TZOViBALSelfCheckout(owner) {
  SetModeloStr("Toledo");
  SetFraming(ClosedFraming(Char(kStx), Char(kEtx) + Char(kCr)));
}

TZOViBALToledo::Quadro TZOViBALToledo::CampoDoProtocolo(const std::string& aResposta) {
  const long long p = LastPosOf(kStx, aResposta);
  // Tested first, because its ETX would also satisfy the Protocolo B test below. With the STX at
  // position 1, "02" is at 2 and 3, the weight at 7 to 12 and the ETX at 61.
  if (util::Copy(aResposta, p + 1, 2) == "02" && util::Copy(aResposta, p + 60, 1) == Char(kEtx)) {
    SetUltimaResposta(UpTo(aResposta, p, kEtx));
    fpProtocolo_ = "Protocolo Eth";
    return {util::Trim(util::Copy(aResposta, p + 6, 6)), kTresDecimais, std::nullopt};
  }
  if (util::Copy(aResposta, p + 21, 1) == Char(kCr)) {
    fpProtocolo_ = "Protocolo A";
    // Bit 3 of the frame's 9th character, right after the weight, marks two decimals.
    const double divisor =
        HasTwoDecimalsBit(aResposta, static_cast<std::size_t>(p + 8)) ? kDuasDecimais : kTresDecimais;
    return {util::Trim(util::Copy(aResposta, p + 2, 6)), divisor, std::nullopt};
  }
  // Takes whatever lies between the last STX and the next ETX, so it must come after the two
  // stricter layouts.
  if (const long long etx = PosOf(kEtx, aResposta, p + 1); etx > 0) {
    fpProtocolo_ = "Protocolo B";
    return {util::Trim(util::Copy(aResposta, p + 1, etx - p - 1)), kTresDecimais, std::nullopt};
  }
  const long long stx = PosOf(kStx, aResposta);
  long long cr = PosOf(kCr, aResposta, stx + 1);
  // With no CR the end is taken as one past the last byte, so STX and 15 more bytes still measure
  // 16 (17 - 1) and match P03.
  if (cr == 0) cr = static_cast<long long>(aResposta.size()) + 1;
  const bool p03 =
      (util::Copy(aResposta, 1, 1) == Char(kStx) && util::Copy(aResposta, 17, 1) == Char(kCr)) || cr - stx == 16;
  if (p03) {
    // The continuous output: STX, status bytes A, B and C, six weight digits, six tare digits.
    fpProtocolo_ = "Protocolo P03";
    const std::string quadro = UpTo(aResposta, stx, kCr);
    const std::string campo = util::Copy(quadro, 5, 6);
    // A CR early in the frame leaves no status bytes (and no weight).
    if (quadro.size() < 3) return {campo, kTresDecimais, std::nullopt};
    // Indexes count from 0 here: quadro[1] is status byte A and quadro[2] is B, while the copy
    // above counts from 1 and takes the weight from characters 5 to 10.
    return {campo, DivisorFromStatusA(quadro[1]), StateFromStatusB(quadro[2])};
  }
  // The fallback: the name changes only if a CR follows the STX; otherwise the previous one stays.
  if (PosOf(kCr, aResposta, p + 1) > 0) fpProtocolo_ = "Protocolo C";
  return {util::ReplaceAll(util::Trim(UpTo(aResposta, p + 1, kCr)), "kg", ""), kTresDecimais, std::nullopt};
}

double TZOViBALToledo::InterpretarRepostaPeso(const std::string& aResposta) {
  if (aResposta.empty()) return 0;
  const Quadro quadro = CampoDoProtocolo(aResposta);
  // A state given by the status bytes settles the result, and the digits are not looked at.
  if (quadro.estado) return *quadro.estado;
  bool negativo = false;
  const std::string campo = TratarRetornoPeso(quadro.campo, negativo);
  // A weight with a minus sign is the negative status, never a weight to charge.
  if (const auto peso = StandardWeight(campo, quadro.divisor)) return negativo ? NotNegative(-*peso) : *peso;
  if (campo.empty()) return 0;
  // C and E have Toledo values of their own, so they are handled before the general letter lookup.
  switch (campo[0]) {
    case 'C': return kWeightToledoC;
    case 'E': return kWeightToledoE;
    default: return StatusFromLetter(campo, 0);
  }
}

std::string TZOViBALToledo::FechoLeitura() const {
  return LinhaResultado(" - Resposta: ", UltimaResposta()) + " - Protocolo: " + fpProtocolo_;
}

bool TZOViBALToledo::EnviarPrecoKg(util::Currency precoKg, int timeOutMs) {
  // Rounding comes first, so the integer division into cents drops no fraction: 12.34 becomes
  // 1234.
  const long long centavos = precoKg.Round(2).Raw() / (util::Currency::kScale / 100);
  if (centavos < 0 || centavos > kPrecoMaximoCentavos) {
    GravaLog(Carimbo() + " Preço não enviado: " + precoKg.ToString(2, ',') +
             " está fora da faixa da balança (0,00 a 9999,99)");
    return false;
  }
  std::string digitos = std::to_string(centavos);
  // The range check above ensures one to six digits and no sign, so the unsigned subtraction
  // cannot wrap; "1234" becomes "001234".
  digitos.insert(0, 6 - digitos.size(), '0');
  EnviarSolicitacao(Char(kStx) + digitos + Char(kEtx), true, true);
  util::wait::Sleep(util::wait::Millis(kPausaAposPreco));
  std::string resposta;
  try {
    resposta = Device().LeString(timeOutMs);
  } catch (const std::exception&) {
    return false;
  }
  // False after sending means that no lone ACK was read, not that the price failed to reach the
  // scale.
  return resposta == Char(kAck);
}

}  // namespace devices
