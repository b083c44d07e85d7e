#pragma once
// Base classes of the printed fiscal documents. TZOViDFeReport holds what any document
// report has (printer, copies, preview, PDF folder and name, margins, logo, footer texts,
// decimal places); TZOViDFeDANFeReport adds the link to the NF-e component, the print
// operations of the NF-e family, which a concrete report (the DANFCe) implements (here
// each raises "<operation> não implementado em: <class>"), and the helpers that turn parts
// of a document into the texts a DANFE prints.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "dfe/layout/layout_options.h"
#include "nfe/model/codes_taxes.h"
#include "nfe/model/nfe_tree.h"
#include "util/currency.h"

class TZOViDFe;
class TZOViNFe;

// Decimal places, or display masks, of quantities and unit values.
class TCasasDecimais {
 public:
  pcn::TDetFormato Formato = pcn::TDetFormato::tdetInteger;
  int qCom() const { return qCom_; }
  void SetqCom(int value);  // clamped to 0..4
  int vUnCom() const { return vUnCom_; }
  void SetvUnCom(int value);  // clamped to 0..10
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";

 private:
  int qCom_ = 2;
  int vUnCom_ = 2;
};

// Placement of the logo: a box (when any value is above 0), scaling and stretching.
struct TExpandeLogoMarcaConfig {
  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  bool Dimensionar = false;
  bool Esticar = true;
};

class TZOViDFeReport {
 public:
  TZOViDFeReport() = default;
  virtual ~TZOViDFeReport() = default;
  TZOViDFeReport(const TZOViDFeReport&) = delete;
  TZOViDFeReport& operator=(const TZOViDFeReport&) = delete;

  // The class name shown in messages; every report class answers its own.
  virtual std::string NomeClasse() const { return "TZOViDFeReport"; }

  // Printer name; empty means the current printer.
  std::string Impressora;

  // Name of the print job and of the PDF. A new value is trimmed; a folder in it becomes
  // PathPDF and only the file name is kept; a name without extension gets ".pdf"; an empty
  // name leaves the stored one.
  const std::string& NomeDocumento() const { return nomeDocumento_; }
  void SetNomeDocumento(const std::string& value);

  int NumCopias() const { return numCopias_; }
  void SetNumCopias(int value);  // a negative value is ignored

  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;

  // Folder of the PDF files, with a trailing "/": the stored folder, or the program's
  // folder + "pdf/" when none is stored; with UsaSeparadorPathPDF it goes through
  // AplicarSeparadorPathPDF. A new value is trimmed; one with a file extension is split:
  // its folder is stored and its file name becomes NomeDocumento.
  std::string PathPDF() const;
  void SetPathPDF(const std::string& value);

  // Full name of the last PDF written (set by the reports that write one).
  const std::string& ArquivoPDF() const { return arquivoPDF_; }

  bool UsaSeparadorPathPDF = false;

  // A file name, or the image's bytes held as text.
  std::string Logo;
  // Footer texts.
  std::string Sistema = "Impresso pelo Projeto ZOVi - www.projetozovi.com.br";
  std::string Usuario;
  std::string Site;
  std::string Email;

  // Margins in millimetres.
  double MargemInferior = 8;
  double MargemSuperior = 8;
  double MargemEsquerda = 6;
  double MargemDireita = 5.1;

  bool ExpandeLogoMarca = false;
  TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
  TCasasDecimais CasasDecimais;

  // Kept for the reports' settings: the reports lay out in their own units of 96 per inch
  // and never follow the screen's scale.
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;

  // The PDF folder as a report names it; the base gives it unchanged.
  virtual std::string AplicarSeparadorPathPDF(const std::string& aPath) const;
  // The quantity in the money format (decimal comma, thousands full stop) with MaskqCom,
  // or with qCom decimals; a whole (or negative) value without forced decimals is
  // written in its shortest form ("3").
  virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais) const;
  // The unit value with MaskvUnCom, or with vUnCom decimals.
  virtual std::string FormatarValorUnitario(double dValor) const;

 protected:
  void SetArquivoPDF(const std::string& value) { arquivoPDF_ = value; }

  // Unlimited page height (a receipt roll); published by the receipt classes.
  bool FormularioContinuo = false;

 private:
  std::string nomeDocumento_;
  std::string pathPDF_;
  std::string arquivoPDF_;
  int numCopias_ = 1;
};

// Which taxes sentence a DANFE prints.
enum class TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
// How an item's additional information is printed.
enum class TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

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

  bool QuebraLinhaEmDetalhamentos = true;
  bool ImprimeTotalLiquido = false;
  TpcnTributos ImprimeTributos = TpcnTributos::trbNormal;
  bool ExibeICMSDesoneradoComoDesconto = false;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = TinfAdcProd::infDescricao;
  bool ImprimeCodigoEan = false;
  bool ImprimeInfContr = true;
  bool ImprimeNomeFantasia = false;
  bool ImprimeXPedNItemPed = false;

  // Set by the caller before printing: the protocol to print, and the approximate tax
  // totals with the source and key of their table.
  std::string Protocolo;
  util::Currency vTribFed;
  util::Currency vTribEst;
  util::Currency vTribMun;
  std::string FonteTributos;
  std::string ChaveTributos;

  // True only while ImprimirDANFECancelado runs.
  bool Cancelada = false;

  // A null document means the documents of the linked component's list.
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

  // With a linked component holding a document: the folder of the component's file
  // settings for the first document (its emission date when EmissaoPathNFe, else now; its
  // model name as literal when AdicionarLiteral). Otherwise the path unchanged.
  std::string AplicarSeparadorPathPDF(const std::string& aPath) const override;

  // Texts of the DANFE. A line break is CR LF.
  virtual std::string SeparadorDetalhamentos() const;
  virtual std::string ManterCodigo(const std::string& scEAN, const std::string& scProd) const;
  virtual std::string ManterNomeImpresso(const std::string& sXNome, const std::string& sXFant) const;
  virtual std::string ManterUnidades(const std::string& sUCom, const std::string& sUTrib) const;
  virtual std::string ManterQuantidades(double dQCom, double dQTrib) const;
  virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib) const;
  virtual std::string ManterInfAdFisco(const pcn::TNFe& ANFe) const;
  virtual std::string TrataDocumento(const std::string& sCNPJCPF) const;
  virtual std::string ManterinfAdProd(const pcn::TNFe& aNFE, int inItem) const;
  virtual std::string ManterXPedNItemPed(const pcn::TNFe& aNFE, int inItem) const;
  virtual std::string ManterInfCompl(const pcn::TNFe& ANFe) const;
  virtual std::string ManterInfContr(const pcn::TNFe& ANFe) const;
  virtual std::string ManterObsFisco(const pcn::TNFe& ANFe) const;
  virtual std::string ManterProcreferenciado(const pcn::TNFe& ANFe) const;
  virtual std::string ManterVprod(double dVProd, double dvDesc) const;
  virtual std::string ManterCst(pcn::TpcnCRT dCRT, pcn::TpcnCSOSNIcms dCSOSN, pcn::TpcnCSTIcms dCST) const;
  virtual std::string ManterdvTotTrib(double dvTotTrib) const;
  // The item's description with its additional information and order reference; empty for
  // an index outside the items.
  std::string ManterXProd(const pcn::TNFe& aNFE, int inItem) const;

 private:
  [[noreturn]] void NaoImplementado(const std::string& operacao) const;

  TZOViNFe* zoviNFe_ = nullptr;
  pcn::TpcnTipoImpressao tipoDANFE_ = pcn::TpcnTipoImpressao::tiRetrato;

  friend class TZOViNFe;
};
