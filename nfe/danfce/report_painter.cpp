#include "nfe/danfce/report_painter.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "nfe/danfce/qt_text_measure.h"

namespace nfe {

namespace {

QColor ToQColor(imaging::Color color) {
  const imaging::Rgb rgb = imaging::SepararRGB(color);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

// Arial's italics are its upright letters slanted by 12 degrees, and so are those of the
// Liberation Sans that stands for it, with the same advances: italic text of that family is
// drawn as its upright face slanted, which looks the same and spares a PDF a face of its own
// to embed (each embedded face costs a DANFCe about as much as all its layout).
constexpr double kSlantOfArialItalic = 0.2126;  // tan(12 degrees)

void PaintText(QPainter& painter, const ReportItem& item, const QRectF& rect) {
  QFont font = ToQFont(item.font);
  const bool slanted = item.font.italic && item.font.family == kFamiliaArial;
  if (slanted) font.setItalic(false);
  painter.setFont(font);
  painter.setPen(ToQColor(item.color));
  const double ascent = QFontMetricsF(font).ascent();
  for (std::size_t i = 0; i < item.lines.size(); ++i) {
    const double free = rect.width() - item.lineWidths[i];
    const double x = rect.x() + (item.align == Align::kLeft ? 0 : item.align == Align::kCenter ? free / 2 : free);
    const double y = rect.y() + static_cast<double>(i) * item.lineHeight + ascent;
    const QString text = QString::fromStdString(item.lines[i]);
    if (!slanted) {
      painter.drawText(QPointF(x, y), text);
      continue;
    }
    painter.save();
    painter.translate(x, y);
    painter.shear(-kSlantOfArialItalic, 0);  // leaning right above the baseline
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
  }
}

// Each horizontal run of dark modules becomes one rectangle of a single path, so that no
// seam shows between neighbouring modules.
void PaintQrCode(QPainter& painter, const imaging::Bitmap& modules, const QRectF& box) {
  if (modules.Width() == 0) return;
  const double side = std::min(box.width(), box.height());
  const double module = side / modules.Width();
  const QPointF origin(box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2);
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  for (int y = 0; y < modules.Height(); ++y) {
    for (int x = 0; x < modules.Width();) {
      if (imaging::Luminance(modules.Pixel(x, y)) >= 128) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < modules.Width() && imaging::Luminance(modules.Pixel(x, y)) < 128) ++x;
      path.addRect(origin.x() + start * module, origin.y() + y * module, (x - start) * module, module);
    }
  }
  painter.fillRect(QRectF(origin, QSizeF(side, side)), Qt::white);
  painter.fillPath(path, Qt::black);
}

void PaintImage(QPainter& painter, const ReportItem& item, const QRectF& box) {
  if (item.image.isNull()) return;
  QSizeF size = item.image.size();
  if (item.fit == ImageFit::kStretch) size = box.size();
  if (item.fit == ImageFit::kProportional) size.scale(box.size(), Qt::KeepAspectRatio);
  const QRectF target(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2,
                      size.width(), size.height());
  painter.drawImage(target, item.image);
}

}  // namespace

void PaintReportPage(QPainter& painter, const ReportLayout& layout, const std::vector<PlacedBand>& page) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const PlacedBand& placed : page) {
    const QPointF origin(layout.marginLeft, layout.marginTop + placed.top);
    for (const ReportItem& item : placed.band->items) {
      const QRectF rect(origin.x() + item.rect.x, origin.y() + item.rect.y, item.rect.width, item.rect.height);
      switch (item.kind) {
        case ItemKind::kFill: painter.fillRect(rect, ToQColor(item.color)); break;
        case ItemKind::kText: PaintText(painter, item, rect); break;
        case ItemKind::kLine: {
          painter.setPen(QPen(ToQColor(item.color), item.pen));
          const double y = rect.center().y();
          painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
          break;
        }
        case ItemKind::kQrCode: PaintQrCode(painter, item.qrCode, rect); break;
        case ItemKind::kImage: PaintImage(painter, item, rect); break;
      }
    }
  }
  painter.restore();
}

}  // namespace nfe
