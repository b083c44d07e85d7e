/*
 * Builds the XML text in memory, field by field and group by group, and collects alerts about
 * unsuitable values while it goes on writing. For a field, wCampo has Formatar make the text for
 * the type, measures it against the limits, then writes the element. wGrupo writes one tag per
 * call, so callers must open and close groups in matching order: the calls maintain the path
 * quoted in alerts and the indentation level. The document-number methods add a validity check to
 * wCampo, and SalvarArquivo stores the result.
 */
#include "dfe/layout/gerador.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_text.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/number_text.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace pcn {
namespace {

// wCampo compares its alert with this text to decide whether to quote the value, so the three
// messages must stay different from one another.
constexpr std::string_view kNenhumValor = "Nenhum valor informado";
constexpr std::string_view kTamanhoMenor = "Tamanho menor que o mínimo permitido";
constexpr std::string_view kTamanhoMaior = "Tamanho maior que o máximo permitido";

// The text without the bytes up to the blank (control characters and blanks) at either end,
// as util::Trim gives it, without a copy.
std::string_view Trimmed(std::string_view text) {
  // The cast matters where char is signed: bytes of accented UTF-8 letters would be negative there
  // and count as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // The result points into the argument's characters, so it may be used only while they live.
  return text;
}

// A value with nothing to read: no value at all, or a text that is blank.
bool SemConteudo(const ValorCampo& valor) {
  // Lets Formatar tell a value that was simply not given, which needs no refusal alert, from one
  // that cannot be read.
  if (std::holds_alternative<std::monostate>(valor)) return true;
  const std::string* texto = std::get_if<std::string>(&valor);
  return texto != nullptr && Trimmed(*texto).empty();
}

// Optional sign and digits, blanks around allowed.
std::optional<std::int64_t> InteiroDoTexto(std::string_view texto) {
  const std::string t = util::Trim(texto);
  std::string_view numero = t;
  if (numero.starts_with('+')) {
    numero.remove_prefix(1);
    // from_chars takes a minus sign but no plus sign, so the plus is removed by hand. Without this
    // test "+-5" would then be read as -5.
    if (numero.starts_with('-')) return std::nullopt;
  }
  std::int64_t valor = 0;
  const char* fim = numero.data() + numero.size();
  const auto [ptr, ec] = std::from_chars(numero.data(), fim, valor);
  // Text left over after the digits, as in "12a", and numbers too large for 64 bits are refused
  // rather than cut short.
  if (numero.empty() || ec != std::errc() || ptr != fim) return std::nullopt;
  return valor;
}

// The value read as a whole number within [minimo, maximo]; nothing when it is none.
std::optional<std::int64_t> LerInteiro(const ValorCampo& valor, std::int64_t minimo, std::int64_t maximo) {
  std::optional<std::int64_t> lido;
  if (const auto* v = std::get_if<std::int32_t>(&valor))
    lido = *v;
  else if (const auto* v = std::get_if<std::int64_t>(&valor))
    lido = *v;
  else if (const auto* v = std::get_if<double>(&valor)) {
    // A fraction such as 2.5 is refused, not rounded. The bound stays a little under 2^63 (about
    // 9.22e18), beyond which the cast would be undefined.
    if (std::isfinite(*v) && std::trunc(*v) == *v && std::fabs(*v) < 9.2e18) lido = static_cast<std::int64_t>(*v);
  } else if (const auto* v = std::get_if<util::Currency>(&valor)) {
    // Raw holds the amount multiplied by kScale, so a remainder means that there are decimals and
    // the amount is not a whole number.
    if (v->Raw() % util::Currency::kScale == 0) lido = v->Raw() / util::Currency::kScale;
  } else if (const auto* v = std::get_if<std::string>(&valor)) {
    lido = InteiroDoTexto(*v);
  }
  // The range is tested on the 64-bit reading, so a number too wide for a 32-bit field is refused
  // instead of being truncated.
  if (lido && (*lido < minimo || *lido > maximo)) lido.reset();
  return lido;
}

// The value read as a real number; nothing when it is none.
std::optional<double> LerNumero(const ValorCampo& valor) {
  if (const auto* v = std::get_if<double>(&valor)) return std::isfinite(*v) ? std::optional<double>(*v) : std::nullopt;
  if (const auto* v = std::get_if<std::int32_t>(&valor)) return *v;
  if (const auto* v = std::get_if<std::int64_t>(&valor)) return static_cast<double>(*v);
  if (const auto* v = std::get_if<util::Currency>(&valor)) return v->ToDouble();
  // A date-time counts as its number of days. Booleans and missing values fall through to the end
  // and give nothing.
  if (const auto* v = std::get_if<util::DateTime>(&valor)) return v->Value();
  if (const auto* v = std::get_if<std::string>(&valor)) {
    try {
      return util::TextoParaNumeroEstrito(*v);
    } catch (const util::ConvertError&) {
      // The conversion error is turned into "nothing", so that the caller can raise an alert and
      // go on with the document.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Dates, times and date-times take date-time values (or their day counts); anything else
// is a programming error of the caller and raises the conversion error.
util::DateTime LerDataHora(const ValorCampo& valor) {
  if (const auto* v = std::get_if<util::DateTime>(&valor)) return *v;
  // A missing value is not an error here: it gives the default date-time instead of raising.
  if (std::holds_alternative<std::monostate>(valor)) return util::DateTime();
  if (const auto* v = std::get_if<double>(&valor)) return util::DateTime(*v);
  if (const auto* v = std::get_if<std::int32_t>(&valor)) return util::DateTime(*v);
  if (const auto* v = std::get_if<std::int64_t>(&valor)) return util::DateTime(static_cast<double>(*v));
  throw util::ConvertError("'" + ValorComoTexto(valor) + "' não é uma data/hora válida");
}

std::optional<bool> LerBooleano(const ValorCampo& valor) {
  if (const auto* v = std::get_if<bool>(&valor)) return *v;
  if (const auto* v = std::get_if<std::string>(&valor)) {
    if (util::SameText(util::Trim(*v), "true")) return true;
    if (util::SameText(util::Trim(*v), "false")) return false;
    // Text is accepted only as one of the two words. The text "1" therefore gives nothing,
    // although the integer 1 reads as true below.
    return std::nullopt;
  }
  if (const auto n = LerNumero(valor)) return *n != 0;
  return std::nullopt;
}

int CasasDecimais(TpcnTipoCampo tipo) {
  switch (tipo) {
    case TpcnTipoCampo::tcDe1: return 1;
    case TpcnTipoCampo::tcDe2: return 2;
    case TpcnTipoCampo::tcDe3: return 3;
    case TpcnTipoCampo::tcDe4: return 4;
    case TpcnTipoCampo::tcDe5: return 5;
    case TpcnTipoCampo::tcDe6: return 6;
    case TpcnTipoCampo::tcDe7: return 7;
    case TpcnTipoCampo::tcDe8: return 8;
    case TpcnTipoCampo::tcDe10: return 10;
    // Formatar asks only for types that reach its default branch, and the decimal types of the
    // enumeration all have a case above.
    default: return 0;
  }
}

// A money value with exactly `casas` decimals, without going through binary floating point.
std::string FormatarMoeda(util::Currency valor, int casas, char decimal) {
  // Money carries four decimals, so up to four places are a matter of rounding, and further places
  // can only be zeros: 12.5 with six places is "12.5000" followed by "00".
  if (casas <= 4) return valor.Round(casas).ToString(casas, decimal);
  return valor.ToString(4, decimal) + std::string(static_cast<std::size_t>(casas - 4), '0');
}

std::string Data(const util::DateParts& p) {
  return InteiroComZeros(p.year, 4) + "-" + InteiroComZeros(p.month, 2) + "-" + InteiroComZeros(p.day, 2);
}
std::string Hora(const util::DateParts& p) {
  return InteiroComZeros(p.hour, 2) + ":" + InteiroComZeros(p.minute, 2) + ":" + InteiroComZeros(p.second, 2);
}

// Element content written without PrepararTextoXML: a whole CDATA section goes out as it
// is, any other text gets its markup characters escaped so the XML stays well-formed.
std::string ConteudoSemTratamento(std::string_view texto) {
  constexpr std::string_view kInicio = "<![CDATA[";
  constexpr std::string_view kFim = "]]>";
  // A further "]]>" inside the text would end the section early and let the rest be read as
  // markup, so such a text is escaped like any other.
  if (texto.starts_with(kInicio) && texto.ends_with(kFim) && texto.size() >= kInicio.size() + kFim.size() &&
      texto.substr(kInicio.size(), texto.size() - kInicio.size() - kFim.size()).find(kFim) == std::string_view::npos)
    return std::string(texto);
  return util::ConverterEntidadesXML(texto, false, true);
}

}  // namespace

// The text of a field: a view of the value's own text where it is written as it is, or of
// `own`, which keeps a text made for it. It is filled where it lives and never moved, so
// the view always points at live text.
struct TGerador::Formatado {
  std::string own;
  std::string_view texto;
  // True when the field counts as not given. The text need not be empty then: an optional integer
  // 0 keeps its "0" but is left out of the XML.
  bool vazio = false;

  void Set(std::string made) {
    // The argument is a finished string of its own, so callers may build it from the current
    // texto, as the zero padding does, before the old text is replaced here.
    own = std::move(made);
    texto = own;
  }
};

// Fills f according to Tipo. min and max are references because the decimal types widen them, and
// wCampo must measure with the widened limits. For text values f may point into valor, which has
// to outlive it.
void TGerador::Formatar(Formatado& f, TpcnTipoCampo Tipo, std::string_view ID, std::string_view tag, std::int16_t& min,
                        std::int16_t& max, std::int16_t ocorrencias, const ValorCampo& valor,
                        std::string_view Descricao) {
  // A value that cannot be read as the field's type is written as the type's zero, as the
  // layout expects, but never silently: the alert tells which value was refused.
  const auto recusar = [&] {
    // A missing or blank value becomes the type's zero without this alert; wCampo decides whether
    // its absence matters.
    if (!SemConteudo(valor))
      wAlerta(ID, tag, Descricao, std::string(kConteudoInvalido) + " [" + ValorComoTexto(valor) + "]");
  };
  const std::string* textValue = std::get_if<std::string>(&valor);
  const auto trimmedText = [&] {
    if (textValue != nullptr)
      f.texto = Trimmed(*textValue);
    else
      f.Set(std::string(Trimmed(ValorComoTexto(valor))));
    f.vazio = f.texto.empty();
  };
  switch (Tipo) {
    case TpcnTipoCampo::tcStr: trimmedText(); break;
    case TpcnTipoCampo::tcStrOrig:
      if (textValue != nullptr)
        f.texto = *textValue;
      else
        f.Set(ValorComoTexto(valor));
      // Blanks are kept for this type, so a text made only of blanks is not empty here, unlike
      // under tcStr.
      f.vazio = f.texto.empty();
      break;
    case TpcnTipoCampo::tcNumStr:
      trimmedText();
      // Pads by length in characters, so "7" with min 3 becomes "007". An empty text is left
      // empty; filled with zeros it would no longer be noticed as missing.
      if (!f.vazio && static_cast<int>(util::Utf8Length(f.texto)) < min)
        f.Set(util::PreencherAEsquerda(f.texto, min, '0'));
      break;
    case TpcnTipoCampo::tcInt:
    case TpcnTipoCampo::tcInt64: {
      const bool de64 = Tipo == TpcnTipoCampo::tcInt64;
      const auto lido =
          LerInteiro(valor, de64 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int32_t>::min(),
                     de64 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int32_t>::max());
      if (!lido) recusar();
      f.Set(std::to_string(lido.value_or(0)));
      // Zero means "not given" only where the field is optional. This must be tested before the
      // padding, after which "0" could have become "000".
      f.vazio = f.texto == "0" && ocorrencias == 0;
      if (static_cast<int>(f.texto.size()) < min) f.Set(util::PreencherAEsquerda(f.texto, min, '0'));
      break;
    }
    case TpcnTipoCampo::tcEsp:
      trimmedText();
      // Only an alert: the text is still written as it stands.
      if (!TextoNumerico(f.texto)) wAlerta(ID, tag, Descricao, kConteudoInvalido);
      break;
    case TpcnTipoCampo::tcDat:
    case TpcnTipoCampo::tcDatCFe:
    case TpcnTipoCampo::tcDatVcto:
    case TpcnTipoCampo::tcDatBol:
    case TpcnTipoCampo::tcDatHor:
    case TpcnTipoCampo::tcDatHorCFe: {
      const util::DateTime dataHora = LerDataHora(valor);
      const util::DateParts p = dataHora.Decode();
      // Only the day count matters, so a mere time of day is no date. Unlike for numbers,
      // ocorrencias plays no part.
      f.vazio = std::trunc(dataHora.Value()) == 0;
      // 5 March 2024, 14:07:09 gives 2024-03-05, 20240305, 05/03/2024, 05032024,
      // 2024-03-05T14:07:09 and 20240305140709 in the order of these branches.
      if (Tipo == TpcnTipoCampo::tcDat)
        f.Set(Data(p));
      else if (Tipo == TpcnTipoCampo::tcDatCFe)
        f.Set(util::SomenteDigitos(Data(p)));
      else if (Tipo == TpcnTipoCampo::tcDatVcto)
        f.Set(InteiroComZeros(p.day, 2) + "/" + InteiroComZeros(p.month, 2) + "/" + InteiroComZeros(p.year, 4));
      else if (Tipo == TpcnTipoCampo::tcDatBol)
        f.Set(InteiroComZeros(p.day, 2) + InteiroComZeros(p.month, 2) + InteiroComZeros(p.year, 4));
      else if (Tipo == TpcnTipoCampo::tcDatHor)
        f.Set(Data(p) + "T" + Hora(p));
      else
        f.Set(util::SomenteDigitos(Data(p) + Hora(p)));
      break;
    }
    case TpcnTipoCampo::tcHor:
    case TpcnTipoCampo::tcHorCFe: {
      const util::DateParts p = LerDataHora(valor).Decode();
      // Midnight counts as no time given, whatever the date part says.
      f.vazio = p.hour == 0 && p.minute == 0 && p.second == 0;
      f.Set(Tipo == TpcnTipoCampo::tcHor ? Hora(p) : util::SomenteDigitos(Hora(p)));
      break;
    }
    case TpcnTipoCampo::tcBoolStr: {
      const auto lido = LerBooleano(valor);
      if (!lido) recusar();
      // The view points to a literal, so nothing needs to be kept in own. vazio stays false, so
      // "false" is written even for an optional field.
      f.texto = lido.value_or(false) ? "true" : "false";
      break;
    }
    // A type added to the enumeration without a case of its own also lands here and is formatted
    // as a number without decimals.
    default: {  // the decimal types
      const int casas = CasasDecimais(Tipo);
      // The caller's limits leave out the decimal point, which takes one more character: with max
      // 15, tcDe2 admits the 16 characters of "1234567890123.45".
      if (!Opcoes.SuprimirDecimais) {
        ++min;
        ++max;
      }
      double numero = 0;
      bool inteiro = true;
      if (const auto* moeda = std::get_if<util::Currency>(&valor)) {
        // The double serves the zero test and the whole-number form below; the money text itself
        // comes from the exact amount.
        numero = moeda->ToDouble();
        inteiro = moeda->Raw() % util::Currency::kScale == 0;
        f.Set(FormatarMoeda(*moeda, casas, Opcoes.DecimalChar));
      } else {
        const auto lido = LerNumero(valor);
        if (!lido) recusar();
        numero = lido.value_or(0);
        inteiro = std::trunc(numero) == numero;
        f.Set(util::FormatarDecimal(numero, Opcoes.DecimalChar,
                                    util::MascaraCasasDecimais(static_cast<std::int16_t>(casas), false)));
      }
      // The value is tested, not its text, so a small amount that rounds to zero is still written.
      f.vazio = numero == 0 && ocorrencias == 0;
      // Whole values lose their decimals, 12.00 becoming "12", while 12.50 keeps all its places.
      if (Opcoes.SuprimirDecimais && inteiro) f.Set(util::FormatarDecimal(numero, Opcoes.DecimalChar, "0"));
      // Padding comes last because dropping the decimals above can shorten the text.
      if (static_cast<int>(f.texto.size()) < min) f.Set(util::PreencherAEsquerda(f.texto, min, '0'));
      break;
    }
  }
}

void TGerador::wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, std::int16_t min, std::int16_t max,
                      std::int16_t ocorrencias, const ValorCampo& valor, std::string_view Descricao, bool ParseTextoXML,
                      std::string_view Atributo) {
  // A negative count switches the field off altogether, alerts included. With 1 an empty field
  // still gets its element; with 0 it is left out.
  if (ocorrencias < 0) return;
  const std::string_view id = Trimmed(ID);
  const std::string_view trimmedAttribute = Trimmed(Atributo);
  // Kept in a variable of its own because tag is only a view and must not point to a temporary
  // string.
  const std::string prefixedTag = Prefixo.empty() ? std::string() : Prefixo + std::string(Trimmed(TAG));
  const std::string_view tag = Prefixo.empty() ? Trimmed(TAG) : prefixedTag;
  Formatado f;
  // Has to run before the measuring below, since it may change min and max.
  Formatar(f, Tipo, id, tag, min, max, ocorrencias, valor, Descricao);

  // A text ready for XML is printable ASCII: its length in characters is its size.
  const bool ready = ReadyForXml(f.texto, Opcoes.RetirarEspacos);
  const auto tamanho = static_cast<long long>(ready ? f.texto.size() : util::Utf8Length(f.texto));
  std::string_view alerta;
  // A required field that is empty is reported only when min is above 0; callers pass min 0 to
  // have an empty element without an alert.
  if (ocorrencias == 1 && f.vazio && min > 0)
    alerta = kNenhumValor;
  else if (!f.texto.empty() && tamanho < min)
    alerta = kTamanhoMenor;
  // Stands apart from the chain above, so a text that is too long replaces whichever alert was
  // chosen before.
  if (tamanho > max) alerta = kTamanhoMaior;
  // The value is quoted as it was given, before formatting, so the user can find it in the source
  // data.
  if (!alerta.empty() && alerta != kNenhumValor && !f.vazio)
    wAlerta(id, tag, Descricao, std::string(alerta) + " [" + ValorComoTexto(valor) + "]");
  else if (!alerta.empty())
    wAlerta(id, tag, Descricao, alerta);

  // The alerts are complete at this point; when only validating, the field leaves no trace in the
  // output.
  if (Opcoes.SomenteValidar) return;
  // gtCampo is also called, with an empty text, for fields that the XML leaves out.
  if (!LayoutArquivoTXT.empty()) gtCampo(tag, f.vazio ? std::string_view() : f.texto);
  const std::string atributo = trimmedAttribute.empty() ? std::string() : std::string(" ").append(trimmedAttribute);

  if (ocorrencias == 1 && f.vazio) {
    std::string elemento = std::string("<").append(tag).append(atributo);
    if (Opcoes.TagVaziaNoFormatoResumido)
      elemento.append("/>");
    else
      elemento.append("></").append(tag).append(">");
    Escrever(elemento);
  } else if (!f.vazio) {
    // A ready text is copied straight from its view; the treated one costs a new string. Without
    // ParseTextoXML even a ready text goes through ConteudoSemTratamento.
    if (ParseTextoXML && ready)
      EscreverElemento(tag, atributo, f.texto);
    else
      EscreverElemento(tag, atributo,
                       ParseTextoXML ? PrepararTextoXML(Opcoes.RetirarEspacos, f.texto, Opcoes.RetirarAcentos, true,
                                                        Opcoes.QuebraLinha)
                                     : ConteudoSemTratamento(f.texto));
  }
}

void TGerador::EscreverElemento(std::string_view tag, std::string_view atributo, std::string_view conteudo) {
  std::string& xml = ArquivoFormatoXML;
  if (Opcoes.IdentarXML) {
    // The level can fall below zero, and a negative count converted to size_t would ask for an
    // enormous string.
    xml.append(static_cast<std::size_t>(std::max(0, Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao)), ' ');
    xml.append("<").append(tag).append(atributo).append(">").append(conteudo);
    xml.append("</").append(tag).append(">\r\n");
    return;
  }
  // The element is written in place at the end of the text, which grows once for it.
  const std::size_t start = xml.size();
  // The 5 stands for the characters < > < / >, and the tag occurs twice: <a>1</a> needs 2 + 0 + 1
  // + 5 = 8. Growing may move the buffer, so no argument may be a view into ArquivoFormatoXML.
  xml.resize(start + 2 * tag.size() + atributo.size() + conteudo.size() + 5);
  // Taken only after the resize, which can make earlier pointers invalid.
  char* out = xml.data() + start;
  const auto copy = [&out](std::string_view part) { out = std::copy(part.begin(), part.end(), out); };
  *out++ = '<';
  copy(tag);
  copy(atributo);
  *out++ = '>';
  copy(conteudo);
  *out++ = '<';
  *out++ = '/';
  copy(tag);
  *out = '>';
}

void TGerador::Escrever(std::string_view elemento) {
  if (Opcoes.IdentarXML) {
    ArquivoFormatoXML.append(static_cast<std::size_t>(std::max(0, Opcoes.TamanhoIdentacao * Opcoes.NivelIdentacao)),
                             ' ');
    ArquivoFormatoXML.append(elemento).append("\r\n");
  } else {
    ArquivoFormatoXML.append(elemento);
  }
}

void TGerador::wGrupo(std::string_view TAG, std::string_view ID, bool Identar) {
  const bool fecha = TAG.starts_with('/');
  // The prefix belongs to the name, so on a closing tag it goes after the slash.
  const std::string prefixed = Prefixo.empty() ? std::string()
                               : fecha         ? "/" + Prefixo + std::string(TAG.substr(1))
                                               : Prefixo + std::string(TAG);
  const std::string_view texto = Prefixo.empty() ? TAG : prefixed;

  gtNivel(ID);
  if (!LayoutArquivoTXT.empty() &&
      (texto.find("=\"") != std::string::npos || texto.find("= \"") != std::string::npos)) {
    const std::size_t branco = texto.find(' ');
    const std::size_t igual = branco == std::string::npos ? std::string::npos : texto.find('=', branco);
    const std::size_t aspas1 = texto.find('"');
    // The condition above guarantees a first quote, so aspas1 is a real position. Only the first
    // attribute is passed on: infNFe versao="4.00" gives the name versao and the value 4.00.
    const std::size_t aspas2 = texto.find('"', aspas1 + 1);
    if (igual != std::string::npos && aspas2 != std::string::npos)
      gtCampo(texto.substr(branco + 1, igual - branco - 1), texto.substr(aspas1 + 1, aspas2 - aspas1 - 1));
  }

  if (!TagNaLista(texto, IgnorarTagNivel)) {
    if (!fecha) {
      TagNivel.append("<").append(texto).append(">");
    } else if (texto.substr(1, 3) == "det") {
      // Cuts the path from the first "<det" to its end, together with any groups still listed
      // after it. This also finds an opening tag with attributes, such as <det nItem="1">, which
      // the exact comparison below would miss.
      const std::size_t det = TagNivel.find("<det");
      if (det != std::string::npos) TagNivel.erase(det);
    } else {
      std::string aberta("<");
      // Leaves out the slash, so "/ide" looks for "<ide>" and removes just that step of the path.
      aberta.append(texto, 1).append(">");
      const std::size_t pos = TagNivel.find(aberta);
      if (pos != std::string::npos) TagNivel.erase(pos, aberta.size());
    }
  }

  // Closing lowers the level before the tag is written and opening raises it afterwards, so both
  // tags of a group stand at the same depth.
  if (Identar && fecha) --Opcoes.NivelIdentacao;
  // Applies whether or not Identar is set, and so can push the level below zero, which the writers
  // treat as no indentation.
  if (TagNaLista(texto, IgnorarTagIdentacao)) --Opcoes.NivelIdentacao;
  if (Opcoes.IdentarXML) {
    Escrever(std::string("<").append(texto).append(">"));
  } else {
    ArquivoFormatoXML.push_back('<');
    ArquivoFormatoXML.append(texto).push_back('>');
  }
  if (Identar && !fecha) ++Opcoes.NivelIdentacao;
}

void TGerador::wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF, bool obrigatorio,
                             bool PreencheZeros) {
  std::string numero = util::SomenteDigitos(util::Trim(CNPJCPF));
  std::size_t n = numero.size();
  const std::int16_t ocorrencias = obrigatorio ? 1 : 0;
  // The number of digits chooses the element: 1 to 11 make a CPF; none, or more than 11, a CNPJ. A
  // required but empty number thus gives an empty CNPJ element.
  if (n >= 1 && n <= 11) {
    if (PreencheZeros && n != 11) {
      numero = util::PreencherAEsquerda(numero, 11, '0');
      n = 11;
    }
    // With min 0 wCampo does not complain of a short number; the validity check that follows does.
    wCampo(TpcnTipoCampo::tcStr, ID2, "CPF", 0, 11, ocorrencias, numero, "CPF");
    if (!CPFValido(numero)) wAlerta(ID2, "CPF", "CPF", kConteudoInvalido);
  } else {
    if (PreencheZeros && (obrigatorio || n > 0) && n != 14) {
      // Twelve digits, for instance, get two leading zeros. An empty number is filled only when
      // the field is required.
      numero = util::PreencherAEsquerda(numero, 14, '0');
      n = 14;
    }
    wCampo(TpcnTipoCampo::tcStr, ID1, "CNPJ", 0, 14, ocorrencias, numero, "CNPJ");
    if (n > 0 && !CNPJValido(numero)) wAlerta(ID1, "CNPJ", "CNPJ", kConteudoInvalido);
  }
  // n follows the padding above, so this comes only for lengths that were not filled up, and in
  // addition to the alert of the element itself.
  if (n != 0 && n != 11 && n != 14)
    wAlerta(std::string(ID1) + "-" + std::string(ID2), "CNPJ-CPF", "CNPJ/CPF", kConteudoInvalido);
}

void TGerador::wCampoDocumentoDaParte(std::string_view ID, std::string_view tag, std::string_view documento, int cPais,
                                      bool obrigatorio, std::int16_t digitos, std::string_view Descricao,
                                      bool (*valido)(std::string_view)) {
  if (cPais != 1058) {
    // For other country codes the document is not looked at: an empty element is written, and min
    // 0 keeps wCampo from raising an alert.
    wCampo(TpcnTipoCampo::tcStr, ID, tag, 0, 0, 1, std::string(), Descricao);
    return;
  }
  const std::string numero = util::SomenteDigitos(util::Trim(documento));
  // The same number as min and max demands an exact length.
  wCampo(TpcnTipoCampo::tcEsp, ID, tag, digitos, digitos, obrigatorio ? 1 : 0, numero, Descricao);
  if (!valido(numero)) wAlerta(ID, tag, Descricao, kConteudoInvalido);
}

void TGerador::wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio) {
  wCampoDocumentoDaParte(ID, "CNPJ", CNPJ, cPais, obrigatorio, 14, "CNPJ(MF)", CNPJValido);
}

void TGerador::wCampoCPF(std::string_view ID, std::string_view CPF, int cPais, bool obrigatorio) {
  wCampoDocumentoDaParte(ID, "CPF", CPF, cPais, obrigatorio, 11, "CPF", CPFValido);
}

void TGerador::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao, std::string_view Alerta) {
  if (Trimmed(Alerta).empty()) return;
  // FormatoAlerta is a template whose markers are replaced one after the other. TagNivel is read
  // at this moment, so an alert has to be raised while its group is still open.
  std::string linha = util::ReplaceAll(Opcoes.FormatoAlerta, "%TAGNIVEL%", TagNivel);
  linha = util::ReplaceAll(linha, "%TAG%", TAG);
  linha = util::ReplaceAll(linha, "%ID%", ID);
  linha = util::ReplaceAll(linha, "%MSG%", Alerta);
  linha = util::ReplaceAll(linha, "%DESCRICAO%", util::Trim(Descricao));
  ListaDeAlertas.push_back(std::move(linha));
}

// The text goes in without escaping, indentation or checks, so the caller must pass well-formed
// markup.
void TGerador::wTexto(std::string_view Texto) { ArquivoFormatoXML.append(Texto); }

bool TGerador::SalvarArquivo(const std::string& CaminhoArquivo, TpcnFormatoGravacao FormatoGravacao) {
  const std::string& texto = FormatoGravacao == TpcnFormatoGravacao::fgTXT ? ArquivoFormatoTXT : ArquivoFormatoXML;
  // The final line break is added to the file only; the text in memory stays as it was.
  util::WriteFileAtomic(CaminhoArquivo, texto + "\r\n");
  return true;
}

}  // namespace pcn
