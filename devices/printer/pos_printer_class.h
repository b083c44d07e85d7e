#pragma once
// The printer dialect: the command table of one printer family and the builders of the
// commands that take values. The base class is the dialect of plain-text printers (model
// ppTexto): it knows only the line and form feeds. A family overrides what its printers do.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devices/printer/pos_printer_commands.h"
#include "devices/printer/pos_printer_types.h"

namespace devices {

class TZOViPosPrinter;
struct TZOViPoint;

class TZOViPosPrinterClass {
 public:
  explicit TZOViPosPrinterClass(TZOViPosPrinter& aOwner);
  virtual ~TZOViPosPrinterClass() = default;
  TZOViPosPrinterClass(const TZOViPosPrinterClass&) = delete;
  TZOViPosPrinterClass& operator=(const TZOViPosPrinterClass&) = delete;

  TZOViPosComandos& Cmd() { return cmd_; }
  const TZOViPosComandos& Cmd() const { return cmd_; }
  TZOViPosRazaoColunaFonte& RazaoColunaFonte() { return razaoColunaFonte_; }
  const TZOViPosRazaoColunaFonte& RazaoColunaFonte() const { return razaoColunaFonte_; }
  // Tag names, with their brackets, that this dialect cannot produce.
  std::vector<std::string>& TagsNaoSuportadas() { return tagsNaoSuportadas_; }
  const std::vector<std::string>& TagsNaoSuportadas() const { return tagsNaoSuportadas_; }
  // Name=Value lines read by LerInfo.
  const std::vector<std::string>& Info() const { return info_; }
  const std::string& ModeloStr() const { return modeloStr_; }
  TZOViPosPrinter& PosPrinter() const { return posPrinter_; }

  // Before and after the tags of a text are decoded, and each decoded piece of output.
  virtual void AntesDecodificar(std::string& aBinaryString);
  virtual void AdicionarBlocoResposta(const std::string& conteudoBloco);
  virtual void DepoisDecodificar(std::string& aBinaryString);
  // True when the dialect translated the tag itself; false leaves it to the printer.
  virtual bool TraduzirTag(const std::string& aTag, std::string& tagTraduzida);
  virtual bool TraduzirTagBloco(const std::string& aTag, const std::string& conteudoBloco, std::string& blocoTraduzido);
  // The base prints the content as text.
  virtual std::string ComandoCodBarras(const std::string& aTag, const std::string& aCodigo);
  virtual std::string ComandoQrCode(const std::string& aCodigo);
  // 0 restores the printer's default spacing.
  virtual std::string ComandoEspacoEntreLinhas(std::uint8_t espacos);
  virtual std::string ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo);
  virtual std::string ComandoGaveta(int numGaveta);
  // The owner's line spacing and code page.
  virtual std::string ComandoInicializa();
  // A blank and a line feed per line.
  virtual std::string ComandoPuloLinhas(int nLinhas);
  virtual std::string ComandoFonte(TZOViPosTipoFonte tipoFonte, bool ligar);
  virtual std::string ComandoConfiguraModoPagina();
  virtual std::string ComandoPosicionaModoPagina(const TZOViPoint& aPoint);
  // Runs after every activation and when an external dialect is attached.
  virtual void Configurar();
  virtual void LerStatus(TZOViPosPrinterStatus& aStatus);
  virtual std::string LerInfo();
  virtual std::string ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight);
  virtual std::string ComandoLogo();
  virtual std::string ComandoGravarLogoRasterStr(const std::string& rasterStr, int aWidth, int aHeight);
  virtual std::string ComandoApagarLogo();

  // A BMP file as raster data (dots of luminance up to 127 printed); a blank name gives
  // nothing, a missing file raises "Arquivo: <name> não encontrado".
  void ArquivoImagemToRasterStr(const std::string& arquivoImagem, int& aWidth, int& aHeight,
                                std::string& aRasterStr) const;
  std::string ComandoImprimirImagemArquivo(const std::string& arquivoBMP);
  std::string ComandoGravarLogoArquivo(const std::string& arquivoBMP);
  // The bytes of a monochrome BMP file.
  std::string ComandoImprimirImagemStream(std::string_view aBMPStream);
  std::string ComandoGravarLogoStream(std::string_view aBMPStream);

 protected:
  void SetModeloStr(std::string value) { modeloStr_ = std::move(value); }
  // Sets the line Name=Value of Info from the trimmed value (a leading ":" or "_" dropped);
  // an empty value sets nothing.
  void AdicionarInfo(const std::string& name, const std::string& valor);
  void AdicionarInfo(const std::string& name, bool valor);
  std::vector<std::string>& InfoLines() { return info_; }
  // Info as the text LerInfo returns: one Name=Value line each, each ended by a line feed.
  std::string InfoComoTexto() const;
  // The value of the Info line `name`; empty when there is none.
  std::string ValorInfo(const std::string& name) const;

 private:
  TZOViPosComandos cmd_;
  TZOViPosRazaoColunaFonte razaoColunaFonte_;
  std::vector<std::string> tagsNaoSuportadas_;
  std::vector<std::string> info_;
  std::string modeloStr_ = "Texto";
  TZOViPosPrinter& posPrinter_;
};

}  // namespace devices
