/*
 * Reads the scenario text line by line into a Scenario and later hands its contents to the options
 * and to the Sefaz. Each line loses its comment, is cut into words and goes into a LineReader,
 * whose first word selects what the others mean. Errors found there are thrown with the line
 * number, so a faulty text yields no Scenario at all. The two ApplyTo overloads serve different
 * moments: settings go into the options a Sefaz is built from, while CSCs, taxpayers and scripts
 * are registered with the finished object.
 */
#include "standins/sefaz/scenario_file.h"

#include <charconv>
#include <map>
#include <stdexcept>

#include "standins/sefaz/state_codes.h"
#include "util/strings.h"

namespace sefaz_standin {
namespace {

const std::map<std::string_view, Scripted> kScriptWords = {
    {"deny", Scripted::Deny},           {"out-of-service", Scripted::OutOfService},
    {"time-out", Scripted::TimeOut},    {"drop", Scripted::Drop},
    {"fault", Scripted::Fault},         {"empty", Scripted::Empty},
    {"malformed", Scripted::Malformed}, {"by-receipt", Scripted::ByReceipt},
};

// Runs of blanks leave no empty words, so columns may be aligned freely.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  for (const std::string& word : util::Split(line, ' '))
    if (!util::Trim(word).empty()) words.push_back(util::Trim(word));
  return words;
}

// The words of one line together with its number, so that reading a missing or wrong value fails
// with a message that names the line. It needs at least one word, because Word quotes the first in
// its message.
class LineReader {
 public:
  LineReader(int number, std::vector<std::string> words) : number_(number), words_(std::move(words)) {}

  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error("scenario line " + std::to_string(number_) + ": " + why);
  }

  const std::string& Word(std::size_t index) const {
    if (index >= words_.size()) Fail("'" + words_.front() + "' lacks a value");
    return words_[index];
  }

  int Number(std::size_t index) const { return NumberIn(Word(index)); }

  int NumberIn(const std::string& text) const {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number from 0 up: "5x", "-1", an empty text and an overflowing one
    // all fail.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) Fail("'" + text + "' is no number");
    return value;
  }

  // The words from `index` to the end, joined by one blank.
  std::string Rest(std::size_t index) const {
    // Going through Word makes at least one word compulsory. Several blanks inside a name come
    // back as one.
    std::string rest = Word(index);
    for (std::size_t i = index + 1; i < words_.size(); ++i) rest += " " + words_[i];
    return rest;
  }

  std::size_t Size() const { return words_.size(); }

 private:
  int number_;
  std::vector<std::string> words_;
};

int StateOf(const LineReader& line) {
  const std::string& text = line.Word(1);
  const int byName = StateCode(text);
  // A text that is no known abbreviation must be a number, and the test below then refuses codes
  // that belong to no state.
  const int code = byName > 0 ? byName : line.Number(1);
  if (StateAbbreviation(code).empty()) line.Fail("'" + text + "' is no state");
  return code;
}

Script ReadScript(const LineReader& line, Scripted what) {
  Script script;
  script.what = what;
  // Index of the first word not yet read. In "deny 301 times=2" the status moves it to 2, while in
  // "drop times=2" the options start at 1.
  std::size_t next = 1;
  if (what == Scripted::Deny || what == Scripted::OutOfService) script.cStat = line.Number(next++);
  if (what == Scripted::TimeOut) script.delay = std::chrono::milliseconds(line.Number(next++));
  if (what == Scripted::Deny && script.cStat != 110 && script.cStat != 301 && script.cStat != 302)
    line.Fail("a denial is 110, 301 or 302");
  if (what == Scripted::OutOfService && script.cStat != 108 && script.cStat != 109)
    line.Fail("out of service is 108 or 109");
  for (; next < line.Size(); ++next) {
    const std::string& option = line.Word(next);
    const std::size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    // Cut at the first "=", so a value may hold further ones. Without "=" the value is empty,
    // which every option refuses: service and key by their conditions, times because an empty text
    // is no number.
    const std::string value = equals == std::string::npos ? std::string() : option.substr(equals + 1);
    if (name == "service" && !value.empty())
      script.service = value;
    else if (name == "key" && !value.empty())
      script.key = value;
    else if (name == "times")
      script.times = line.NumberIn(value);
    else
      line.Fail("unknown option '" + option + "'");
  }
  return script;
}

}  // namespace

void Scenario::ApplyTo(SefazOptions& options) const {
  // Settings the scenario leaves out keep the value the options already have, which is why they
  // are optional rather than zero.
  if (cUF) options.cUF = *cUF;
  if (tpAmb) options.tpAmb = *tpAmb;
  // One deadline in the file sets the limit of both document models.
  if (cancelDeadline) options.cancelDeadlineNFCe = options.cancelDeadlineNFe = *cancelDeadline;
  if (pollsWhileProcessing) options.pollsWhileProcessing = *pollsWhileProcessing;
}

void Scenario::ApplyTo(Sefaz& sefaz) const {
  for (const auto& [base, csc] : cscs) sefaz.RegisterCsc(base, csc.id, csc.code);
  for (const Taxpayer& taxpayer : taxpayers) sefaz.RegisterTaxpayer(taxpayer);
  for (const Script& script : scripts) sefaz.AddScript(script);
}

Scenario ReadScenario(std::string_view text) {
  Scenario scenario;
  int number = 0;
  for (const std::string& raw : util::Split(text, '\n')) {
    // Counted before blank and comment lines are skipped, so the number in a message matches the
    // line in the file.
    ++number;
    // The "#" counts anywhere in the line, so neither a CSC code nor a taxpayer's name can contain
    // one.
    const std::string content = util::Trim(raw.substr(0, raw.find('#')));
    if (content.empty()) continue;
    const LineReader line(number, Words(content));
    const std::string& word = line.Word(0);
    if (word == "state") {
      scenario.cUF = StateOf(line);
    } else if (word == "environment") {
      // A setting given twice keeps the last value, whereas CSCs, taxpayers and scripts add up in
      // file order.
      scenario.tpAmb = line.Number(1);
      if (*scenario.tpAmb != 1 && *scenario.tpAmb != 2) line.Fail("the environment is 1 or 2");
    } else if (word == "cancel-deadline") {
      scenario.cancelDeadline = std::chrono::minutes(line.Number(1));
    } else if (word == "polls-while-processing") {
      scenario.pollsWhileProcessing = line.Number(1);
    } else if (word == "csc") {
      scenario.cscs.push_back({line.Word(1), Csc{line.Number(2), line.Word(3), true}});
    } else if (word == "taxpayer") {
      const std::string& document = line.Word(2);
      // The length alone decides: 14 characters fill the CNPJ and 11 the CPF, leaving the other
      // empty. With any other length both stay empty and the line is refused.
      Taxpayer taxpayer{line.Word(1), document.size() == 14 ? document : "", document.size() == 11 ? document : "",
                        line.Word(3), line.Rest(4)};
      if (taxpayer.cnpj.empty() && taxpayer.cpf.empty()) line.Fail("'" + document + "' is no CNPJ or CPF");
      scenario.taxpayers.push_back(std::move(taxpayer));
    } else if (const auto script = kScriptWords.find(word); script != kScriptWords.end()) {
      scenario.scripts.push_back(ReadScript(line, script->second));
    } else {
      line.Fail("unknown word '" + word + "'");
    }
  }
  return scenario;
}

}  // namespace sefaz_standin
