#include "nfe/danfce/danfce_fortes.h"

#include <QBuffer>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <cmath>
#include <vector>

#include "nfe/danfce/dfe_report_fortes.h"
#include "nfe/danfce/qt_text_measure.h"
#include "nfe/danfce/report_painter.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/roll_pages.h"
#include "nfe/sefaz_status.h"
#include "nfe/spooler_copies.h"
#include "util/files.h"
#include "util/plain_text.h"

namespace {

// Qt's print engine property of a spooler job's further CUPS options, names and values in turn.
const auto kOpcoesCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Paper height of a report that is not on a continuous form: A4's length.
constexpr double kAlturaFolhaMM = 297;

// The height the report is cut into pages at, in report pixels: A4's length, or on a
// continuous form the roll's longest page.
double AlturaDeCorte(bool continuo) {
  return (continuo ? nfe::kLongestPageMm : kAlturaFolhaMM) * nfe::kPixelsPorMilimetro;
}

// Each page's length in millimetres: A4's, or on a continuous form as the roll has it, the
// last page only as long as what is left of the report.
std::vector<double> ComprimentosMM(const nfe::ReportLayout& layout, bool continuo) {
  const double corte = AlturaDeCorte(continuo);
  std::vector<double> comprimentos =
      continuo ? layout.PageLengths(corte) : std::vector<double>(layout.Pages(corte).size(), corte);
  for (double& comprimento : comprimentos) comprimento /= nfe::kPixelsPorMilimetro;
  return comprimentos;
}

QPageSize TamanhoDaPagina(int larguraMM, double alturaMM) {
  return QPageSize(QSizeF(larguraMM, alturaMM), QPageSize::Millimeter, QStringLiteral("DANFCe"), QPageSize::ExactMatch);
}

// The pages of `trabalho`, each as long as ComprimentosMM has it; the device is set to the
// job's first page. `escala` device units per report pixel.
template <class Device>
void PintarPaginas(QPainter& painter, Device& device, const nfe::ReportLayout& layout, int larguraMM, bool continuo,
                   const nfe::RollJob& trabalho, double escala) {
  painter.scale(escala, escala);
  const std::vector<double> comprimentos = ComprimentosMM(layout, continuo);
  const auto paginas = layout.Pages(AlturaDeCorte(continuo));
  for (std::size_t i = trabalho.first; i < trabalho.first + trabalho.count; ++i) {
    if (i > trabalho.first) {
      // A page of another length is set before the page starts, where the device's engine
      // takes one: a PDF's; the print preview's keeps the first page's.
      if (comprimentos[i] != comprimentos[i - 1] &&
          static_cast<QPaintDevice&>(device).paintEngine()->type() == QPaintEngine::Pdf)
        device.setPageSize(TamanhoDaPagina(larguraMM, comprimentos[i]));
      device.newPage();
    }
    nfe::PaintReportPage(painter, layout, paginas[i]);
  }
}

// Every page of the report on `printer`, set to the first page: to the print spooler one job
// per page length for each copy the queue makes (nfe::QueueJobs),
// anywhere else (a PDF file, the print preview) all pages at once.
void PintarNaImpressora(QPrinter& printer, const nfe::ReportLayout& layout, int larguraMM, bool continuo) {
  const std::vector<double> comprimentos = ComprimentosMM(layout, continuo);
  const int copias = printer.copyCount();
  const QStringList opcoes = printer.printEngine()->property(kOpcoesCups).toStringList();
  const auto restaurar = [&printer, copias, &opcoes] {
    printer.setCopyCount(copias);
    printer.printEngine()->setProperty(kOpcoesCups, opcoes);
  };
  const bool spooler =
      printer.outputFormat() == QPrinter::NativeFormat && printer.paintEngine()->type() == QPaintEngine::Pdf;
  const std::vector<nfe::RollJob> trabalhos =
      spooler ? nfe::QueueJobs(comprimentos, copias, printer.printerName().toStdString())
              : std::vector<nfe::RollJob>{{0, comprimentos.size(), comprimentos.front(), copias}};
  for (const nfe::RollJob& trabalho : trabalhos) {
    if (spooler) {
      printer.setPageSize(TamanhoDaPagina(larguraMM, trabalho.length));
      // A job of one copy among several names it, or the queue would make its default copies
      // of each job.
      printer.setCopyCount(trabalho.copies);
      printer.printEngine()->setProperty(
          kOpcoesCups, trabalhos.size() > 1 && trabalho.copies == 1 ? opcoes + QStringList{"copies", "1"} : opcoes);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
      restaurar();
      throw EZOViNFeException("Não foi possível imprimir o DANFCe em: " + printer.printerName().toStdString());
    }
    PintarPaginas(painter, printer, layout, larguraMM, continuo, trabalho, printer.resolution() / 96.0);
    painter.end();
  }
  restaurar();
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
    const int largura = LarguraPapelMM(LarguraBobina);
    const std::vector<double> comprimentos = ComprimentosMM(layout, FormularioContinuo);
    pdf.setPageSize(TamanhoDaPagina(largura, comprimentos.front()));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) throw EZOViNFeException("Erro ao gerar PDF do DANFCe");
    PintarPaginas(painter, pdf, layout, largura, FormularioContinuo, {0, comprimentos.size(), comprimentos.front(), 1},
                  1.0);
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
  const int largura = LarguraPapelMM(LarguraBobina);
  const bool continuo = FormularioContinuo;
  printer.setPageSize(TamanhoDaPagina(largura, ComprimentosMM(layout, continuo).front()));

  const auto pintar = [&layout, largura, continuo](QPrinter& destino) {
    PintarNaImpressora(destino, layout, largura, continuo);
  };
  if (!MostraPreview && Impressora.empty() && OnPrintDialog && !OnPrintDialog(printer)) return;
  if (MostraPreview && OnPreview) {
    OnPreview(printer, pintar);
    return;
  }
  pintar(printer);
}
