#pragma once
// Painting of a laid-out report on any Qt paint device (printer, PDF writer, image).
#include <vector>

#include "nfe/danfce/report_layout.h"

class QPainter;

namespace nfe {

// Draws one page of the report; the painter's unit must be the report pixel (96 per inch).
// QR codes are drawn as filled module squares, without smoothing, so that they scan at any
// resolution.
void PaintReportPage(QPainter& painter, const ReportLayout& layout, const std::vector<PlacedBand>& page);

}  // namespace nfe
