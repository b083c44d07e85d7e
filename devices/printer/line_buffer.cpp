/*
 * Changes the list first and then calls the owner's handler, if one is set.
 */
#include "devices/printer/line_buffer.h"

namespace devices {

void LineBuffer::Add(std::string line) {
  lines_.push_back(std::move(line));
  Changed();
}

void LineBuffer::Clear() {
  lines_.clear();
  Changed();
}

void LineBuffer::Changed() const {
  if (onChange_) onChange_();
}

}  // namespace devices
