/*
 * Turns a prompt into a blocking dialog and its closing button into the return value.
 */
#pragma once
// Prompter over Qt's standard message boxes and input dialog, modal to the given window.
#include <QWidget>

#include "app/core/common/prompter.h"

class MessageBoxPrompter : public Prompter {
 public:
  explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  void ShowError(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  bool Ask(const std::string& question) override;
  bool AskDefaultNo(const std::string& question) override;
  // nullopt for Cancelar, false for Não; Enter answers Sim.
  std::optional<bool> AskOrCancel(const std::string& question) override;
  // nullopt when cancelled; an accepted empty field gives an empty string.
  std::optional<std::string> Input(const std::string& title, const std::string& prompt,
                                   const std::string& initial) override;

 private:
  // Not owned; read as a dialog opens, so SetParent affects the next one.
  QWidget* parent_;
};
