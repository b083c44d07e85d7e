#pragma once
// Files and folders of a fiscal-document component: where documents are saved (and the
// folder composition by CNPJ, state registration, model, date and literal), the schema
// folder, the address-table file and the download folders.
#include <string>
#include <vector>

#include "dfe/layout/codes_events.h"
#include "util/datetime.h"

class TConfiguracoes;
namespace util {
class IniFile;
}  // namespace util

enum class TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

// Display text of an item: "(nenhum)", "CNPJ", "Modelo", "Data", "Literal"; empty for opIE.
std::string TagOrdenacaoPathParaTexto(TTagOrdenacaoPath tag);

class TOrdenacaoPath {
 public:
  void Add(TTagOrdenacaoPath item) { items_.push_back(item); }
  std::size_t Count() const { return items_.size(); }
  TTagOrdenacaoPath Items(std::size_t i) const { return items_.at(i); }
  void SetItems(std::size_t i, TTagOrdenacaoPath item) { items_.at(i) = item; }
  void Clear() { items_.clear(); }

 private:
  std::vector<TTagOrdenacaoPath> items_;
};

struct TDownloadConf {
  std::string PathDownload;
  bool SepararPorNome = false;
};

class TArquivosConf {
 public:
  explicit TArquivosConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}
  virtual ~TArquivosConf() = default;
  TArquivosConf(const TArquivosConf&) = delete;
  TArquivosConf& operator=(const TArquivosConf&) = delete;

  virtual void Assign(const TArquivosConf& origem);
  // Writes or reads the group's keys (section "DFe", "Proxy" or the tree's SessaoIni).
  virtual void GravarIni(util::IniFile& ini) const;
  virtual void LerIni(const util::IniFile& ini);

  // Empty values read, once there is an owning component, as the program folder +
  // "Docs" / "Schemas" (with a trailing "/") and the program folder + `ResourceName`
  // + ".ini". The first read fixes the value.
  std::string PathSalvar() const;
  void SetPathSalvar(const std::string& value) { pathSalvar_ = value; }
  std::string PathSchemas() const;
  void SetPathSchemas(const std::string& value) { pathSchemas_ = value; }
  std::string IniServicos() const;
  void SetIniServicos(const std::string& value) { iniServicos_ = value; }

  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorIE = false;
  bool SepararPorModelo = false;
  bool SepararPorAno = false;
  bool SepararPorMes() const { return separarPorMes_; }
  void SetSepararPorMes(bool value);  // off also turns SepararPorDia off
  bool SepararPorDia() const { return separarPorDia_; }
  void SetSepararPorDia(bool value);  // on also turns SepararPorMes on

  // Filled from the flags at the first GetPath when empty, then kept as it is.
  TOrdenacaoPath OrdenacaoPath;
  TDownloadConf DownloadDFe;

  // The folder for a document: `APath` (or PathSalvar) followed by one folder per item
  // of OrdenacaoPath; created when missing; returned without a trailing "/".
  std::string GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ,
                      const std::string& IE, util::DateTime Data, const std::string& ModeloDescr = {});
  std::string GetPathDownload(const std::string& xNome, const std::string& CNPJ, const std::string& IE,
                              util::DateTime Data);
  std::string GetPathDownloadEvento(pcn::TpcnTpEvento tipoEvento, const std::string& xNome, const std::string& CNPJ,
                                    const std::string& IE, util::DateTime Data);

 protected:
  TConfiguracoes& configuracoes_;

 private:
  std::string PastaPadrao(std::string& guardado, const std::string& padrao) const;
  std::string BaseDownload(const std::string& xNome);

  mutable std::string pathSalvar_, pathSchemas_, iniServicos_;
  bool separarPorMes_ = false;
  bool separarPorDia_ = false;
};
