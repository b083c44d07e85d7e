#pragma once
// Enumerations, sets and the error type of the receipt printer.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace devices {

// The ordinal is also the protocol number the USB identification reports.
enum TZOViPosPrinterModelo {
  ppTexto,
  ppEscPosEpson,
  ppEscBematech,
  ppEscDaruma,
  ppEscVox,
  ppEscDiebold,
  ppEscEpsonP2,
  ppCustomPos,
  ppEscPosStar,
  ppEscZJiang,
  ppEscGPrinter,
  ppEscDatecs,
  ppEscSunmi,
  ppExterno
};
enum TZOViPosTipoFonte {
  ftNormal,
  ftCondensado,
  ftExpandido,
  ftNegrito,
  ftSublinhado,
  ftInvertido,
  ftItalico,
  ftFonteB,
  ftAlturaDupla
};
enum TZOViPosTipoAlinhamento { alEsquerda, alCentro, alDireita };
enum TZOViPosPaginaCodigo { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };
enum TZOViPosDirecao { dirEsquerdaParaDireita, dirTopoParaBaixo, dirDireitaParaEsquerda, dirBaixoParaTopo };
enum TZOViPosTipoStatus {
  stErro,
  stApenasEscrita,
  stPoucoPapel,
  stSemPapel,
  stGavetaAberta,
  stImprimindo,
  stOffLine,
  stTampaAberta,
  stErroLeitura,
  stSlip,
  stMICR,
  stAguardandoSlip,
  stTOF,
  stBOF
};
enum TZOViPosTipoCorte { ctTotal, ctParcial };

constexpr TZOViPosPrinterModelo kUltimoModelo = ppExterno;
constexpr TZOViPosPaginaCodigo kUltimaPaginaCodigo = pc1252;
constexpr TZOViPosTipoStatus kUltimoStatus = stBOF;

// "ppEscPosEpson" and so on.
std::string ModeloName(TZOViPosPrinterModelo modelo);
// "stSemPapel" and so on.
std::string StatusName(TZOViPosTipoStatus status);

// A set of an enumeration's values held in 16 bits, bit n for ordinal n.
template <class Enum>
class Set16 {
 public:
  constexpr Set16() = default;
  constexpr Set16(std::initializer_list<Enum> values) {
    for (const Enum value : values) Include(value);
  }
  constexpr bool Has(Enum value) const { return (bits_ & Bit(value)) != 0; }
  constexpr void Include(Enum value) { bits_ = static_cast<std::uint16_t>(bits_ | Bit(value)); }
  constexpr void Exclude(Enum value) { bits_ = static_cast<std::uint16_t>(bits_ & ~Bit(value)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint16_t Bits() const { return bits_; }
  friend constexpr bool operator==(Set16 a, Set16 b) { return a.bits_ == b.bits_; }

 private:
  static constexpr std::uint16_t Bit(Enum value) { return static_cast<std::uint16_t>(1u << value); }
  std::uint16_t bits_ = 0;
};

using TZOViPosFonte = Set16<TZOViPosTipoFonte>;
using TZOViPosPrinterStatus = Set16<TZOViPosTipoStatus>;

// A log line or the bytes of a send; a handler that sets `tratado` takes them over.
using TZOViGravarLog = std::function<void(const std::string& aLogLine, bool& tratado)>;

class EPosPrinterException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace devices
