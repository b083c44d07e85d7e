/*
 * Normalises the settings that printed documents share and ties a DANFE report to its NF-e
 * component. Names and folders are cleaned when stored, while the default folder and the optional
 * pass through the component's file settings are worked out at each PathPDF call, so the result
 * can change with the first document or the date. The link is made and undone through the
 * component's SetDANFE; no method here assigns zoviNFe_ itself. The print operations raise by
 * default, and ImprimirDANFECancelado wraps whichever ImprimirDANFE the concrete report supplies.
 */
#include "nfe/dfe_report.h"

#include <algorithm>
#include <cmath>

#include "nfe/money_format.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "util/files.h"
#include "util/number_text.h"
#include "util/strings.h"

void TCasasDecimais::SetqCom(int value) { qCom_ = std::clamp(value, 0, 4); }

void TCasasDecimais::SetvUnCom(int value) { vUnCom_ = std::clamp(value, 0, 10); }

void TZOViDFeReport::SetNomeDocumento(const std::string& value) {
  if (value == nomeDocumento_) return;
  std::string nome = util::Trim(value);
  // The folder is stored before the name is checked, so a value that is only a folder, such as
  // "out/", changes the folder and keeps the old name.
  const std::string pasta = util::ExtractFilePath(nome);
  if (!pasta.empty()) {
    pathPDF_ = pasta;
    nome = util::ExtractFileName(nome);
  }
  if (nome.empty()) return;
  if (util::ExtractFileExt(nome).empty()) nome += ".pdf";
  nomeDocumento_ = nome;
}

void TZOViDFeReport::SetNumCopias(int value) {
  // Zero is accepted and stored.
  if (value >= 0) numCopias_ = value;
}

std::string TZOViDFeReport::PathPDF() const {
  std::string pasta = util::Trim(pathPDF_);
  if (pasta.empty()) pasta = util::ExecutableFolder() + "pdf/";
  // The slash is added after the separator step because an override may return a folder without
  // one.
  if (UsaSeparadorPathPDF) pasta = util::IncludeTrailingSlash(AplicarSeparadorPathPDF(pasta));
  return pasta;
}

void TZOViDFeReport::SetPathPDF(const std::string& value) {
  if (value == pathPDF_) return;
  const std::string caminho = util::Trim(value);
  const bool temArquivo = !util::ExtractFileExt(caminho).empty();
  const std::string pasta = temArquivo ? util::ExtractFilePath(caminho) : caminho;
  if (!pasta.empty()) pathPDF_ = util::IncludeTrailingSlash(pasta);
  // The name goes on without its folder, so SetNomeDocumento leaves pathPDF_ alone. A bare
  // "nota.pdf" therefore changes only the document name, and "out/nota.pdf" changes both.
  if (temArquivo) SetNomeDocumento(util::ExtractFileName(caminho));
}

std::string TZOViDFeReport::AplicarSeparadorPathPDF(const std::string& aPath) const { return aPath; }

std::string TZOViDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) const {
  // The fraction keeps the sign of the value: 2.5 gives 0.5 and is written with the mask or qCom
  // decimals, while -2.5 gives -0.5 and takes the short form unless decimals are forced.
  const double fracao = dValor - std::trunc(dValor);
  if (fracao <= 0 && !dForcarDecimais) return util::FormatarDecimal(dValor, ',', "");
  if (CasasDecimais.Formato == pcn::TDetFormato::tdetMascara) return nfe::FormatMoney(dValor, CasasDecimais.MaskqCom);
  return nfe::FormatMoney(dValor, util::MascaraCasasDecimais(static_cast<std::int16_t>(CasasDecimais.qCom()), true));
}

std::string TZOViDFeReport::FormatarValorUnitario(double dValor) const {
  if (CasasDecimais.Formato == pcn::TDetFormato::tdetMascara) return nfe::FormatMoney(dValor, CasasDecimais.MaskvUnCom);
  return nfe::FormatMoney(dValor, util::MascaraCasasDecimais(static_cast<std::int16_t>(CasasDecimais.vUnCom()), true));
}

TZOViDFeDANFeReport::~TZOViDFeDANFeReport() {
  if (zoviNFe_ != nullptr) zoviNFe_->SetDANFE(nullptr);
}

void TZOViDFeDANFeReport::SetZOViNFe(TZOViDFe* value) {
  if (value == zoviNFe_) return;
  if (value == nullptr) {
    // A link exists here, since the equality test above has already returned when both sides are
    // null.
    zoviNFe_->SetDANFE(nullptr);
    return;
  }
  auto* componente = dynamic_cast<TZOViNFe*>(value);
  // Raised before anything changes, so an earlier link stays in place.
  if (componente == nullptr) throw EZOViNFeException("ZOViDANFE.NFE deve ser do tipo TZOViNFe");
  componente->SetDANFE(this);
}

std::string TZOViDFeDANFeReport::AplicarSeparadorPathPDF(const std::string& aPath) const {
  if (zoviNFe_ == nullptr || zoviNFe_->NotasFiscais().Count() == 0) return aPath;
  // The first document's issuer, model and date decide the folder, whatever else the list holds.
  const pcn::TNFe& nfe = zoviNFe_->NotasFiscais().Items(0).NFe;
  TArquivosConfNFe& arquivos = zoviNFe_->Configuracoes().Arquivos();
  const util::DateTime data = arquivos.EmissaoPathNFe ? nfe.Ide.dEmi : util::Now();
  // A model other than 55, 65 or 0 leaves this empty; 0, a document with no model set, takes the
  // component's own model name. The name is passed to GetPath even when the literal is switched
  // off.
  std::string modelo;
  if (nfe.Ide.modelo == 55)
    modelo = "NFe";
  else if (nfe.Ide.modelo == 65)
    modelo = "NFCe";
  else if (nfe.Ide.modelo == 0)
    modelo = zoviNFe_->GetNomeModeloDFe();
  const std::string literal = arquivos.AdicionarLiteral ? modelo : std::string();
  return arquivos.GetPath(aPath, literal, nfe.Emit.CNPJCPF, nfe.Emit.IE, data, modelo);
}

void TZOViDFeDANFeReport::NaoImplementado(const std::string& operacao) const {
  // NomeClasse is virtual, so the message names the concrete report, provided that class overrides
  // it.
  throw EZOViNFeException(operacao + " não implementado em: " + NomeClasse());
}

void TZOViDFeDANFeReport::ImprimirDANFE(const pcn::TNFe*) { NaoImplementado("ImprimirDANFE"); }

void TZOViDFeDANFeReport::ImprimirDANFECancelado(const pcn::TNFe* ANFe) {
  Cancelada = true;
  try {
    // The virtual call reaches the concrete report's own printing, which can read Cancelada. Both
    // exits set the flag to false rather than to its earlier value.
    ImprimirDANFE(ANFe);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}

void TZOViDFeDANFeReport::ImprimirDANFEResumido(const pcn::TNFe*) { NaoImplementado("ImprimirDANFEResumido"); }
void TZOViDFeDANFeReport::ImprimirDANFEPDF(const pcn::TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TZOViDFeDANFeReport::ImprimirDANFEPDF(std::string&, const pcn::TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TZOViDFeDANFeReport::ImprimirDANFEResumidoPDF(const pcn::TNFe*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TZOViDFeDANFeReport::ImprimirDANFEResumidoPDF(std::string&, const pcn::TNFe*) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TZOViDFeDANFeReport::ImprimirEVENTO(const pcn::TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TZOViDFeDANFeReport::ImprimirEVENTOPDF(const pcn::TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TZOViDFeDANFeReport::ImprimirEVENTOPDF(std::string&, const pcn::TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TZOViDFeDANFeReport::ImprimirINUTILIZACAO(const pcn::TNFe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TZOViDFeDANFeReport::ImprimirINUTILIZACAOPDF(const pcn::TNFe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TZOViDFeDANFeReport::ImprimirINUTILIZACAOPDF(std::string&, const pcn::TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAOPDF");
}
