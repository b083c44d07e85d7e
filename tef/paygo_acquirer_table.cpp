/*
 * Turns the PayGo network list into rows in memory and looks them up by code or by PayGo Web name.
 * Loading is lazy: both lookups call Load while loaded_ is false, Load picks the text,
 * LoadFromText cuts it into lines, and RowFromLine makes or rejects each row. SetFileName reads
 * nothing itself, so the old rows stay visible through Count and Objects until the next load.
 */
#include "tef/paygo_acquirer_table.h"

#include <utility>

#include "tef/tef_errors.h"
#include "tef/whole_number.h"
#include "util/files.h"
#include "util/strings.h"

namespace tef {

// Generated at build time from tef/data/RedesPayGo.txt.
extern const unsigned char kRedesPayGo[];
extern const std::size_t kRedesPayGoTamanho;

}  // namespace tef

namespace {

constexpr std::string_view kDefaultResourceName = "RedesPayGo";
constexpr int kSemCodigoFiscal = 999;

// Returns a view straight onto the linked-in bytes, with no copy; the length comes from the
// companion constant, not from a terminator.
std::string_view BuiltInText(std::string_view resourceName) {
  if (util::SameText(resourceName, kDefaultResourceName))
    return {reinterpret_cast<const char*>(tef::kRedesPayGo), tef::kRedesPayGoTamanho};
  throw EZOViTEFErro("Recurso \"" + std::string(resourceName) + "\" não encontrado no programa");
}

// The trimmed field as a whole number, when it is one.
std::optional<int> WholeNumber(std::string_view field) {
  int value = 0;
  if (!tef::ParseWholeNumber(util::Trim(field), value)) return std::nullopt;
  return value;
}

std::optional<TZOViTEFPayGoRede> RowFromLine(std::string_view line) {
  if (line.starts_with('#')) return std::nullopt;
  const std::vector<std::string> fields = util::Split(line, '|');
  // Guards the accesses to fields[0] to fields[3] below.
  if (fields.size() < 4) return std::nullopt;
  const std::optional<int> codigo = WholeNumber(fields[0]);
  if (!codigo) return std::nullopt;
  TZOViTEFPayGoRede rede;
  rede.Codigo = *codigo;
  rede.NomeTrad = util::Trim(fields[1]);
  rede.NomePGWeb = util::Trim(fields[2]);
  // An empty or non-numeric fourth field gives 999 and keeps the row, unlike a bad first field.
  rede.CodSATCFe = WholeNumber(fields[3]).value_or(kSemCodigoFiscal);
  if (fields.size() > 4) rede.CNPJ = fields[4];
  return rede;
}

}  // namespace

TZOViTEFPayGoTabelaRedes::TZOViTEFPayGoTabelaRedes(std::string AFileName, std::string AResourceName)
    : fileName_(AFileName.empty() ? util::ExecutableFolder() + "RedesPayGo.txt" : std::move(AFileName)),
      resourceName_(AResourceName.empty() ? std::string(kDefaultResourceName) : std::move(AResourceName)) {}

void TZOViTEFPayGoTabelaRedes::SetFileName(const std::string& AFileName) {
  if (AFileName == fileName_) return;
  // An empty name passes unchecked and makes the next load use the built-in table, whereas the
  // constructor replaces an empty name by the default file.
  if (!AFileName.empty() && !util::FileExists(AFileName))
    throw EZOViTEFArquivo("Arquivo: " + AFileName + " não encontrado");
  fileName_ = AFileName;
  loaded_ = false;
}

void TZOViTEFPayGoTabelaRedes::Load() {
  redes_.clear();
  if (!fileName_.empty() && util::FileExists(fileName_)) {
    LoadFromText(util::ReadTextFile(fileName_));
  } else {
    LoadFromText(BuiltInText(resourceName_));
  }
  // Set last: if BuiltInText throws on a first load, the flag stays false and the next lookup
  // tries again.
  loaded_ = true;
}

void TZOViTEFPayGoTabelaRedes::LoadFromText(std::string_view text) {
  for (std::string_view line : util::Split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (std::optional<TZOViTEFPayGoRede> rede = RowFromLine(line)) redes_.push_back(std::move(*rede));
  }
}

std::optional<TZOViTEFPayGoRede> TZOViTEFPayGoTabelaRedes::Find(int ACodigo) {
  if (!loaded_) Load();
  for (const TZOViTEFPayGoRede& rede : redes_) {
    if (rede.Codigo == ACodigo) return rede;
  }
  return std::nullopt;
}

std::optional<TZOViTEFPayGoRede> TZOViTEFPayGoTabelaRedes::FindPGWeb(std::string_view ANomePGWeb) {
  if (!loaded_) Load();
  const std::string wanted = util::UpperCase(util::Trim(ANomePGWeb));
  for (const TZOViTEFPayGoRede& rede : redes_) {
    if (util::UpperCase(rede.NomePGWeb) == wanted) return rede;
  }
  return std::nullopt;
}

namespace tef {

TZOViTEFPayGoTabelaRedes& TabelaRedesPayGo() {
  // Built once, on the first call; a SetFileName on it affects every user of the shared table.
  static TZOViTEFPayGoTabelaRedes tabela;
  return tabela;
}

}  // namespace tef
