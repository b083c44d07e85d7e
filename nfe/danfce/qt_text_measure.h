#pragma once
// Text metrics of the report fonts through Qt's font engine, the same the painter draws
// with: fonts sized in pixels, hinting off, so widths do not depend on the canvas.
#include <QFont>
#include <QFontMetricsF>

#include <map>
#include <string_view>
#include <tuple>

#include "nfe/danfce/report_layout.h"

namespace nfe {

QFont ToQFont(const ReportFont& font);

class QtTextMeasure : public TextMeasure {
 public:
  // Fonts need a running QGuiApplication (the checkout's, or the tests' offscreen one);
  // without one this raises EZOViNFeException.
  QtTextMeasure();

  double Width(std::string_view text, const ReportFont& font) const override;
  double LineHeight(const ReportFont& font) const override;
  // Distance from a line's top to its baseline.
  double Ascent(const ReportFont& font) const;

 private:
  const QFontMetricsF& Metrics(const ReportFont& font) const;

  mutable std::map<std::tuple<std::string, int, bool, bool>, QFontMetricsF> metrics_;
};

}  // namespace nfe
