#pragma once
// The messages and questions the checkout puts to the operator. Forms talk through
// this seam, so tests (and the offscreen platform) answer without a real dialog.
#include <optional>
#include <string>

class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual void ShowError(const std::string& text) = 0;    // error icon, OK
  virtual void ShowWarning(const std::string& text) = 0;  // warning icon, OK
  virtual void ShowInfo(const std::string& text) = 0;     // information icon, OK
  virtual bool Ask(const std::string& question) = 0;      // Yes / No; true for Yes (Esc is No)
  // The same with No as the default answer, where a reflex Enter on Yes would do harm.
  virtual bool AskDefaultNo(const std::string& question) = 0;
  // Yes / No / Cancel, for a question whose No must be given on purpose: true for Yes,
  // false for No, nothing when the operator cancelled (Cancelar, Esc or the window's close).
  virtual std::optional<bool> AskOrCancel(const std::string& question) = 0;
  // A single-line input box with `title`, `prompt` and the text it starts with. The
  // typed text, or nothing when the operator cancelled: a cancelled box writes nothing.
  virtual std::optional<std::string> Input(const std::string& title, const std::string& prompt,
                                           const std::string& initial) = 0;
};
