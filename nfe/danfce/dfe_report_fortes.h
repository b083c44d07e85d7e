#pragma once
// TDFeReportFortes: layout utilities of the document reports: printer, margins and PDF
// file set-up from the report settings, logo loading and placement, font shrinking and
// the spreading of "|" columns over a width.
#include <QImage>

#include <string>

#include "nfe/danfce/report_layout.h"
#include "nfe/dfe_report.h"

class QPrinter;

class TDFeReportFortes {
 public:
  // With NumCopias above 0: the printer becomes Impressora (when given and not the
  // current one), duplex is turned off and the copies become NumCopias. A printer name
  // the spooler does not know raises EZOViNFeException.
  static void AjustarReport(QPrinter& printer, const TZOViDFeReport& settings);
  // The printer becomes `impressora` when that is given and not the current one; a name
  // the spooler does not know raises EZOViNFeException "Impressora não encontrada: <name>".
  static void SelecionarImpressora(QPrinter& printer, const std::string& impressora);
  // The report's margins, in report pixels, from the settings' millimetres.
  static void AjustarMargem(nfe::ReportLayout& layout, const TZOViDFeReport& settings);
  // The trimmed PDF file name, in the program's folder when it names none, its folder
  // created. An empty name raises "Erro ao gerar PDF. Arquivo não informado", a folder
  // that cannot be created "Erro ao gerar PDF. Diretório: <folder> não pode ser criado".
  static std::string AjustarFiltroPDF(const std::string& arquivo);
  // Empties the image and loads the logo: the file of that name when it exists, else the
  // text itself read as the bytes of a BMP. False, with the image empty, when the text is
  // blank or nothing loads; never raises.
  static bool CarregarLogo(QImage& imagem, const std::string& logo);
  // Lowers the font one point at a time, not below `minimo` (at least 1), while the
  // text is wider than `larguraCliente`.
  static void DiminuirFonteSeNecessario(nfe::ReportFont& fonte, const std::string& texto, double larguraCliente,
                                        int minimo, const nfe::TextMeasure& medida);
  // The trimmed text, whose columns are separated by "|", with each "|" turned into
  // blanks so that the text is as wide as it can be while narrower than `largura`; a text
  // without "|" gets the blanks at its end. Never shorter than the trimmed text.
  static std::string EspacejarTextoGrafico(const std::string& texto, double largura, const nfe::ReportFont& fonte,
                                           const nfe::TextMeasure& medida);
  // The image's fit (stretched when Esticar, else scaled keeping proportions when
  // Dimensionar, else at its own size) and, when any of the box values is above 0, its
  // box.
  static void AjustarLogo(nfe::ReportItem& imagem, const TExpandeLogoMarcaConfig& config);
};
