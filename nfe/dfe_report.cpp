#include "nfe/dfe_report.h"

#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"

TZOViDFeDANFeReport::~TZOViDFeDANFeReport() {
  if (zoviNFe_ != nullptr) zoviNFe_->SetDANFE(nullptr);
}

void TZOViDFeDANFeReport::SetZOViNFe(TZOViDFe* value) {
  if (value == zoviNFe_) return;
  if (value == nullptr) {
    zoviNFe_->SetDANFE(nullptr);
    return;
  }
  auto* componente = dynamic_cast<TZOViNFe*>(value);
  if (componente == nullptr) throw EZOViNFeException("ZOViDANFE.NFE deve ser do tipo TZOViNFe");
  componente->SetDANFE(this);
}

void TZOViDFeDANFeReport::NaoImplementado(const std::string& operacao) const {
  throw EZOViNFeException(operacao + " não implementado em: " + NomeClasse());
}

void TZOViDFeDANFeReport::ImprimirDANFE(const pcn::TNFe*) { NaoImplementado("ImprimirDANFE"); }

void TZOViDFeDANFeReport::ImprimirDANFECancelado(const pcn::TNFe* ANFe) {
  Cancelada = true;
  try {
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
