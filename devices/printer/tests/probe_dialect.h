#pragma once
// A printer dialect for the tests of the printer component and its tags. Its command table
// holds short mnemonic sequences (ESC "B+" starts bold, ESC "B-" ends it) and its builders
// write their arguments into readable frames (a bar code as GS "k" tag "|" data "|"), so an
// expected byte string shows which command the tag layer asked for and with what. It cannot
// do italics nor Code 11, translates "</beep>" and "<code128c>" itself, records the decoded
// pieces, and at activation sets the paper width it was built for.
#include <string>
#include <vector>

#include "devices/printer/pos_printer.h"
#include "devices/printer/pos_printer_class.h"

namespace devices::testing {

class ProbeDialect : public TZOViPosPrinterClass {
 public:
  // Columns the dialect sets at each Configurar; 0 keeps the printer's.
  ProbeDialect(TZOViPosPrinter& owner, int colunas = 0);

  bool TraduzirTag(const std::string& aTag, std::string& tagTraduzida) override;
  bool TraduzirTagBloco(const std::string& aTag, const std::string& conteudoBloco,
                        std::string& blocoTraduzido) override;
  void AdicionarBlocoResposta(const std::string& conteudoBloco) override { pieces.push_back(conteudoBloco); }
  std::string ComandoCodBarras(const std::string& aTag, const std::string& aCodigo) override;
  std::string ComandoQrCode(const std::string& aCodigo) override;
  std::string ComandoPaginaCodigo(TZOViPosPaginaCodigo aPagCodigo) override;
  std::string ComandoGaveta(int numGaveta) override;
  std::string ComandoConfiguraModoPagina() override;
  std::string ComandoPosicionaModoPagina(const TZOViPoint& aPoint) override;
  std::string ComandoImprimirImagemRasterStr(const std::string& rasterStr, int aWidth, int aHeight) override;
  std::string ComandoLogo() override;
  void Configurar() override;
  // Fabricante and Guilhotina, as a printer would answer them.
  std::string LerInfo() override;

  std::vector<std::string> pieces;

 private:
  int colunas_;
};

}  // namespace devices::testing
