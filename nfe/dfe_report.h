#pragma once
// Base classes of the printed fiscal documents. TZOViDFeReport holds what any document
// report has; TZOViDFeDANFeReport adds the link to the NF-e component and the print
// operations of the NF-e family, which a concrete report (the DANFCe) implements: here
// each raises "<operation> não implementado em: <class>".
#include <string>

#include "dfe/layout/codes_identification.h"
#include "nfe/model/nfe_tree.h"

class TZOViDFe;
class TZOViNFe;

class TZOViDFeReport {
 public:
  TZOViDFeReport() = default;
  virtual ~TZOViDFeReport() = default;
  TZOViDFeReport(const TZOViDFeReport&) = delete;
  TZOViDFeReport& operator=(const TZOViDFeReport&) = delete;

  // The class name shown in messages; every report class answers its own.
  virtual std::string NomeClasse() const { return "TZOViDFeReport"; }

  // Full name of the last PDF written (set by the reports that write one).
  const std::string& ArquivoPDF() const { return arquivoPDF_; }

 protected:
  void SetArquivoPDF(const std::string& value) { arquivoPDF_ = value; }

 private:
  std::string arquivoPDF_;
};

class TZOViDFeDANFeReport : public TZOViDFeReport {
 public:
  TZOViDFeDANFeReport() = default;
  // Unlinks the component, so neither side keeps a dangling link.
  ~TZOViDFeDANFeReport() override;

  std::string NomeClasse() const override { return "TZOViDFeDANFeReport"; }

  // The linked NF-e component (not owned). Linking makes the component's DANFE this
  // report; a component of another kind raises "ZOViDANFE.NFE deve ser do tipo TZOViNFe".
  TZOViNFe* ZOViNFe() const { return zoviNFe_; }
  void SetZOViNFe(TZOViDFe* value);

  pcn::TpcnTipoImpressao TipoDANFE() const { return tipoDANFE_; }
  virtual void SetTipoDANFE(pcn::TpcnTipoImpressao value) { tipoDANFE_ = value; }

  // True only while ImprimirDANFECancelado runs.
  bool Cancelada = false;

  // A null document means every document of the linked component's list.
  virtual void ImprimirDANFE(const pcn::TNFe* ANFe);
  // ImprimirDANFE with Cancelada set for its duration (reset also when it raises).
  virtual void ImprimirDANFECancelado(const pcn::TNFe* ANFe);
  virtual void ImprimirDANFEResumido(const pcn::TNFe* ANFe);
  virtual void ImprimirDANFEPDF(const pcn::TNFe* ANFe);
  virtual void ImprimirDANFEPDF(std::string& AStream, const pcn::TNFe* ANFe);
  virtual void ImprimirDANFEResumidoPDF(const pcn::TNFe* ANFe);
  virtual void ImprimirDANFEResumidoPDF(std::string& AStream, const pcn::TNFe* ANFe);
  virtual void ImprimirEVENTO(const pcn::TNFe* ANFe);
  virtual void ImprimirEVENTOPDF(const pcn::TNFe* ANFe);
  virtual void ImprimirEVENTOPDF(std::string& AStream, const pcn::TNFe* ANFe);
  virtual void ImprimirINUTILIZACAO(const pcn::TNFe* ANFe);
  virtual void ImprimirINUTILIZACAOPDF(const pcn::TNFe* ANFe);
  virtual void ImprimirINUTILIZACAOPDF(std::string& AStream, const pcn::TNFe* ANFe);

 private:
  [[noreturn]] void NaoImplementado(const std::string& operacao) const;

  TZOViNFe* zoviNFe_ = nullptr;
  pcn::TpcnTipoImpressao tipoDANFE_ = pcn::TpcnTipoImpressao::tiRetrato;

  friend class TZOViNFe;
};
