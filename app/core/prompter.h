#pragma once
// The messages and questions the checkout puts to the operator. Forms talk through
// this seam, so tests (and the offscreen platform) answer without a real dialog.
#include <string>

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual void ShowError(const std::string& text) = 0;    // error icon, OK
  virtual void ShowWarning(const std::string& text) = 0;  // warning icon, OK
  virtual bool Ask(const std::string& question) = 0;      // Yes / No; true for Yes
};
