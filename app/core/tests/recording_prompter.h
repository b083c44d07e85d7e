#pragma once
// A Prompter that records every message, question and input box, and answers from
// scripted replies: questions from `answers` while it has any (a std::nullopt is Esc,
// which a Yes / No question takes as No), then from `answer`; input boxes from `inputs`
// (nothing there, or a std::nullopt, is Cancel).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/core/common/prompter.h"

class RecordingPrompter : public Prompter {
 public:
  struct InputBox {
    std::string title;
    std::string prompt;
    std::string initial;
  };

  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  void ShowInfo(const std::string& text) override { infos.push_back(text); }
  bool Ask(const std::string& question) override { return AskOrCancel(question).value_or(false); }
  std::optional<bool> AskOrCancel(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty()) return answer;
    const std::optional<bool> next = answers.front();
    answers.pop_front();
    return next;
  }
  // Noted among the questions and answered as they are, and noted apart.
  bool AskDefaultNo(const std::string& question) override {
    questionsDefaultNo.push_back(question);
    return Ask(question);
  }
  std::optional<std::string> Input(const std::string& title, const std::string& prompt,
                                   const std::string& initial) override {
    inputBoxes.push_back({title, prompt, initial});
    if (inputs.empty()) return std::nullopt;
    std::optional<std::string> next = inputs.front();
    inputs.pop_front();
    return next;
  }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<std::string> infos;
  std::vector<std::string> questions;
  std::vector<std::string> questionsDefaultNo;  // those asked with No as the default answer
  std::vector<InputBox> inputBoxes;
  std::deque<std::optional<bool>> answers;
  bool answer = true;
  std::deque<std::optional<std::string>> inputs;
};
