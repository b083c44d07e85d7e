/*
 * Measures text with Qt font metrics at the pixel size ReportFont::Pixels gives. Each measurement
 * goes through Metrics, which builds a font's metrics on first use and keeps them in the object,
 * so even const calls change the cache and threads sharing one object need a lock.
 */
#include "nfe/danfce/qt_text_measure.h"

#include <QGuiApplication>
#include <QString>

#include "nfe/nfe_exception.h"

namespace nfe {

QFont ToQFont(const ReportFont& font) {
  QFont qfont(QString::fromStdString(font.family));
  qfont.setPixelSize(font.Pixels());
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  qfont.setHintingPreference(QFont::PreferNoHinting);
  return qfont;
}

QtTextMeasure::QtTextMeasure() {
  // The cast also gives null for a plain QCoreApplication, so a console application raises too.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    throw EZOViNFeException("O DANFCe precisa de uma aplicação gráfica Qt (QGuiApplication) em execução");
}

const QFontMetricsF& QtTextMeasure::Metrics(const ReportFont& font) const {
  const auto key = std::make_tuple(font.family, font.points, font.bold, font.italic);
  auto found = metrics_.find(key);
  // Map entries stay in place as others are added, so returned references remain valid.
  if (found == metrics_.end()) found = metrics_.emplace(key, QFontMetricsF(ToQFont(font))).first;
  return found->second;
}

double QtTextMeasure::Width(std::string_view text, const ReportFont& font) const {
  return Metrics(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

double QtTextMeasure::LineHeight(const ReportFont& font) const { return Metrics(font).height(); }

double QtTextMeasure::Ascent(const ReportFont& font) const { return Metrics(font).ascent(); }

}  // namespace nfe
