/*
 * Prepares a report for output: applies the print settings to the Qt printer, turns margins into
 * report pixels, settles the PDF path, loads the logo and fits texts to a width. The methods are
 * static and keep no state; they change the printer, layout, image or font passed in, or return a
 * new text. Width fitting works by trial, measuring each candidate with the given TextMeasure. An
 * unknown printer or unusable PDF path raises EZOViNFeException, while a logo that does not load
 * just gives false.
 */
#include "nfe/danfce/dfe_report_fortes.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <stdexcept>

#include "imaging/bmp_file.h"
#include "nfe/danfce/qt_bitmap.h"
#include "nfe/nfe_exception.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

// The trimmed text with n characters (code points) when its "|" become blanks: the blanks
// shared evenly among the separators, the remainder one each to the last ones; without a
// separator the blanks go at the end.
std::string FormaEspacejada(const std::string& texto, std::size_t comprimento, std::size_t n) {
  const auto separadores = static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '|'));
  // n must not be below comprimento, as the subtraction is unsigned.
  if (separadores == 0) return texto + std::string(n - comprimento, ' ');
  const std::size_t brancos = n - (comprimento - separadores);
  const std::size_t base = brancos / separadores;
  // For "A|B|C" with n = 8, five blanks go to two separators: base is 2 and primeiroComExtra is 1,
  // so the first gets 2 blanks and the second 3.
  const std::size_t primeiroComExtra = separadores - brancos % separadores;
  std::string resultado;
  std::size_t separador = 0;
  for (char c : texto) {
    if (c != '|') {
      resultado += c;
      continue;
    }
    resultado.append(base + (separador >= primeiroComExtra ? 1 : 0), ' ');
    ++separador;
  }
  return resultado;
}

}  // namespace

void TDFeReportFortes::SelecionarImpressora(QPrinter& printer, const std::string& impressora) {
  const QString nome = QString::fromStdString(impressora);
  if (impressora.empty() || nome == printer.printerName()) return;
  if (!QPrinterInfo::availablePrinterNames().contains(nome))
    throw EZOViNFeException("Impressora não encontrada: " + impressora);
  printer.setPrinterName(nome);
}

void TDFeReportFortes::AjustarReport(QPrinter& printer, const TZOViDFeReport& settings) {
  // With no copies asked for, the printer is left wholly as it is, its name included.
  if (settings.NumCopias() <= 0) return;
  // Comes first, so an unknown printer raises before duplex or copies are touched.
  SelecionarImpressora(printer, settings.Impressora);
  printer.setDuplex(QPrinter::DuplexNone);
  if (printer.copyCount() != settings.NumCopias()) printer.setCopyCount(settings.NumCopias());
}

void TDFeReportFortes::AjustarMargem(nfe::ReportLayout& layout, const TZOViDFeReport& settings) {
  layout.marginTop = settings.MargemSuperior * nfe::kPixelsPorMilimetro;
  layout.marginBottom = settings.MargemInferior * nfe::kPixelsPorMilimetro;
  layout.marginLeft = settings.MargemEsquerda * nfe::kPixelsPorMilimetro;
  layout.marginRight = settings.MargemDireita * nfe::kPixelsPorMilimetro;
}

std::string TDFeReportFortes::AjustarFiltroPDF(const std::string& arquivo) {
  std::string nome = util::Trim(arquivo);
  if (nome.empty()) throw EZOViNFeException("Erro ao gerar PDF. Arquivo não informado");
  // The folder and name are joined as they are, so ExecutableFolder has to end in a separator.
  if (util::ExtractFilePath(nome).empty()) nome = util::ExecutableFolder() + nome;
  const std::string pasta = util::ExtractFilePath(nome);
  try {
    util::ForceDirectories(pasta);
  } catch (const std::exception&) {
    throw EZOViNFeException("Erro ao gerar PDF. Diretório: " + pasta + " não pode ser criado");
  }
  return nome;
}

bool TDFeReportFortes::CarregarLogo(QImage& imagem, const std::string& logo) {
  imagem = QImage();
  if (util::Trim(logo).empty()) return false;
  // An existing file settles the matter: if Qt cannot read it, the result is false and the name is
  // not tried as BMP bytes.
  if (util::FileExists(logo)) return imagem.load(QString::fromStdString(logo));
  try {
    imagem = nfe::ToQImage(imaging::ReadBmp(logo));
    return true;
  } catch (const std::exception&) {
    imagem = QImage();
    return false;
  }
}

void TDFeReportFortes::DiminuirFonteSeNecessario(nfe::ReportFont& fonte, const std::string& texto,
                                                 double larguraCliente, int minimo, const nfe::TextMeasure& medida) {
  // The floor of 1 ends the loop at a valid size even when the text never fits.
  minimo = std::max(minimo, 1);
  while (fonte.points > minimo && larguraCliente < medida.Width(texto, fonte)) --fonte.points;
}

// Adds one blank at a time and keeps the last form narrower than largura. With 6 px characters,
// "A|B" in 40 px goes 18, 24, 30, 36 and stops before 42, leaving four blanks.
std::string TDFeReportFortes::EspacejarTextoGrafico(const std::string& texto, double largura,
                                                    const nfe::ReportFont& fonte, const nfe::TextMeasure& medida) {
  const std::string aparado = util::Trim(texto);
  const std::size_t comprimento = util::Utf8Length(aparado);
  std::string resultado = FormaEspacejada(aparado, comprimento, comprimento);
  double larguraAtual = medida.Width(resultado, fonte);
  for (std::size_t n = comprimento + 1; larguraAtual < largura; ++n) {
    std::string proxima = FormaEspacejada(aparado, comprimento, n);
    const double larguraProxima = medida.Width(proxima, fonte);
    // A blank that adds no width could be added forever.
    if (larguraProxima >= largura || larguraProxima <= larguraAtual) break;
    resultado = std::move(proxima);
    larguraAtual = larguraProxima;
  }
  return resultado;
}

void TDFeReportFortes::AjustarLogo(nfe::ReportItem& imagem, const TExpandeLogoMarcaConfig& config) {
  imagem.fit = config.Esticar       ? nfe::ImageFit::kStretch
               : config.Dimensionar ? nfe::ImageFit::kProportional
                                    : nfe::ImageFit::kNatural;
  // One value above 0 is enough to replace the whole box, so the other three are taken too, zeros
  // included.
  if (config.Altura > 0 || config.Esquerda > 0 || config.Topo > 0 || config.Largura > 0)
    imagem.rect = {static_cast<double>(config.Esquerda), static_cast<double>(config.Topo),
                   static_cast<double>(config.Largura), static_cast<double>(config.Altura)};
}
