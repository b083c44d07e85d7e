#pragma once
// The PayGo Web binding over a private copy of the stand-in library, with callbacks that
// record what they are shown and answer from queues the test fills.
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tef/pgweb_binding.h"
#include "tef/tests/pgweb_fixture.h"

namespace tef::testing {

using Lines = std::vector<std::string>;

// One answer of the operator to a typed field.
struct FieldAnswer {
  std::string text;
  bool validated = false;
  bool cancelled = false;
};

class BindingTest : public PGWebTest {
 protected:
  BindingTest();

  // Opens a transaction of `operation` with the "code=value" entries and runs it.
  bool Run(PWOPER operation, std::initializer_list<std::string> parameters = {});
  // The recorded events that begin with `prefix`.
  Lines Events(const std::string& prefix) const;
  // The binding's log as one text.
  std::string LogText() const;
  // Unloads the library and forgets the host's ledger, its call log and what was recorded,
  // for the next case of a table.
  void Restart();

  TZOViTEFPGWebAPI api;
  Lines log;
  Lines events;
  std::vector<TZOViTEFPGWebAPIDefinicaoCampo> fields;
  std::deque<int> menuAnswers;           // an empty queue cancels the menu
  std::deque<FieldAnswer> fieldAnswers;  // an empty queue cancels the field
  // OnAguardaPinPad cancels on this call (counted from 1); 0 never.
  int cancelPinPadAt = 0;
  int pinPadWaits = 0;
};

}  // namespace tef::testing
