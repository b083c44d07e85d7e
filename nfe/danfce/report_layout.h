#pragma once
// The laid-out form of a banded report, kept apart from its painting: bands stacked top to
// bottom, each holding its controls (texts already broken into lines, images, QR codes,
// lines and backgrounds) at positions in report pixels (96 per inch). BandBuilder stacks the
// controls of one band; the painter draws the result on a printer or a PDF.
#include <QImage>

#include <string>
#include <string_view>
#include <vector>

#include "imaging/bitmap.h"
#include "nfe/roll_pages.h"

namespace nfe {

// The families that stand for Arial and Lucida Console, with the same metrics, from the
// font package the project installs (fonts-liberation2).
inline constexpr const char* kFamiliaArial = "Liberation Sans";
inline constexpr const char* kFamiliaLucidaConsole = "Liberation Mono";

inline constexpr imaging::Color kVermelho = imaging::RgbColor(255, 0, 0);
inline constexpr imaging::Color kPrata = imaging::RgbColor(192, 192, 192);

struct ReportFont {
  std::string family = kFamiliaArial;
  int points = 7;
  bool bold = false;
  bool italic = false;

  // Character height in report pixels, rounded: 5 pt is 7 px, 7 pt is 9 px, 11 pt is 15 px.
  int Pixels() const;
  friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

// An Arial-equivalent font of that size in points.
ReportFont Arial(int points, bool bold = false, bool italic = false);

enum class Align { kLeft, kCenter, kRight };

// Text metrics in report pixels, so that layout does not depend on one canvas.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual double Width(std::string_view text, const ReportFont& font) const = 0;
  virtual double LineHeight(const ReportFont& font) const = 0;
};

struct ReportRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

enum class ItemKind { kText, kImage, kQrCode, kLine, kFill };

// How an image fills its box: at its own size, scaled keeping its proportions, or
// stretched to the box; centred in the box unless stretched.
enum class ImageFit { kNatural, kProportional, kStretch };

// One control of a band, its position relative to the band's top left corner.
struct ReportItem {
  std::string name;  // the control it stands for, such as "lChaveDeAcesso"
  ItemKind kind = ItemKind::kText;
  ReportRect rect;
  // kText: the lines as printed, each with its width, spaced by lineHeight.
  std::vector<std::string> lines;
  std::vector<double> lineWidths;
  double lineHeight = 0;
  ReportFont font;
  Align align = Align::kLeft;
  imaging::Color color = imaging::kBlack;  // text, line or background colour
  QImage image;                            // kImage
  ImageFit fit = ImageFit::kProportional;  // kImage
  imaging::Bitmap qrCode;                  // kQrCode: one pixel per module, drawn as a square centred in rect
  double pen = 0;                          // kLine: pen width

  // The lines joined by "\n".
  std::string Text() const;
};

struct ReportBand {
  std::string name;
  double height = 0;
  std::vector<ReportItem> items;

  // The first control of that name; null when the band has none (a hidden control).
  const ReportItem* Find(std::string_view itemName) const;
};

struct PlacedBand {
  const ReportBand* band = nullptr;
  double top = 0;  // from the top of the page's content area
};

struct ReportLayout {
  double width = 0;  // page width in report pixels
  double marginTop = 0;
  double marginBottom = 0;
  double marginLeft = 0;
  double marginRight = 0;
  std::vector<ReportBand> bands;

  // Width left to the bands between the side margins.
  double ContentWidth() const { return width - marginLeft - marginRight; }
  // Height of every band stacked, with the top and bottom margins.
  double Height() const;
  const ReportBand* Find(std::string_view bandName) const;
  // The bands page by page for pages `pageHeight` high (margins included), stacked as
  // RollPages stacks them: a band that does not fit below others opens a new page. A height
  // of 0 or less gives one page.
  std::vector<std::vector<PlacedBand>> Pages(double pageHeight) const;
  // Those pages' lengths on the roll: `pageHeight`, the last only as long as its bands and
  // the margins.
  std::vector<double> PageLengths(double pageHeight) const;
};

// What a text control shows and how.
struct TextBox {
  std::string name;
  std::string text;
  ReportFont font;
  Align align = Align::kLeft;
  imaging::Color color = imaging::kBlack;
};

// Stacks the controls of one band top to bottom. A text's lines end at CR LF, CR or LF (a
// break at its very end opens no further line); they break again at blanks (a word wider
// than the box breaks between characters) and the band grows with them; a visible text
// without lines keeps one line's height.
class BandBuilder {
 public:
  // A band whose controls span `width` pixels from `left` (its margins taken off).
  BandBuilder(std::string name, const TextMeasure& measure, double left, double width);

  double Left() const { return left_; }
  double Width() const { return width_; }
  // Where the next control goes, from the band's top.
  double Cursor() const { return cursor_; }
  void Advance(double height) { cursor_ += height; }

  // A text box at the cursor, `width` wide from `x` (band coordinates), without moving
  // the cursor. Without wrapping, a line wider than the box widens it on the side its
  // alignment leaves free, so that nothing is cut.
  const ReportItem& PlaceText(const TextBox& box, double x, double width, bool wrap = true);
  // A text across the band under what is there.
  const ReportItem& Text(const TextBox& box);
  // One row: a text at the left (after `indent` pixels) and a value in a column of
  // `columnWidth` at the right, level with the text's top or, with `alignBottom`, its bottom.
  void Columns(const TextBox& left, const TextBox& right, double columnWidth, double indent = 0,
               bool alignBottom = false);
  // A horizontal line in the middle of a strip `height` high, across the band.
  void Line(double pen, double height);
  void QrCode(const std::string& name, const imaging::Bitmap& modules, const ReportRect& box);
  void Image(const std::string& name, const QImage& image, const ReportRect& box, ImageFit fit);
  // The controls of another builder (a column of this band) moved into this band.
  void Take(BandBuilder&& column);
  // A background of that colour under the whole band.
  void SetBackground(imaging::Color color) { background_ = color, hasBackground_ = true; }

  // The band as high as its controls, or `fixedHeight` when that is above 0.
  ReportBand Finish(double fixedHeight = 0);

 private:
  double Bottom() const;

  std::string name_;
  const TextMeasure& measure_;
  double left_;
  double width_;
  double cursor_ = 0;
  std::vector<ReportItem> items_;
  imaging::Color background_ = imaging::kWhite;
  bool hasBackground_ = false;
};

}  // namespace nfe
