/*
 * Turns texts, images and lines into positioned controls, bands and pages, without drawing them.
 * BandBuilder appends controls in band coordinates, with a cursor for stacking; texts are split,
 * wrapped and measured on the way, so a text control already holds its final lines and widths.
 * Finish then fixes the height and hands the controls over as a ReportBand. ReportLayout adds up
 * such bands and lets RollPages decide where each goes. Widths come from the TextMeasure passed
 * in, which must outlive the builder.
 */
#include "nfe/danfce/report_layout.h"

#include <algorithm>
#include <utility>

#include "dfe/layout/text_lines.h"
#include "util/plain_text.h"

namespace nfe {

namespace {

// Byte offsets where the code points of a UTF-8 text begin, and the text's size at the end.
std::vector<std::size_t> CodePointStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  // Bytes of the form 10xxxxxx continue a character, so a cut at these offsets never splits one:
  // "né" gives 0, 1 and 3.
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

std::string TrimBlanksRight(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// One line broken into lines no wider than `width`, at the last blank that lets a line
// fit, or between characters when a word alone is too wide; every line keeps at least one
// character, so a box narrower than a character still ends.
std::vector<std::string> WrapLine(std::string_view line, double width, const ReportFont& font,
                                  const TextMeasure& measure) {
  std::vector<std::string> out;
  while (measure.Width(line, font) > width) {
    const std::vector<std::size_t> starts = CodePointStarts(line);
    const std::size_t count = starts.size() - 1;
    // Starting low at 1 keeps one character per line even when none fits, so the outer loop
    // advances.
    std::size_t low = 1, high = count;  // the largest prefix that fits lies in [low, high]
    while (low < high) {
      // Rounded up, since with low 3 and high 4 a middle of 3 could leave low unchanged forever.
      const std::size_t middle = (low + high + 1) / 2;
      if (measure.Width(line.substr(0, starts[middle]), font) <= width)
        low = middle;
      else
        high = middle - 1;
    }
    std::size_t cut = starts[low];
    // If seven characters of "AB CD EF" fit, the cut falls before "F" and moves back to the blank
    // after "CD"; if five fit, a blank follows and the cut stays.
    if (line[cut] != ' ') {
      const auto blank = line.substr(0, cut).find_last_of(' ');
      if (blank != std::string_view::npos && blank > 0) cut = blank;
    }
    out.push_back(TrimBlanksRight(line.substr(0, cut)));
    line.remove_prefix(cut);
    // Blanks at the break are dropped, so the next line starts at a word; if nothing else is left,
    // no empty line follows.
    const auto next = line.find_first_not_of(' ');
    line.remove_prefix(next == std::string_view::npos ? line.size() : next);
    if (line.empty()) return out;
  }
  out.emplace_back(line);
  return out;
}

}  // namespace

int ReportFont::Pixels() const { return (points * 96 + 36) / 72; }

ReportFont Arial(int points, bool bold, bool italic) { return ReportFont{kFamiliaArial, points, bold, italic}; }

std::string ReportItem::Text() const {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
  return text;
}

const ReportItem* ReportBand::Find(std::string_view itemName) const {
  for (const ReportItem& item : items)
    if (item.name == itemName) return &item;
  return nullptr;
}

double ReportLayout::Height() const {
  double height = marginTop + marginBottom;
  for (const ReportBand& band : bands) height += band.height;
  return height;
}

const ReportBand* ReportLayout::Find(std::string_view bandName) const {
  for (const ReportBand& band : bands)
    if (band.name == bandName) return &band;
  return nullptr;
}

std::vector<std::vector<PlacedBand>> ReportLayout::Pages(double pageHeight) const {
  // One page exists even without bands. The pages point into bands, so the layout must outlive
  // them and its bands stay unchanged.
  std::vector<std::vector<PlacedBand>> pages(1);
  RollPages paging(pageHeight, marginTop + marginBottom);
  for (const ReportBand& band : bands) {
    const RollPages::Placement placement = paging.Place(band.height);
    if (placement.page == pages.size()) pages.emplace_back();
    pages.back().push_back({&band, placement.top});
  }
  return pages;
}

std::vector<double> ReportLayout::PageLengths(double pageHeight) const {
  // Places the bands in the same order as Pages, so both agree on the breaks.
  RollPages paging(pageHeight, marginTop + marginBottom);
  for (const ReportBand& band : bands) paging.Place(band.height);
  return paging.Lengths();
}

BandBuilder::BandBuilder(std::string name, const TextMeasure& measure, double left, double width)
    : name_(std::move(name)), measure_(measure), left_(left), width_(std::max(width, 0.0)) {}

// The returned reference points into items_ and holds only until the next control is added.
const ReportItem& BandBuilder::PlaceText(const TextBox& box, double x, double width, bool wrap) {
  ReportItem item;
  item.name = box.name;
  item.font = box.font;
  item.align = box.align;
  item.color = box.color;
  item.lineHeight = measure_.LineHeight(box.font);
  for (const std::string& line : pcn::DividirLinhas(util::RemoveBidiControls(box.text))) {
    if (!wrap) {
      item.lines.push_back(line);
      continue;
    }
    for (std::string& part : WrapLine(line, width, box.font, measure_)) item.lines.push_back(std::move(part));
  }
  double widest = 0;
  for (const std::string& line : item.lines) {
    item.lineWidths.push_back(measure_.Width(line, box.font));
    widest = std::max(widest, item.lineWidths.back());
  }
  item.rect = {x, cursor_, width, item.lineHeight * static_cast<double>(std::max<std::size_t>(item.lines.size(), 1))};
  // With x 10, width 100 and a text 120 wide, a right-aligned box moves to x -10 and a centred one
  // to 0; a left-aligned one grows to the right.
  if (widest > width) {
    const double extra = widest - width;
    if (box.align == Align::kRight) item.rect.x -= extra;
    if (box.align == Align::kCenter) item.rect.x -= extra / 2;
    item.rect.width = widest;
  }
  items_.push_back(std::move(item));
  return items_.back();
}

const ReportItem& BandBuilder::Text(const TextBox& box) {
  const ReportItem& item = PlaceText(box, left_, width_);
  cursor_ += item.rect.height;
  return item;
}

void BandBuilder::Columns(const TextBox& left, const TextBox& right, double columnWidth, double indent,
                          bool alignBottom) {
  // The height is copied out at once, because the next PlaceText can move items_ in memory.
  const double leftHeight = PlaceText(left, left_ + indent, width_ - columnWidth - indent).rect.height;
  PlaceText(right, left_ + width_ - columnWidth, columnWidth, false);
  ReportItem& value = items_.back();
  const double height = std::max(leftHeight, value.rect.height);
  if (alignBottom) value.rect.y += height - value.rect.height;
  cursor_ += height;
}

void BandBuilder::Line(double pen, double height) {
  ReportItem item;
  item.kind = ItemKind::kLine;
  item.rect = {left_, cursor_, width_, height};
  item.pen = pen;
  items_.push_back(std::move(item));
  cursor_ += height;
}

void BandBuilder::QrCode(const std::string& name, const imaging::Bitmap& modules, const ReportRect& box) {
  ReportItem item;
  item.name = name;
  item.kind = ItemKind::kQrCode;
  item.rect = box;
  item.qrCode = modules;
  items_.push_back(std::move(item));
}

void BandBuilder::Image(const std::string& name, const QImage& image, const ReportRect& box, ImageFit fit) {
  ReportItem item;
  item.name = name;
  item.kind = ItemKind::kImage;
  item.rect = box;
  item.image = image;
  item.fit = fit;
  items_.push_back(std::move(item));
}

// The controls keep their positions; the column's cursor and background stay behind.
void BandBuilder::Take(BandBuilder&& column) {
  for (ReportItem& item : column.items_) items_.push_back(std::move(item));
  column.items_.clear();
}

// Looks at the controls too, because QrCode, Image, PlaceText and Take do not move the cursor.
double BandBuilder::Bottom() const {
  double bottom = cursor_;
  for (const ReportItem& item : items_) bottom = std::max(bottom, item.rect.y + item.rect.height);
  return bottom;
}

ReportBand BandBuilder::Finish(double fixedHeight) {
  ReportBand band;
  band.name = name_;
  band.height = fixedHeight > 0 ? fixedHeight : Bottom();
  // The fill takes the final height and goes in ahead of the controls it lies under.
  if (hasBackground_) {
    ReportItem fill;
    fill.kind = ItemKind::kFill;
    fill.color = background_;
    fill.rect = {left_, 0, width_, band.height};
    band.items.push_back(std::move(fill));
  }
  for (ReportItem& item : items_) band.items.push_back(std::move(item));
  items_.clear();
  return band;
}

}  // namespace nfe
