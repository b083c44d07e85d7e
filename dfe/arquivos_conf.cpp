/*
 * Works out the folders where documents, schemas and downloads live, and creates the document and
 * download ones on disk. Empty settings get a default under the executable's folder the first time
 * they are read, provided the configuration has an owner, and the value found is stored for later
 * reads. The download paths pick a base folder and hand it to GetPath, which appends one level per
 * tag of OrdenacaoPath.
 */
#include "dfe/arquivos_conf.h"

#include <cctype>

#include "dfe/configuracoes.h"
#include "dfe/zovidfe.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

// Stops at one character so that the root "/" survives.
std::string SemBarraFinal(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An empty part adds no level, so a missing value shortens the path instead of failing.
void AcrescentarPasta(std::string& path, const std::string& parte) {
  if (!parte.empty()) path = util::JoinPath(path, parte);
}

// Pads with zero, 3 giving "03", so that month and day folders sort by date.
std::string DoisDigitos(int valor) { return util::PreencherAEsquerda(std::to_string(valor), 2, '0'); }

}  // namespace

std::string TagOrdenacaoPathParaTexto(TTagOrdenacaoPath tag) {
  switch (tag) {
    case TTagOrdenacaoPath::opNenhum: return "(nenhum)";
    case TTagOrdenacaoPath::opCNPJ: return "CNPJ";
    case TTagOrdenacaoPath::opModelo: return "Modelo";
    case TTagOrdenacaoPath::opData: return "Data";
    case TTagOrdenacaoPath::opLiteral: return "Literal";
    case TTagOrdenacaoPath::opIE: break;
  }
  return {};
}

// Writes the result back into `guardado`: a default, once taken, stays as if it had been
// configured. Without an owner an empty setting stays empty. A non-empty result ends in a slash.
std::string TArquivosConf::PastaPadrao(std::string& guardado, const std::string& padrao) const {
  if (guardado.empty() && configuracoes_.Owner() != nullptr) guardado = padrao;
  guardado = util::Trim(guardado);
  if (!guardado.empty()) guardado = util::IncludeTrailingSlash(guardado);
  return guardado;
}

std::string TArquivosConf::PathSalvar() const { return PastaPadrao(pathSalvar_, util::ExecutableFolder() + "Docs"); }

std::string TArquivosConf::PathSchemas() const {
  return PastaPadrao(pathSchemas_, util::ExecutableFolder() + "Schemas");
}

// The name is built once from ResourceName; changing ResourceName afterwards does not alter a path
// already stored.
std::string TArquivosConf::IniServicos() const {
  if (iniServicos_.empty() && configuracoes_.Owner() != nullptr)
    iniServicos_ = util::ExecutableFolder() + configuracoes_.WebServices().ResourceName + ".ini";
  return iniServicos_;
}

// Together with SetSepararPorDia this keeps one invariant: separation by day implies separation by
// month. GetPath relies on it, since it adds the day only inside the month.
void TArquivosConf::SetSepararPorMes(bool value) {
  separarPorMes_ = value;
  if (!value) separarPorDia_ = false;
}

void TArquivosConf::SetSepararPorDia(bool value) {
  separarPorDia_ = value;
  if (value) separarPorMes_ = true;
}

std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ,
                                   const std::string& IE, util::DateTime Data, const std::string& ModeloDescr) {
  std::string path = APath.empty() ? PathSalvar() : APath;
  // An order already given is respected. Otherwise the flags build one here and it stays in the
  // object, so later calls take the tags and their order from the list.
  if (OrdenacaoPath.Count() == 0) {
    if (SepararPorCNPJ) OrdenacaoPath.Add(TTagOrdenacaoPath::opCNPJ);
    if (SepararPorIE) OrdenacaoPath.Add(TTagOrdenacaoPath::opIE);
    if (SepararPorModelo) OrdenacaoPath.Add(TTagOrdenacaoPath::opModelo);
    if (SepararPorAno || separarPorMes_ || separarPorDia_) OrdenacaoPath.Add(TTagOrdenacaoPath::opData);
    if (AdicionarLiteral) OrdenacaoPath.Add(TTagOrdenacaoPath::opLiteral);
  }
  TZOViDFe* dono = configuracoes_.Owner();
  for (std::size_t i = 0; i < OrdenacaoPath.Count(); ++i) {
    switch (OrdenacaoPath.Items(i)) {
      case TTagOrdenacaoPath::opNenhum: break;
      case TTagOrdenacaoPath::opCNPJ: {
        std::string digitos = util::SomenteDigitos(CNPJ);
        // Without a CNPJ from the caller, the one in the owner's certificate names the folder.
        if (digitos.empty() && dono != nullptr) digitos = util::SomenteDigitos(dono->SSL().CertCNPJ());
        AcrescentarPasta(path, digitos);
        break;
      }
      case TTagOrdenacaoPath::opModelo:
        AcrescentarPasta(path, ModeloDescr.empty() && dono != nullptr ? dono->GetNomeModeloDFe() : ModeloDescr);
        break;
      case TTagOrdenacaoPath::opData: {
        // An empty date means today. For 7 March 2024, year, month and day give "2024/03/07";
        // without the year level the month carries it, "202403/07".
        const util::DateParts d = (Data.IsEmpty() ? util::Now() : Data).Decode();
        const std::string ano = std::to_string(d.year);
        if (SepararPorAno) AcrescentarPasta(path, ano);
        if (separarPorMes_) {
          AcrescentarPasta(path, SepararPorAno ? DoisDigitos(d.month) : ano + DoisDigitos(d.month));
          if (separarPorDia_) AcrescentarPasta(path, DoisDigitos(d.day));
        }
        break;
      }
      case TTagOrdenacaoPath::opLiteral: {
        // The base may end in a slash, which would hide a literal already there: "/docs/Down/"
        // with "Down" gains no second "Down".
        const std::string atual = SemBarraFinal(path);
        if (!ALiteral.empty() && !atual.ends_with(ALiteral)) AcrescentarPasta(path, ALiteral);
        break;
      }
      case TTagOrdenacaoPath::opIE: AcrescentarPasta(path, util::SomenteDigitos(IE)); break;
    }
  }
  // Callers get the path without a final slash, unlike PathSalvar, and with its folders already
  // created.
  path = SemBarraFinal(path);
  if (!path.empty()) util::ForceDirectories(path);
  return path;
}

// An empty download folder takes PathSalvar's value and keeps it. Only letters and digits of the
// name are used, so "A & B Ltda." becomes "ABLtda".
std::string TArquivosConf::BaseDownload(const std::string& xNome) {
  if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
  if (!DownloadDFe.SepararPorNome || xNome.empty()) return DownloadDFe.PathDownload;
  std::string nome;
  // The cast matters: isalnum is undefined for the negative values that accented bytes can have as
  // plain char.
  for (const char c : xNome)
    if (std::isalnum(static_cast<unsigned char>(c))) nome += c;
  return util::IncludeTrailingSlash(DownloadDFe.PathDownload) + nome;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& CNPJ, const std::string& IE,
                                           util::DateTime Data) {
  return GetPath(BaseDownload(xNome), "Down", CNPJ, IE, Data);
}

std::string TArquivosConf::GetPathDownloadEvento(pcn::TpcnTpEvento tipoEvento, const std::string& xNome,
                                                 const std::string& CNPJ, const std::string& IE, util::DateTime Data) {
  std::string path = GetPath(BaseDownload(xNome), "Evento", CNPJ, IE, Data);
  const std::string nomeEvento = pcn::TpEventoParaNome(tipoEvento);
  if (AdicionarLiteral && !nomeEvento.empty()) {
    AcrescentarPasta(path, nomeEvento);
    // GetPath created the folders only up to its own result, so the event's level needs this
    // second call.
    util::ForceDirectories(path);
  }
  return path;
}

// Reads through the getters, so defaults still pending in `origem` are resolved with its owner and
// arrive here as concrete paths.
void TArquivosConf::Assign(const TArquivosConf& origem) {
  SetPathSalvar(origem.PathSalvar());
  SetPathSchemas(origem.PathSchemas());
  SetIniServicos(origem.IniServicos());
  Salvar = origem.Salvar;
  AdicionarLiteral = origem.AdicionarLiteral;
  SepararPorCNPJ = origem.SepararPorCNPJ;
  SepararPorIE = origem.SepararPorIE;
  SepararPorModelo = origem.SepararPorModelo;
  SepararPorAno = origem.SepararPorAno;
  SetSepararPorMes(origem.SepararPorMes());
  SetSepararPorDia(origem.SepararPorDia());
  DownloadDFe = origem.DownloadDFe;
  OrdenacaoPath = origem.OrdenacaoPath;
}
