#pragma once
// TZOViNFeDANFCeFortes: the DANFCe print driver. For every print it picks the document,
// lays out a fresh receipt (TZOViNFeDANFCeFortesFr) on a custom page as wide as the roll
// and previews it, prints it through Qt's printer (the CUPS spooler) or writes it as a PDF
// file or into a stream. Preview and print dialog need Qt Widgets, which this library does
// not use: the checkout hands them in as callbacks; without them the receipt prints
// directly.
#include <functional>
#include <string>

#include "nfe/danfce/danfce_report.h"
#include "nfe/danfce/report_layout.h"
#include "nfe/danfce_class.h"

class QPrinter;

class TZOViNFeDANFCeFortes : public TZOViNFeDANFCEClass {
 public:
  std::string NomeClasse() const override { return "TZOViNFeDANFCeFortes"; }

  // Font of the item lines ("Lucida Console" 7 pt).
  nfe::ReportFont FonteLinhaItem{nfe::kFamiliaLucidaConsole, 7};

  // Shows the receipt before it is printed; `pintar` draws it on the printer it is given
  // (the preview's own or the one handed in).
  using PreviewHandler = std::function<void(QPrinter& printer, const std::function<void(QPrinter&)>& pintar)>;
  // Lets the operator choose the printer and copies; false cancels the print.
  using PrintDialogHandler = std::function<bool(QPrinter& printer)>;
  PreviewHandler OnPreview;
  PrintDialogHandler OnPrintDialog;

  // The document being printed (not owned), set at the start of every print operation.
  const pcn::TNFe* FpNFe() const { return fpNFe_; }

  // A null document prints the first document of the linked component. A document the
  // tax service denied (nfe::Denied) is refused.
  void ImprimirDANFE(const pcn::TNFe* NFe) override;
  void ImprimirDANFECancelado(const pcn::TNFe* NFe) override;
  void ImprimirDANFEResumido(const pcn::TNFe* NFe) override;
  void ImprimirDANFEPDF(const pcn::TNFe* NFe) override;
  void ImprimirDANFEPDF(std::string& AStream, const pcn::TNFe* NFe) override;
  void ImprimirDANFEResumidoPDF(const pcn::TNFe* NFe) override;
  void ImprimirDANFEResumidoPDF(std::string& AStream, const pcn::TNFe* NFe) override;
  void ImprimirEVENTO(const pcn::TNFe* NFe) override;
  void ImprimirEVENTOPDF(const pcn::TNFe* NFe) override;
  void ImprimirEVENTOPDF(std::string& AStream, const pcn::TNFe* NFe) override;

  // Paper width in millimetres of a roll `larguraBobina` report pixels wide, rounded to
  // the nearest whole number, halves to even: 302 gives 80.
  static int LarguraPapelMM(int larguraBobina);

 private:
  void AtribuirNFe(const pcn::TNFe* NFe);
  void ImprimirRelatorioVenda(bool Resumido, TZOViNFeDANFCeFiltro Filtro, std::string* Stream);
  void ImprimirRelatorioCancelamento(bool Resumido, TZOViNFeDANFCeFiltro Filtro, std::string* Stream);
  void GerarRelatorio(bool Cancelamento, bool Resumido, TZOViNFeDANFCeFiltro Filtro, std::string* Stream);
  // Preview, print dialog and printing of a laid-out receipt.
  void Imprimir(const nfe::ReportLayout& layout, const std::string& titulo);

  const pcn::TNFe* fpNFe_ = nullptr;
};
