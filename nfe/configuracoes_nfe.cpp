/*
 * Holds the NF-e side of the component's configuration: normalising setters, copying between
 * configurations, and the folders where documents are saved. TConfiguracoesNFe::Criar builds the
 * whole object, and the two factory overrides supply the NFe-specific sections. Each Assign copies
 * the base part first and goes on only when the source is also the NFe type.
 */
#include "nfe/configuracoes_nfe.h"

#include <charconv>

#include "dfe/zovidfe.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

// The value of a text of decimal digits (blanks around it allowed); 0 for anything else,
// including a number too large to hold.
long long InteiroOuZero(const std::string& texto) {
  const std::string numero = util::Trim(texto);
  long long valor = 0;
  const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
  // std::from_chars stops at the first character it cannot use, so the end is checked too: "12a"
  // parses 12 but gives 0. It also accepts a minus sign, hence the test for negatives.
  if (numero.empty() || erro != std::errc() || fim != numero.data() + numero.size() || valor < 0) return 0;
  return valor;
}

}  // namespace

void TGeralConfNFe::SetModeloDF(pcn::TpcnModeloDF value) {
  modeloDF_ = value;
  // The numeric code is kept beside the enum and must change with it; any model other than moNFCe
  // gets 55.
  modeloDFCodigo_ = value == pcn::TpcnModeloDF::moNFCe ? 65 : 55;
}

void TGeralConfNFe::SetIdCSC(const std::string& value) {
  // An unchanged value returns before it is normalised, so an empty id over an empty one stays
  // empty. Over a different stored id, empty or non-numeric text becomes "000000", and "1" becomes
  // "000001".
  if (value == idCSC_) return;
  idCSC_ = util::PreencherAEsquerda(std::to_string(InteiroOuZero(value)), 6, '0');
}

long long TGeralConfNFe::IdCSCNumero() const { return InteiroOuZero(idCSC_); }

void TGeralConfNFe::SetCSC(const std::string& value) {
  if (value == csc_) return;
  // The comparison above uses the untrimmed value, so " abc " over "abc" is stored again with the
  // same result.
  csc_ = util::Trim(value);
}

void TGeralConfNFe::Assign(const TGeralConf& origem) {
  TGeralConf::Assign(origem);
  // A source of another TGeralConf type has none of the fields below, so only the base part is
  // copied.
  const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&origem);
  if (nfe == nullptr) return;
  // Goes through the setter so that the numeric model code follows the enum.
  SetModeloDF(nfe->ModeloDF());
  VersaoDF = nfe->VersaoDF;
  AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
  SetIdCSC(nfe->IdCSC());
  SetCSC(nfe->CSC());
  VersaoQRCode = nfe->VersaoQRCode;
  CamposFatObrigatorios = nfe->CamposFatObrigatorios;
  ForcarGerarTagRejeicao938 = nfe->ForcarGerarTagRejeicao938;
  ForcarGerarTagRejeicao906 = nfe->ForcarGerarTagRejeicao906;
}

void TArquivosConfNFe::Assign(const TArquivosConf& origem) {
  TArquivosConf::Assign(origem);
  const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&origem);
  if (nfe == nullptr) return;
  EmissaoPathNFe = nfe->EmissaoPathNFe;
  SalvarEvento = nfe->SalvarEvento;
  SalvarApenasNFeProcessadas = nfe->SalvarApenasNFeProcessadas;
  NormatizarMunicipios = nfe->NormatizarMunicipios;
  PathNFe = nfe->PathNFe;
  PathInu = nfe->PathInu;
  PathEvento = nfe->PathEvento;
  PathArquivoMunicipios = nfe->PathArquivoMunicipios;
}

std::string TArquivosConfNFe::GetPathNFe(util::DateTime Data, const std::string& CNPJ, const std::string& IE,
                                         int Modelo) {
  std::string modelo;
  if (Modelo == 55) {
    modelo = "NFe";
  } else if (Modelo == 65) {
    modelo = "NFCe";
  } else if (Modelo == 0) {
    // Model 0 means the caller names none, and the owning component decides; without an owner the
    // name is "NFe". Any number other than 0, 55 and 65 leaves the name empty.
    TZOViDFe* dono = configuracoes_.Owner();
    modelo = dono != nullptr ? dono->GetNomeModeloDFe() : "NFe";
  }
  return GetPath(PathNFe, modelo, CNPJ, IE, Data, modelo);
}

std::string TArquivosConfNFe::GetPathInu(const std::string& CNPJ, const std::string& IE) {
  return GetPath(PathInu, "Inu", CNPJ, IE, util::DateTime());
}

std::string TArquivosConfNFe::GetPathEvento(pcn::TpcnTpEvento tipoEvento, const std::string& CNPJ,
                                            const std::string& IE, util::DateTime Data) {
  std::string path = GetPath(PathEvento, "Evento", CNPJ, IE, Data);
  const std::string nomeEvento = pcn::TpEventoParaNome(tipoEvento);
  // The event's own subfolder is joined after GetPath has returned, so it has to be created here.
  // With AdicionarLiteral off, or for a type without a name, the path from GetPath is returned
  // unchanged.
  if (AdicionarLiteral && !nomeEvento.empty()) {
    path = util::JoinPath(path, nomeEvento);
    util::ForceDirectories(path);
  }
  return path;
}

std::unique_ptr<TConfiguracoesNFe> TConfiguracoesNFe::Criar(TZOViDFe* owner) {
  auto configuracoes = TConfiguracoes::Criar<TConfiguracoesNFe>(owner, kSessaoIni);
  configuracoes->WebServices().ResourceName = kResourceName;
  return configuracoes;
}

// This factory and the next must return the NFe types, because the dynamic_cast in each Assign
// copies the NFe fields only from such a source.
std::unique_ptr<TGeralConf> TConfiguracoesNFe::CriarGeralConf() { return std::make_unique<TGeralConfNFe>(*this); }

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CriarArquivosConf() {
  return std::make_unique<TArquivosConfNFe>(*this);
}
