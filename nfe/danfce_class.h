#pragma once
// TZOViNFeDANFCEClass: the options of the NFC-e receipt (roll width, item formats, QR code
// and logo placement, final blank space, payment descriptions, change, consumer copy) on
// top of the DANFE report base. The DANFCe print driver derives from it.
#include <set>
#include <string>

#include "nfe/dfe_report.h"

// Parts of a payment's printed description.
enum class TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };
using TDescricaoPagamentos = std::set<TDescricaoPagamento>;

class TZOViNFeDANFCEClass : public TZOViDFeDANFeReport {
 public:
  std::string NomeClasse() const override { return "TZOViNFeDANFCEClass"; }

  // Receipt width in report pixels (96 per inch).
  int LarguraBobina = 302;
  bool ImprimeDescAcrescItem = true;
  bool ImprimeItens = true;
  bool ImprimeQRCodeLateral = false;
  bool ImprimeLogoLateral = false;
  // Blank space after the receipt, in report pixels.
  int EspacoFinal = 38;
  // Logo box in report pixels.
  int TamanhoLogoHeight = 50;
  int TamanhoLogoWidth = 77;
  TDescricaoPagamentos DescricaoPagamentos{TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira};

  // Items on one line, or on two: setting one on turns the other off.
  bool ImprimeEmUmaLinha() const { return imprimeEmUmaLinha_; }
  void SetImprimeEmUmaLinha(bool value);
  bool ImprimeEmDuasLinhas() const { return imprimeEmDuasLinhas_; }
  void SetImprimeEmDuasLinhas(bool value);

  using TZOViDFeReport::FormularioContinuo;

  // Change given to the buyer, printed when the document's own is zero.
  util::Currency vTroco;
  // Whether this print is the consumer's copy.
  bool ViaConsumidor = false;

  // The payment's description ("Dinheiro ", "Cartão de Crédito Visa ") with, per
  // DescricaoPagamentos, the means, the card brand and the authorisation code.
  virtual std::string ManterDescricaoPagamentos(const pcn::TpagCollectionItem& aPagto) const;

 private:
  bool imprimeEmUmaLinha_ = false;
  bool imprimeEmDuasLinhas_ = false;
};
