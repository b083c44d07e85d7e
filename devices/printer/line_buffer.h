#pragma once
// A list of text lines that reports every change to its owner.
#include <functional>
#include <string>
#include <vector>

namespace devices {

class LineBuffer {
 public:
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  void Add(std::string line);
  void Clear();
  const std::vector<std::string>& Lines() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }

 private:
  void Changed() const;

  std::vector<std::string> lines_;
  std::function<void()> onChange_;
};

}  // namespace devices
