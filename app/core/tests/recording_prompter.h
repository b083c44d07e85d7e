#pragma once
// A Prompter that records every message and answers questions from a preset reply.
#include <string>
#include <vector>

#include "app/core/prompter.h"

class RecordingPrompter : public Prompter {
 public:
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  bool Ask(const std::string& question) override {
    questions.push_back(question);
    return answer;
  }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<std::string> questions;
  bool answer = true;
};
