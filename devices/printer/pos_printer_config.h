#pragma once
// The settings objects of the receipt printer: QR code, stored logo, drawer pulse, page-mode
// region and bar codes.
#include <cstdint>

#include "devices/printer/pos_printer_types.h"

namespace devices {

// Each setter holds its value within the range: below it the minimum, above it the maximum.
class TZOViConfigQRCode {
 public:
  int Tipo() const { return tipo_; }  // QR model, 1..2
  void SetTipo(int value);
  int LarguraModulo() const { return larguraModulo_; }  // module size in dots, 1..16
  void SetLarguraModulo(int value);
  int ErrorLevel() const { return errorLevel_; }  // error correction, 0..3
  void SetErrorLevel(int value);

 private:
  int tipo_ = 2;
  int larguraModulo_ = 4;
  int errorLevel_ = 0;
};

struct TZOViConfigLogo {
  bool IgnorarLogo = false;  // the logo tag prints nothing
  std::uint8_t KeyCode1 = 32;
  std::uint8_t KeyCode2 = 32;
  std::uint8_t FatorX = 1;
  std::uint8_t FatorY = 1;
};

struct TZOViConfigGaveta {
  bool SinalInvertido = false;  // the drawer-open signal is inverted
  std::uint8_t TempoON = 50;
  std::uint8_t TempoOFF = 200;
};

// The page-mode region in dots.
struct TZOViConfigModoPagina {
  int Largura = 0;
  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  TZOViPosDirecao Direcao = dirEsquerdaParaDireita;
  std::uint8_t EspacoEntreLinhas = 0;
};

struct TZOViECFConfigBarras {
  bool MostrarCodigo = false;  // the human-readable text under the bars
  int LarguraLinha = 0;        // 0 = the dialect's default
  int Altura = 0;              // 0 = the dialect's default
  int Margem = 0;              // not used by the receipt printer
};

}  // namespace devices
