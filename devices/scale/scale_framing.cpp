#include "devices/scale/scale_framing.h"

#include <algorithm>
#include <utility>

namespace devices {

namespace {

constexpr std::string_view kLineEnds = "\r\n";
constexpr std::size_t kNone = std::string_view::npos;

bool IsIn(std::string_view bytes, char c) { return bytes.find(c) != kNone; }

// The position of the byte that begins the `closings`-th run of closing bytes at or after
// `from`; kNone when the text ends first.
std::size_t ClosingAt(std::string_view text, std::size_t from, const ScaleFraming& framing) {
  int runs = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!IsIn(framing.closes, text[i])) continue;
    if (++runs == framing.closings) return i;
    while (i + 1 < text.size() && IsIn(framing.closes, text[i + 1])) ++i;
  }
  return kNone;
}

std::optional<FrameSpan> ClosedFrame(std::string_view text, const ScaleFraming& framing, bool aligned) {
  std::size_t start = 0;
  for (;;) {
    if (framing.opens.empty()) {
      // Closing bytes left before a frame end the one before it, so a frame begins after them.
      const std::size_t first = text.find_first_not_of(framing.closes, start);
      if (first == kNone) return std::nullopt;
      aligned = aligned || first > start;
      start = first;
    }
    const std::size_t closing = ClosingAt(text, start, framing);
    if (closing == kNone) return std::nullopt;
    std::size_t begin = start;
    if (!framing.opens.empty()) {
      begin = closing == 0 ? kNone : text.find_last_of(framing.opens, closing - 1);
    } else if (!aligned) {
      begin = kNone;
    }
    if (begin != kNone && begin >= start &&
        (!framing.shape || framing.shape(text.substr(begin, closing + 1 - begin)))) {
      return FrameSpan{begin, closing + 1};
    }
    // A piece of a frame: whatever begins after its first closing may be a frame.
    start = (framing.opens.empty() ? text.find_first_of(framing.closes, start) : closing) + 1;
    aligned = true;
  }
}

std::optional<FrameSpan> FixedFrame(std::string_view text, const ScaleFraming& framing) {
  const bool opened = !framing.opens.empty();
  const std::size_t size = std::max<std::size_t>((opened ? 1 : 0) + framing.length, 1);
  std::size_t begin = opened ? text.find_first_of(framing.opens) : text.find_first_not_of(kLineEnds);
  if (begin == kNone) return std::nullopt;
  if (opened) {
    // An opening byte within a frame's length opens a new frame: the one before was a piece.
    for (std::size_t next; (next = text.find_first_of(framing.opens, begin + 1)) < begin + size;) begin = next;
  } else {
    // A line end within a frame's length ends a piece: the frame begins after it.
    for (std::size_t end; (end = text.find_first_of(kLineEnds, begin)) < begin + size;) {
      begin = text.find_first_not_of(kLineEnds, end);
      if (begin == kNone) return std::nullopt;
    }
  }
  if (text.size() - begin < size) return std::nullopt;
  return FrameSpan{begin, begin + size};
}

}  // namespace

ScaleFraming ClosedFraming(std::string opens, std::string closes, int closings, FrameShape shape) {
  ScaleFraming framing;
  framing.opens = std::move(opens);
  framing.closes = std::move(closes);
  framing.closings = closings;
  framing.shape = std::move(shape);
  return framing;
}

ScaleFraming LineFraming(std::string opens, FrameShape shape) {
  return ClosedFraming(std::move(opens), "\x03\r\n", 1, std::move(shape));
}

ScaleFraming FixedFraming(std::size_t length, std::string opens) {
  ScaleFraming framing;
  framing.opens = std::move(opens);
  framing.length = length;
  return framing;
}

std::optional<FrameSpan> FirstWholeFrame(std::string_view text, const ScaleFraming& framing, bool aligned) {
  if (framing.closes.empty()) return FixedFrame(text, framing);
  return ClosedFrame(text, framing, aligned);
}

}  // namespace devices
