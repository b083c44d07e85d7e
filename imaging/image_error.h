#pragma once
// The error of the image routines, with the messages the BMP readers share.
#include <cstdint>
#include <stdexcept>

namespace imaging {

class EZOViImage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

EZOViImage InvalidHeight(std::int64_t height);
EZOViImage InvalidWidth(std::int64_t width);
EZOViImage InvalidSize(std::int64_t width, std::int64_t height);
EZOViImage IncompleteHeader();
EZOViImage DataOffsetOutsideFile(std::int64_t dataOffset);
EZOViImage IncompleteData(std::int64_t available, std::int64_t expected);

}  // namespace imaging
