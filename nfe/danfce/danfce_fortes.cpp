#include "nfe/danfce/danfce_fortes.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>

#include "nfe/danfce/dfe_report_fortes.h"
#include "nfe/danfce/qt_text_measure.h"
#include "nfe/danfce/report_painter.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/sefaz_status.h"
#include "util/files.h"
#include "util/plain_text.h"

namespace {

// Paper height of a report that is not on a continuous form: A4's length.
constexpr double kAlturaFolhaMM = 297;
// A continuous form is one page as long as the report, up to the 14,400 points (200 inches)
// many PDF viewers and printer drivers accept; a longer report goes on in pages that long.
constexpr double kAlturaMaximaMM = 200 * 25.4;

// The height the report is cut into pages at, in report pixels; 0 for a single page.
double AlturaDeCorte(const nfe::ReportLayout& layout, bool continuo) {
  if (!continuo) return kAlturaFolhaMM * nfe::kPixelsPorMilimetro;
  const double maxima = kAlturaMaximaMM * nfe::kPixelsPorMilimetro;
  return layout.Height() > maxima ? maxima : 0;
}

QPageSize TamanhoDaPagina(const nfe::ReportLayout& layout, int larguraMM, bool continuo) {
  const double corte = AlturaDeCorte(layout, continuo);
  const double altura = (corte > 0 ? corte : layout.Height()) / nfe::kPixelsPorMilimetro;
  return QPageSize(QSizeF(larguraMM, altura), QPageSize::Millimeter, QStringLiteral("DANFCe"), QPageSize::ExactMatch);
}

// Every page of the report; `escala` device units per report pixel.
template <class Device>
void PintarPaginas(QPainter& painter, Device& device, const nfe::ReportLayout& layout, double alturaPagina,
                   double escala) {
  painter.scale(escala, escala);
  bool primeira = true;
  for (const auto& pagina : layout.Pages(alturaPagina)) {
    if (!primeira) device.newPage();
    primeira = false;
    nfe::PaintReportPage(painter, layout, pagina);
  }
}

}  // namespace

int TZOViNFeDANFCeFortes::LarguraPapelMM(int larguraBobina) {
  // nearbyint rounds halves to even under the default rounding mode.
  return static_cast<int>(std::nearbyint(larguraBobina / 3.7795275590551181103));
}

void TZOViNFeDANFCeFortes::AtribuirNFe(const pcn::TNFe* NFe) {
  if (NFe != nullptr) {
    fpNFe_ = NFe;
  } else if (ZOViNFe() != nullptr) {
    const TNotasFiscais& notas = ZOViNFe()->NotasFiscais();
    if (notas.Count() == 0) throw EZOViNFeException("Nenhum documento carregado no componente ZOViNFe");
    fpNFe_ = &notas.Items(0).NFe;
  } else {
    throw EZOViNFeException("Componente ZOViNFe não atribuído");
  }
  const int cStat = fpNFe_->procNFe.cStat;
  if (nfe::Denied(cStat))
    throw EZOViNFeException("NFC-e denegada pela SEFAZ (cStat " + std::to_string(cStat) +
                            "): o DANFCe não pode ser impresso");
}

void TZOViNFeDANFCeFortes::ImprimirDANFE(const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioVenda(false, TZOViNFeDANFCeFiltro::fiNenhum, nullptr);
}

void TZOViNFeDANFCeFortes::ImprimirDANFECancelado(const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioCancelamento(true, TZOViNFeDANFCeFiltro::fiNenhum, nullptr);
}

void TZOViNFeDANFCeFortes::ImprimirDANFEResumido(const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioVenda(true, TZOViNFeDANFCeFiltro::fiNenhum, nullptr);
}

void TZOViNFeDANFCeFortes::ImprimirDANFEPDF(const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioVenda(false, TZOViNFeDANFCeFiltro::fiPDF, nullptr);
}

void TZOViNFeDANFCeFortes::ImprimirDANFEPDF(std::string& AStream, const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioVenda(false, TZOViNFeDANFCeFiltro::fiPDF, &AStream);
}

void TZOViNFeDANFCeFortes::ImprimirDANFEResumidoPDF(const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioVenda(true, TZOViNFeDANFCeFiltro::fiPDF, nullptr);
}

void TZOViNFeDANFCeFortes::ImprimirDANFEResumidoPDF(std::string& AStream, const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioVenda(true, TZOViNFeDANFCeFiltro::fiPDF, &AStream);
}

void TZOViNFeDANFCeFortes::ImprimirEVENTO(const pcn::TNFe* NFe) { ImprimirDANFECancelado(NFe); }

void TZOViNFeDANFCeFortes::ImprimirEVENTOPDF(const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioCancelamento(true, TZOViNFeDANFCeFiltro::fiPDF, nullptr);
}

void TZOViNFeDANFCeFortes::ImprimirEVENTOPDF(std::string& AStream, const pcn::TNFe* NFe) {
  AtribuirNFe(NFe);
  ImprimirRelatorioCancelamento(true, TZOViNFeDANFCeFiltro::fiPDF, &AStream);
}

void TZOViNFeDANFCeFortes::ImprimirRelatorioVenda(bool Resumido, TZOViNFeDANFCeFiltro Filtro, std::string* Stream) {
  GerarRelatorio(false, Resumido, Filtro, Stream);
}

void TZOViNFeDANFCeFortes::ImprimirRelatorioCancelamento(bool Resumido, TZOViNFeDANFCeFiltro Filtro,
                                                         std::string* Stream) {
  GerarRelatorio(true, Resumido, Filtro, Stream);
}

void TZOViNFeDANFCeFortes::GerarRelatorio(bool Cancelamento, bool Resumido, TZOViNFeDANFCeFiltro Filtro,
                                          std::string* Stream) {
  const nfe::QtTextMeasure medida;
  TZOViNFeDANFCeFortesFr relatorio(*this, *fpNFe_, medida);
  relatorio.Filtro = Filtro;
  relatorio.Resumido = Resumido || !ImprimeItens;
  const std::string titulo = !NomeDocumento().empty() ? NomeDocumento()
                                                      : util::SomenteDigitos(fpNFe_->infNFe.ID) +
                                                            (Cancelamento ? "-cancelado" : "") + "-nfe.xml";
  const nfe::ReportLayout layout = Cancelamento ? relatorio.rlCancelamento() : relatorio.rlVenda();

  if (Filtro == TZOViNFeDANFCeFiltro::fiNenhum) {
    Imprimir(layout, titulo);
    return;
  }
  if (Filtro == TZOViNFeDANFCeFiltro::fiHTML) throw EZOViNFeException("Exportação do DANFCe em HTML não disponível");
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    pdf.setTitle(QString::fromStdString(titulo));
    pdf.setCreator(QString::fromStdString(Sistema));
    pdf.setPageSize(TamanhoDaPagina(layout, LarguraPapelMM(LarguraBobina), FormularioContinuo));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) throw EZOViNFeException("Erro ao gerar PDF do DANFCe");
    PintarPaginas(painter, pdf, layout, AlturaDeCorte(layout, FormularioContinuo), 1.0);
    painter.end();
  }
  const std::string bytes = buffer.data().toStdString();
  if (Stream != nullptr) {
    *Stream = bytes;
    return;
  }
  const std::string arquivo =
      TDFeReportFortes::AjustarFiltroPDF(util::IncludeTrailingSlash(PathPDF()) + util::ChangeFileExt(titulo, ".pdf"));
  util::WriteFileAtomic(arquivo, bytes);
  SetArquivoPDF(arquivo);
}

void TZOViNFeDANFCeFortes::Imprimir(const nfe::ReportLayout& layout, const std::string& titulo) {
  QPrinter printer(QPrinter::HighResolution);
  TDFeReportFortes::AjustarReport(printer, *this);
  // The printer is chosen even without copies to set.
  TDFeReportFortes::SelecionarImpressora(printer, Impressora);
  printer.setDocName(QString::fromStdString(titulo));
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  printer.setPageSize(TamanhoDaPagina(layout, LarguraPapelMM(LarguraBobina), FormularioContinuo));

  const double alturaPagina = AlturaDeCorte(layout, FormularioContinuo);
  const auto pintar = [&layout, alturaPagina](QPrinter& destino) {
    QPainter painter;
    if (!painter.begin(&destino))
      throw EZOViNFeException("Não foi possível imprimir o DANFCe em: " + destino.printerName().toStdString());
    PintarPaginas(painter, destino, layout, alturaPagina, destino.resolution() / 96.0);
    painter.end();
  };
  if (!MostraPreview && Impressora.empty() && OnPrintDialog && !OnPrintDialog(printer)) return;
  if (MostraPreview && OnPreview) {
    OnPreview(printer, pintar);
    return;
  }
  pintar(printer);
}
