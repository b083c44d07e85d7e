#pragma once
// Where a scale's frames begin and end in the bytes it sends. A reading takes only whole
// frames: a frame that has not reached its closing byte (or its fixed length) is a piece
// still on its way, never a weight, however long the scale paused in the middle of it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace devices {

// Whether a frame found from its opening (or first) byte up to its closing byte, both
// included, has the whole shape of the model's frames.
using FrameShape = std::function<bool(std::string_view frame)>;

struct ScaleFraming {
  // Any of these bytes opens a frame, which begins at the last one before its end; bytes
  // before it belong to no frame. Empty: a frame begins where the previous one ended.
  std::string opens;
  // Any of these bytes closes a frame and belongs to it. A run of them (CR LF) is one
  // closing; the rest of the run separates the frame from the next.
  std::string closes;
  // The closings that end a frame: 2 for an answer of two lines.
  int closings = 1;
  // With closing bytes: a frame without this shape (a sign, a marker, its length...) is a
  // piece, such as the end of a frame the scale was sending before the request, and what
  // follows its first closing may be a frame. Empty: every frame is whole.
  FrameShape shape;
  // Without closing bytes: a frame is whole at this many bytes after its opening byte (from
  // its first byte when none opens it). Without an opening byte, a line end (CR, LF) before
  // that ends a piece, and the frame begins after it.
  std::size_t length = 0;
};

// Frames that begin at one of `opens` (where the previous one ended when empty), end at the
// `closings`-th run of `closes` and have `shape`.
ScaleFraming ClosedFraming(std::string opens, std::string closes, int closings = 1, FrameShape shape = {});
// The framing of the models whose answer is a line, or a text closed by ETX: a frame ends at
// ETX, CR or LF; it begins at one of `opens` (after the previous one when empty) and has
// `shape`.
ScaleFraming LineFraming(std::string opens = "", FrameShape shape = {});
// Frames of `length` bytes after one of `opens` (from their first byte when empty).
ScaleFraming FixedFraming(std::size_t length, std::string opens = "");

// One whole frame: the bytes [begin, end) of the text searched.
struct FrameSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The first whole frame of `text`. `aligned`: the text begins where a frame may begin (right
// after a request, or after a frame); otherwise, for a framing without opening bytes, what
// comes before the first closing is the tail of a frame already under way, and no frame.
std::optional<FrameSpan> FirstWholeFrame(std::string_view text, const ScaleFraming& framing, bool aligned);

}  // namespace devices
