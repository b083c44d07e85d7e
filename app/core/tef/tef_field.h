#pragma once
// The TEF's field dialog ("TEF", TFrm_TEF_ObtemCampo) without its widgets: the question of a
// value the TEF component asks for, the field's kind (chosen by the capture mask and the kind
// of entry), its lengths, the answer handed back and the checks of its length. Currency and
// decimal fields show the digits typed as a value with two decimals ("1234" shows 12,34)
// and answer it with "." ("12.34"); masked fields answer without the mask's characters.
#include <string>

#include "app/core/common/prompter.h"
#include "tef/tef_api_tipos.h"
#include "util/currency.h"

namespace app {

enum class TTipoCampo { tcoString, tcoNumeric, tcoCurrency, tcoAlfa, tcoAlfaNum, tcoDecimal };

class TefField {
 public:
  enum class Fim { Aberto, OK, Cancelar };

  // `resposta`: the answer the TEF offers, used when the field describes no initial value.
  TefField(const TZOViTEFAPIDefinicaoCampo& campo, const std::string& resposta, Prompter& prompter);

  std::string lTitulo;
  std::string edtResposta;  // the answer field's text
  bool somenteLeitura = false;
  bool oculto = false;   // typed characters shown as "*"
  std::string fMascara;  // the capture mask, "*" for each typed character
  int FTamanhoMinimo = 0;
  int FTamanhoMaximo = 0;
  int maxLength = 0;  // what the answer field takes; 0 is no limit
  TTipoCampo fTipoCampo = TTipoCampo::tcoString;
  bool btRetornarVisivel = false;

  // Currency fields start at "R$ 0,00" and decimal fields at "0,00"; a masked field without
  // lengths takes the mask's "*" count as both.
  void FormShow();
  // The operator changed the answer field's text to `texto`.
  void edtRespostaChange(const std::string& texto);
  // Ends with OK unless the answer is shorter than the minimum or longer than the maximum
  // ("O Tamanho Mínimo para este campo e: 4"), which puts the focus back on the field.
  void btOKClick();
  void btCancelarClick() { fim_ = Fim::Cancelar; }

  // Currency and decimal fields: the digits typed read as hundredths, "0.00"; masked fields:
  // the text without the mask's characters; others: the text as typed.
  std::string Resposta() const;
  Fim Resultado() const { return fim_; }
  bool TakeFocusRequest();

 private:
  bool Valor() const { return fTipoCampo == TTipoCampo::tcoCurrency || fTipoCampo == TTipoCampo::tcoDecimal; }
  // The value field's text for a value.
  std::string TextoValor(util::Currency valor) const;

  Prompter& prompter_;
  Fim fim_ = Fim::Aberto;
  bool focus_ = false;
};

}  // namespace app
