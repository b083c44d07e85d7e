#pragma once
// The command table of one printer dialect. An empty entry means the dialect cannot do it:
// the tag or operation that uses it produces nothing.
#include <string>

namespace devices {

struct TZOViPosComandos {
  // Every entry empty but the line feed (10) and the form feed (12), as at creation.
  void Clear() { *this = TZOViPosComandos(); }

  std::string Beep;
  std::string AlinhadoCentro;
  std::string AlinhadoDireita;
  std::string AlinhadoEsquerda;
  std::string CorteParcial;
  std::string DesligaAlturaDupla;
  std::string DesligaInvertido;
  std::string DesligaModoPagina;
  std::string EspacoEntreLinhasPadrao;
  std::string ImprimePagina;
  std::string LigaAlturaDupla;
  std::string LigaInvertido;
  std::string FonteNormal;
  std::string LigaCondensado;
  std::string CorteTotal;
  std::string EspacoEntreLinhas;  // the spacing byte is appended to it
  std::string LigaExpandido;
  std::string DesligaCondensado;
  std::string DesligaExpandido;
  std::string DesligaItalico;
  std::string DesligaNegrito;
  std::string DesligaSublinhado;
  std::string FonteA;
  std::string FonteB;
  std::string LigaItalico;
  std::string LigaModoPagina;
  std::string LigaNegrito;
  std::string LigaSublinhado;
  std::string PuloDeLinha = "\n";
  std::string PuloDePagina = "\f";
  std::string Zera;
};

// The width of a condensed and of an expanded character, in normal characters.
struct TZOViPosRazaoColunaFonte {
  double Condensada = 0.75;
  double Expandida = 2.0;
};

}  // namespace devices
