/*
 * Holds the rules of a prompt for one value. The constructor fixes the field's kind, FormShow
 * prepares the text and the length limits, edits pass through edtRespostaChange, and btOKClick
 * checks the answer before ending. Currency and decimal fields keep no separate number: the amount
 * is read back from the digits of the displayed text. FormShow has to come before btOKClick,
 * because it settles the limits checked there.
 */
#include "app/core/tef/tef_field.h"

#include <algorithm>
#include <utility>

#include "dfe/base/mascaras.h"
#include "util/currency.h"
#include "util/number_format.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace app {

namespace {

// More digits than this would not fit the value; the ones typed beyond are dropped.
constexpr std::size_t kMaxDigits = 15;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TTipoCampo TipoCampoDe(const TZOViTEFAPIDefinicaoCampo& campo) {
  const std::string& mascara = campo.MascaraDeCaptura;
  // Tested before the kind of entry because these masks also contain "@,@@" and would otherwise
  // pass for decimal on a numeric field.
  if (Contains(mascara, "R$") || Contains(mascara, "@.@@@,@@") || Contains(mascara, "@@@@@@,@@"))
    return TTipoCampo::tcoCurrency;
  switch (campo.TipoDeEntrada) {
    case TZOViTEFAPITiposEntrada::tedNumerico:
      return Contains(mascara, "@,@@") ? TTipoCampo::tcoDecimal : TTipoCampo::tcoNumeric;
    case TZOViTEFAPITiposEntrada::tedAlfabetico: return TTipoCampo::tcoAlfa;
    case TZOViTEFAPITiposEntrada::tedAlfaNum: return TTipoCampo::tcoAlfaNum;
    default: return TTipoCampo::tcoString;
  }
}

// The digits of a text read as hundredths, leading zeros and digits beyond the limit dropped.
util::Currency ValorDigitado(const std::string& texto) {
  std::string digitos = util::SomenteDigitos(texto);
  // With only zeros or no digits the search gives npos, which `min` cuts to the length, so the
  // whole text is erased and the value is 0.
  digitos.erase(0, std::min(digitos.find_first_not_of('0'), digitos.size()));
  if (digitos.size() > kMaxDigits) digitos.resize(kMaxDigits);
  // Scales hundredths to Currency's raw units: "R$ 12,34" gives 1234 hundredths. Fifteen digits
  // fit a long long, so `stoll` cannot overflow.
  return util::Currency::FromRaw((digitos.empty() ? 0 : std::stoll(digitos)) * (util::Currency::kScale / 100));
}

}  // namespace

// The kind is worked out from the component's own mask, with its "@" signs, and not from
// `fMascara`, where they have become "*".
TefField::TefField(const TZOViTEFAPIDefinicaoCampo& campo, const std::string& resposta, Prompter& prompter)
    : lTitulo(campo.TituloPergunta),
      edtResposta(campo.ValorInicial.empty() ? resposta : campo.ValorInicial),
      somenteLeitura(campo.TipoDeEntrada == TZOViTEFAPITiposEntrada::tedApenasLeitura),
      oculto(campo.OcultarDadosDigitados),
      fMascara(util::ReplaceAll(campo.MascaraDeCaptura, "@", "*")),
      FTamanhoMinimo(campo.TamanhoMinimo),
      FTamanhoMaximo(campo.TamanhoMaximo),
      fTipoCampo(TipoCampoDe(campo)),
      prompter_(prompter) {}

std::string TefField::TextoValor(util::Currency valor) const {
  const std::string texto = util::FormatMoneyBR(valor, 2);
  return fTipoCampo == TTipoCampo::tcoCurrency ? "R$ " + texto : texto;
}

void TefField::FormShow() {
  if (Valor()) {
    edtResposta = TextoValor(util::Currency());
    // The answer includes a "." that the operator does not type: with a maximum of 4, "1234"
    // answers "12.34", which is 5 characters long.
    if (FTamanhoMaximo > 0) ++FTamanhoMaximo;
  } else if (!fMascara.empty()) {
    const int asteriscos = static_cast<int>(std::count(fMascara.begin(), fMascara.end(), '*'));
    if (FTamanhoMaximo == 0) FTamanhoMaximo = asteriscos;
    if (FTamanhoMinimo == 0) FTamanhoMinimo = asteriscos;
  }
  // The value fields' text holds the currency sign and separators: their length is checked
  // on the answer only.
  maxLength = Valor() ? 0 : std::max(FTamanhoMaximo, 0);
  focus_ = true;
}

void TefField::edtRespostaChange(const std::string& texto) {
  // The whole text is read again at each change, so digits move through the decimals: "R$ 12,34"
  // with a 5 typed at the end becomes "R$ 123,45".
  edtResposta = Valor() ? TextoValor(ValorDigitado(texto)) : texto;
}

std::string TefField::Resposta() const {
  if (Valor()) return ValorDigitado(edtResposta).ToString(2);
  return fMascara.empty() ? edtResposta : dfe::DesmascararTexto(edtResposta, fMascara);
}

void TefField::btOKClick() {
  // Measures the answer handed back, not the text shown, and in characters rather than bytes, so
  // an accented letter counts once.
  const int tamanho = static_cast<int>(util::Utf8Length(Resposta()));
  if (FTamanhoMinimo > 0 && tamanho < FTamanhoMinimo) {
    prompter_.ShowWarning("O Tamanho Mínimo para este campo e: " + std::to_string(FTamanhoMinimo));
    focus_ = true;
    return;
  }
  if (FTamanhoMaximo > 0 && tamanho > FTamanhoMaximo) {
    prompter_.ShowWarning("O Tamanho Maximo para este campo e: " + std::to_string(FTamanhoMaximo));
    focus_ = true;
    return;
  }
  fim_ = Fim::OK;
}

// Reading the request clears it, so the form moves the focus once per request.
bool TefField::TakeFocusRequest() { return std::exchange(focus_, false); }

}  // namespace app
