#pragma once
// The PayGo acquirer networks: the library names a transaction's network by its PayGo Web
// name (item PWINFO_AUTHSYST); the fiscal document wants the acquirer's CNPJ and its code
// in the fiscal acquirer list. The table is read from "RedesPayGo.txt" when that file
// exists, else from the copy built into the program.
//
// Format (file and built-in copy alike): one network a line, fields separated by "|":
// PayGo code, traditional name, PayGo Web name, fiscal acquirer code, CNPJ. A line that
// starts with "#" is a comment; a line with fewer than four fields, or whose first field is
// not a whole number, is skipped.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One network.
struct TZOViTEFPayGoRede {
  int Codigo = 0;         // PayGo network code
  std::string NomeTrad;   // traditional name, trimmed
  std::string NomePGWeb;  // PayGo Web name, trimmed; empty for networks the library never names
  int CodSATCFe = 0;      // fiscal acquirer code; 999 when the line has none
  std::string CNPJ;       // as written, blanks included; empty when the line has four fields

  void Clear() { *this = TZOViTEFPayGoRede{}; }
};

class TZOViTEFPayGoTabelaRedes {
 public:
  // Empty names choose the defaults: "RedesPayGo.txt" in the executable's folder, and the
  // built-in table "RedesPayGo". The table is loaded on its first lookup.
  explicit TZOViTEFPayGoTabelaRedes(std::string AFileName = {}, std::string AResourceName = {});

  const std::string& FileName() const { return fileName_; }
  // EZOViTEFArquivo "Arquivo: %s não encontrado" for a non-empty name of a missing file; a
  // new name makes the next lookup load again.
  void SetFileName(const std::string& AFileName);
  const std::string& ResourceName() const { return resourceName_; }

  // Replaces the rows by the file's when it exists, else by the built-in table's.
  void Load();
  // The first row with the code, loading first when needed.
  std::optional<TZOViTEFPayGoRede> Find(int ACodigo);
  // The first row whose PayGo Web name equals the trimmed name, ignoring case.
  std::optional<TZOViTEFPayGoRede> FindPGWeb(std::string_view ANomePGWeb);

  void Add(const TZOViTEFPayGoRede& rede) { redes_.push_back(rede); }
  std::size_t Count() const { return redes_.size(); }
  const TZOViTEFPayGoRede& Objects(std::size_t index) const { return redes_.at(index); }

 private:
  void LoadFromText(std::string_view text);

  std::string fileName_;
  std::string resourceName_;
  bool loaded_ = false;
  std::vector<TZOViTEFPayGoRede> redes_;
};

namespace tef {

// The process-wide table, with the default names.
TZOViTEFPayGoTabelaRedes& TabelaRedesPayGo();

}  // namespace tef
