#pragma once
// A response class for tests, mapping a few items the way a driver would: 0 the result code
// (approved when "0"), 37 the amount, 49 the local time stamp, 53 the network, 67 the
// confirmation flag ("1"), 68 the finalisation, 69 the NSU, 70 the authorisation code and
// 84 the escaped customer receipt; every other line goes to ProcessarTipoInterno.
#include <string>
#include <vector>

#include "tef/tef_resp.h"

class TTestResponse : public TZOViTEFResp {
 public:
  void ConteudoToProperty() override;
};

namespace tef::testing {

// The content lines of an approved payment that needs confirmation.
std::vector<std::string> ApprovedLines(const std::string& nsu, const std::string& amountInCents = "1050");
// The same lines with the result code of a declined transaction.
std::vector<std::string> DeclinedLines(const std::string& nsu);
// A response of the test class made of the given lines.
TTestResponse ResponseOf(const std::vector<std::string>& lines);
// Writes the lines into the content, each through its key.
void WriteLines(TZOViTEFArquivo& content, const std::vector<std::string>& lines);
// The names of everything in the folder, sorted.
std::vector<std::string> FileNamesIn(const std::string& folder);

}  // namespace tef::testing
