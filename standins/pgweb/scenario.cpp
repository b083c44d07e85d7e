/*
 * Turns the scenario INI file into the structures that drive the simulator: switches for the
 * library, and a script for each operation. ReadOperationScript reads the operation's section and
 * follows the names in its "requests" key to further sections, each of which becomes a PW_GetData
 * record with its PIN-pad events. The file is opened again on each read, so an edited scenario
 * takes effect at the next one. Values that are unknown, out of range or too long raise a
 * ScenarioError with the offending text, so a mistyped scenario does not quietly run as a
 * different one.
 */
#include "standins/pgweb/scenario.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "util/cp1252.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/strings.h"

namespace pgwebsim {
namespace {

// A word of the scenario and its code. The code's type is a parameter so that plain numbers and
// enums can share ByName.
template <typename Code>
struct NamedCode {
  std::string_view name;
  Code code;
};

// Makes a table row out of each entry of the code lists, with the name as text. A code added to a
// list is thereby known to the scenario without a change here.
#define PGWEBSIM_NAMED_CODE(name, number) {#name, number},
constexpr NamedCode<long> kReturnCodes[] = {PGWEB_PWRET_LIST(PGWEBSIM_NAMED_CODE)};
constexpr NamedCode<long> kInfoCodes[] = {PGWEB_PWINFO_LIST(PGWEBSIM_NAMED_CODE)};
#undef PGWEBSIM_NAMED_CODE

// The words a "type" key accepts. A type without a word here can still be given by its number.
constexpr NamedCode<PWDAT> kRequestTypes[] = {
    {"menu", PWDAT_MENU},
    {"typed", PWDAT_TYPED},
    {"card", PWDAT_CARDINF},
    {"pinPadData", PWDAT_PPENTRY},
    {"pin", PWDAT_PPENCPIN},
    {"chipOffline", PWDAT_CARDOFF},
    {"chipOnline", PWDAT_CARDONL},
    {"pinPadConfirm", PWDAT_PPCONF},
    {"barcode", PWDAT_BARCODE},
    {"removeCard", PWDAT_PPREMCRD},
    {"genericCommand", PWDAT_PPGENCMD},
    {"dataConfirmation", PWDAT_PPDATAPOSCNF},
    {"userAuth", PWDAT_USERAUTH},
    {"checkout", PWDAT_DSPCHECKOUT},
    {"testKey", PWDAT_TSTKEY},
    {"qrCode", PWDAT_DSPQRCODE},
};

constexpr NamedCode<Outcome> kOutcomes[] = {
    {"approve", Outcome::kApprove},
    {"decline", Outcome::kDecline},
    {"timeout", Outcome::kTimeout},
    {"cancel", Outcome::kCancel},
    {"connectionLost", Outcome::kConnectionLost},
    {"cancelAfterApproval", Outcome::kCancelAfterApproval},
};

// The answers that may end an event list. They are accepted only by these words, not by number.
constexpr NamedCode<PWRET> kPinPadEnds[] = {
    {"OK", PWRET_OK},
    {"CANCEL", PWRET_CANCEL},
    {"TIMEOUT", PWRET_TIMEOUT},
    {"FALLBACK", PWRET_FALLBACK},
    {"PPCOMERR", PWRET_PPCOMERR},
};

// The table's length is deduced from the array. An unknown name is returned as nullopt rather than
// thrown, because the callers react differently: one tries a number next, others report an error.
template <typename Code, std::size_t N>
std::optional<Code> ByName(const NamedCode<Code> (&table)[N], std::string_view name) {
  for (const NamedCode<Code>& row : table) {
    if (util::SameText(row.name, name)) return row.code;
  }
  return std::nullopt;
}

std::optional<long> WholeNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must have been used up: "12" is accepted, "12x" and an empty text are not. A
  // number too big for a long sets `error`. A minus sign is allowed, so callers that want no
  // negatives must check for themselves.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads a code given either as a number or by name. The limits include both ends and apply to
// either form; they keep the cast in the callers from cutting the value. For a PWINFO, 70000 is a
// valid number but lies above 65535, so it is refused.
long CodeFromText(const std::string& text, const NamedCode<long>* begin, const NamedCode<long>* end, long min, long max,
                  const char* what) {
  const std::string trimmed = util::Trim(text);
  std::optional<long> code = WholeNumber(trimmed);
  // The `!code` condition skips the search when the text was a number and ends it at the first
  // name that matches.
  for (const NamedCode<long>* row = begin; !code && row != end; ++row) {
    if (util::SameText(row->name, trimmed)) code = row->code;
  }
  if (!code || *code < min || *code > max) throw ScenarioError(std::string(what) + " desconhecido: " + text);
  return *code;
}

// One section of the file, read by key. It holds a reference to the IniFile, so it must not
// outlive it; here both are locals of the same call or the section is the shorter-lived.
class Section {
 public:
  Section(const util::IniFile& ini, std::string name) : ini_(ini), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  std::string Text(std::string_view key, std::string_view def = {}) const { return ini_.ReadString(name_, key, def); }
  bool Has(std::string_view key) const { return ini_.ValueExists(name_, key); }
  // A missing or blank key gives `def`, which is not itself checked. A given value must lie
  // between 0 and `max`, the largest the target field can hold: 300 for a field of one byte raises
  // an error instead of being stored as 44.
  long Number(std::string_view key, long def, long max) const {
    const std::string text = util::Trim(Text(key));
    if (text.empty()) return def;
    const std::optional<long> value = WholeNumber(text);
    if (!value || *value < 0 || *value > max)
      throw ScenarioError("[" + name_ + "] " + std::string(key) + ": número inválido: " + text);
    return *value;
  }
  std::vector<std::string> Keys() const { return ini_.SectionKeys(name_); }

 private:
  const util::IniFile& ini_;
  std::string name_;
};

// The array's size is deduced, so each field is checked against its own length. It is measured
// after conversion, in Windows-1252 bytes, and a text of N bytes is already too long, as the NUL
// needs the last place.
template <std::size_t N>
void SetText(char (&field)[N], const Section& section, std::string_view key) {
  const std::string bytes = util::Utf8ToCp1252(section.Text(key));
  if (bytes.size() >= N)
    throw ScenarioError("[" + section.Name() + "] " + std::string(key) + ": texto maior que " + std::to_string(N - 1) +
                        " caracteres");
  bytes.copy(field, bytes.size());
  field[bytes.size()] = '\0';
}

std::vector<std::string> ListItems(const std::string& text, char separator) {
  std::vector<std::string> items;
  for (const std::string& item : util::Split(text, separator)) {
    // Blank items are dropped and the rest trimmed, so "a, ,b" gives two items. Lists may
    // therefore end in a separator.
    if (!util::Trim(item).empty()) items.push_back(util::Trim(item));
  }
  return items;
}

void SetMenu(PW_GetData& record, const Section& section) {
  if (!section.Has("options")) return;
  // Split directly and not through ListItems, which would drop blank entries and so shift the
  // values against their options.
  const std::vector<std::string> options = util::Split(section.Text("options"), '|');
  const std::vector<std::string> values = util::Split(section.Text("values"), '|');
  // Options and values are matched by position, hence the equal number; the upper limit is that of
  // the arrays in the record.
  if (options.size() > PGWEB_MENU_OPTIONS || options.size() != values.size())
    throw ScenarioError("[" + section.Name() + "] options e values: até 40, em igual número");
  record.bNumOpcoesMenu = static_cast<uint8_t>(options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    const std::string text = util::Utf8ToCp1252(options[i]);
    const std::string value = util::Utf8ToCp1252(values[i]);
    if (text.size() >= PGWEB_MENU_TEXT_SIZE || value.size() >= PGWEB_MENU_VALUE_SIZE)
      throw ScenarioError("[" + section.Name() + "] opção de menu longa demais: " + options[i]);
    // No NUL is written: it is already there because the record came zeroed, and the check above
    // left at least one byte free. SetMenu must therefore get a fresh record.
    text.copy(record.vszTextoMenu[i], text.size());
    value.copy(record.vszValorMenu[i], value.size());
  }
}

template <std::size_t N>
void Fill(char (&field)[N]) {
  std::fill(std::begin(field), std::end(field), 'X');
}

// A library that leaves its texts without their NUL.
void FillTexts(PW_GetData& record) {
  // Every byte is filled, the last included, and every menu row, even those beyond the number of
  // options, so a reader that looks for a NUL finds none inside a field.
  Fill(record.szPrompt);
  for (auto& text : record.vszTextoMenu) Fill(text);
  for (auto& value : record.vszValorMenu) Fill(value);
  Fill(record.szMascaraDeCaptura);
  Fill(record.szValorInicial);
  Fill(record.szMsgValidacao);
  Fill(record.szMsgConfirmacao);
  Fill(record.szMsgDadoMaior);
  Fill(record.szMsgDadoMenor);
  Fill(record.szMsgPrevia);
}

PW_GetData RecordFromSection(const Section& section) {
  // The braces zero the record. Keys left out of the section, unused menu rows and the ends of the
  // menu texts all rely on it.
  PW_GetData record{};
  const std::string type = util::Trim(section.Text("type"));
  const std::optional<PWDAT> named = ByName(kRequestTypes, type);
  // Number is called only when the word is not in the table. It then reads the same key as digits,
  // so a misspelled word raises an error, while a missing key gives type 0.
  record.bTipoDeDado = named ? *named : static_cast<PWDAT>(section.Number("type", 0, UINT8_MAX));
  if (section.Has("identifier")) record.wIdentificador = InfoFromText(section.Text("identifier"));
  SetText(record.szPrompt, section, "prompt");
  SetMenu(record, section);
  SetText(record.szMascaraDeCaptura, section, "mask");
  record.bTiposEntradaPermitidos = static_cast<uint8_t>(section.Number("entryTypes", 0, UINT8_MAX));
  record.bTamanhoMinimo = static_cast<uint8_t>(section.Number("minLength", 0, UINT8_MAX));
  record.bTamanhoMaximo = static_cast<uint8_t>(section.Number("maxLength", 0, UINT8_MAX));
  record.ulValorMinimo = static_cast<uint32_t>(section.Number("minValue", 0, UINT32_MAX));
  record.ulValorMaximo = static_cast<uint32_t>(section.Number("maxValue", 0, UINT32_MAX));
  record.bOcultarDadosDigitados = static_cast<uint8_t>(section.Number("hidden", 0, 1));
  record.bValidacaoDado = static_cast<uint8_t>(section.Number("validation", 0, UINT8_MAX));
  record.bAceitaNulo = static_cast<uint8_t>(section.Number("acceptEmpty", 0, 1));
  SetText(record.szValorInicial, section, "initialValue");
  record.bTeclasDeAtalho = static_cast<uint8_t>(section.Number("shortcuts", 0, 1));
  SetText(record.szMsgValidacao, section, "validationMessage");
  SetText(record.szMsgConfirmacao, section, "confirmationMessage");
  SetText(record.szMsgDadoMaior, section, "tooBigMessage");
  SetText(record.szMsgDadoMenor, section, "tooSmallMessage");
  record.bCapturarDataVencCartao = static_cast<uint8_t>(section.Number("askExpiry", 0, 1));
  record.ulTipoEntradaCartao = static_cast<uint32_t>(section.Number("cardEntry", 0, UINT32_MAX));
  record.bItemInicial = static_cast<uint8_t>(section.Number("initial", 0, UINT8_MAX));
  record.bNumeroCapturas = static_cast<uint8_t>(section.Number("captures", 0, UINT8_MAX));
  SetText(record.szMsgPrevia, section, "previousMessage");
  record.bTipoEntradaCodigoBarras = static_cast<uint8_t>(section.Number("barcodeEntry", 0, UINT8_MAX));
  record.bOmiteMsgAlerta = static_cast<uint8_t>(section.Number("omitAlert", 0, 1));
  record.bIniciaPelaEsquerda = static_cast<uint8_t>(section.Number("startLeft", 0, 1));
  record.bNotificarCancelamento = static_cast<uint8_t>(section.Number("notifyCancel", 0, 1));
  record.bAlinhaPelaDireita = static_cast<uint8_t>(section.Number("alignRight", 0, 1));
  // Comes after SetMenu to override the count set there: two options with menuCount=5 yield a
  // record that claims five.
  if (section.Has("menuCount")) record.bNumOpcoesMenu = static_cast<uint8_t>(section.Number("menuCount", 0, UINT8_MAX));
  // Has to be the last step, since a SetText after it would put a NUL back.
  if (section.Number("unterminated", 0, 1) != 0) FillTexts(record);
  return record;
}

// Reads the list of events a PIN-pad operation goes through, separated by ";" and kept in the
// order written. "DISPLAY:A|B;NOTHING*2;OK" gives one message of two lines, two rounds with no
// news and a successful end.
std::vector<PinPadEvent> EventsFromText(const Section& section) {
  std::vector<PinPadEvent> events;
  for (const std::string& token : ListItems(section.Text("events"), ';')) {
    if (util::StartsText("DISPLAY:", token)) {
      // The prefix "DISPLAY:" has eight characters. PIN-pad messages break their lines with a
      // single CR, unlike receipts, which use CR LF.
      events.push_back({PinPadEvent::Kind::kDisplay, util::ReplaceAll(token.substr(8), "|", "\r")});
    } else if (util::StartsText("NOTHING", token)) {
      std::optional<long> times = 1;
      // "NOTHING" has seven characters, so token[7] is the first one after it and must be "*",
      // with the number from position 8 on. "NOTHING" alone counts once, and "NOTHINGS" becomes
      // nullopt, which the next line rejects.
      if (token.size() > 7) times = token[7] == '*' ? WholeNumber(util::Trim(token.substr(8))) : std::nullopt;
      if (!times || *times > 1000) throw ScenarioError("[" + section.Name() + "] evento inválido: " + token);
      events.insert(events.end(), static_cast<std::size_t>(*times),
                    PinPadEvent{PinPadEvent::Kind::kNothing, {}, PWRET_OK});
    } else if (const std::optional<PWRET> end = ByName(kPinPadEnds, token)) {
      events.push_back({PinPadEvent::Kind::kEnd, {}, *end});
    } else {
      throw ScenarioError("[" + section.Name() + "] evento inválido: " + token);
    }
  }
  return events;
}

Request RequestFromIni(const util::IniFile& ini, const std::string& name) {
  const Section section(ini, "request " + name);
  // A request is reached by its name in a step, so a missing section means a wrong name and is an
  // error. Without this check it would be read as a request made of defaults.
  if (!ini.SectionExists(section.Name())) throw ScenarioError("seção [" + section.Name() + "] ausente");
  Request request;
  request.name = name;
  request.record = RecordFromSection(section);
  request.events = EventsFromText(section);
  // The field's own initial value is passed as the default, so the card data used when the key is
  // absent is set in one place, the Request type.
  request.cardNumber = section.Text("cardNumber", request.cardNumber);
  request.expiry = section.Text("expiry", request.expiry);
  request.holder = section.Text("holder", request.holder);
  request.qrCode = section.Text("qrCode", "QRCODE-PGWEBSIM");
  return request;
}

// Whether an approval awaits confirmation when the scenario has no "confirm" key; operations not
// listed here do not.
bool ConfirmsByDefault(PWOPER operation) {
  switch (operation) {
    case PWOPER_SALE:
    case PWOPER_SALEVOID:
    case PWOPER_PREPAID:
    case PWOPER_PREAUTH:
    case PWOPER_BILLPAYMENT: return true;
    default: return false;
  }
}

}  // namespace

std::string ScenarioPath(const std::string& workDir) {
  const char* variable = std::getenv("PGWEBSIM_SCENARIO");
  // The variable takes precedence over the working folder and holds the path of the file itself,
  // not of a folder. Set but empty, it counts as not set.
  if (variable != nullptr && *variable != '\0') return variable;
  return util::JoinPath(workDir, "pgwebsim.ini");
}

LibraryKnobs ReadLibraryKnobs(const std::string& workDir) {
  const util::IniFile ini(ScenarioPath(workDir));
  const Section section(ini, "library");
  // The knobs begin with their defaults, and a text key that is absent leaves its default in
  // place.
  LibraryKnobs knobs;
  knobs.version = section.Text("version", knobs.version);
  knobs.notInstalled = section.Number("notInstalled", 0, 1) != 0;
  knobs.writeError = section.Number("writeError", 0, 1) != 0;
  knobs.pinPadError = section.Number("pinPadError", 0, 1) != 0;
  knobs.idleTime = section.Text("idleTime");
  knobs.userData = section.Text("userData");
  return knobs;
}

OperationScript ReadOperationScript(const std::string& workDir, PWOPER operation) {
  const util::IniFile ini(ScenarioPath(workDir));
  // The section is named after the operation's number, not its name. Unlike a request, it is not
  // required to exist: an operation without one gets an empty script that approves.
  const Section section(ini, "operation " + std::to_string(operation));
  OperationScript script;
  script.busy = static_cast<int>(section.Number("busy", 0, 1000));
  for (const std::string& item : ListItems(section.Text("mandatory"), ','))
    script.mandatory.push_back(InfoFromText(item));
  // Commas separate the steps and "+" the requests asked together in one step: "a+b,c" makes a
  // first step of two records and a second of one.
  for (const std::string& step : ListItems(section.Text("requests"), ',')) {
    std::vector<Request> records;
    for (const std::string& name : ListItems(step, '+')) records.push_back(RequestFromIni(ini, name));
    // A step is handed over in one array of PW_GetData, so it may not hold more records than that
    // array takes.
    if (records.size() > PGWEB_GETDATA_COUNT) throw ScenarioError("mais de 10 pedidos em um passo: " + step);
    script.steps.push_back(std::move(records));
  }
  script.reportPending = section.Number("reportPending", 0, 1) != 0;
  const std::string outcome = util::Trim(section.Text("outcome", "approve"));
  const std::optional<Outcome> known = ByName(kOutcomes, outcome);
  if (!known) throw ScenarioError("outcome desconhecido: " + outcome);
  script.outcome = *known;
  // Read only when the key exists, since ReturnCodeFromText would reject the empty text of a
  // missing one.
  if (section.Has("declineCode")) script.declineCode = ReturnCodeFromText(section.Text("declineCode"));
  script.resultMessage = section.Text("resultMessage");
  script.cancelMessage = section.Text("cancelMessage", script.cancelMessage);
  script.cancelPinPadMessage = section.Text("cancelPinPadMessage", script.cancelPinPadMessage);
  script.processMessage = section.Text("processMessage");
  script.confirm = section.Number("confirm", ConfirmsByDefault(operation) ? 1 : 0, 1) != 0;
  script.network = section.Text("network", script.network);
  script.merchant = section.Text("merchant", script.merchant);
  script.receiptMode = section.Text("receiptMode", script.receiptMode);
  for (const std::string& key : section.Keys()) {
    // What follows the five characters of "item." is a number or a name from the list. Both lead
    // to the same map key, so if an item is given in both forms the later one wins.
    if (util::StartsText("item.", key)) script.items[InfoFromText(key.substr(5))] = section.Text(key);
  }
  return script;
}

// Return codes may be negative, so the limits are those of a signed 16-bit number.
PWRET ReturnCodeFromText(const std::string& text) {
  return static_cast<PWRET>(
      CodeFromText(text, std::begin(kReturnCodes), std::end(kReturnCodes), INT16_MIN, INT16_MAX, "PWRET"));
}

// Item numbers are unsigned, so a negative one is refused here before the cast could turn it into
// another item.
PWINFO InfoFromText(const std::string& text) {
  return static_cast<PWINFO>(CodeFromText(text, std::begin(kInfoCodes), std::end(kInfoCodes), 0, UINT16_MAX, "PWINFO"));
}

}  // namespace pgwebsim
