/*
 * Reads fields and attributes out of XML text by cutting it into copies of nested elements.
 * Loading sets level 0; rExtrai cuts an element out of the level above and keeps it both at its
 * own level and as the current group, from which rCampo and rAtributo read. Callers therefore work
 * from the outside in: load, cut level 1, cut level 2, read. A generation counter per level tells
 * when a remembered search position is out of date. With DirectChildrenOnly, lookups by a single
 * tag respect nesting depth, and a second occurrence of a field or of an item 0 group raises an
 * error.
 */
#include "dfe/layout/leitor.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "dfe/layout/layout_text.h"
#include "dfe/layout/pcn_error.h"
#include "dfe/layout/text_lines.h"
#include "util/errors.h"
#include "util/files.h"
#include "util/number_text.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace pcn {

// One hook for all readers: rCampo asks it before converting anything itself.
TLeitorTratarCampo LeitorTratarCampo;

namespace {

constexpr std::size_t kNaoAchou = std::string_view::npos;

[[noreturn]] void IndiceForaDosLimites(int indice) {
  throw std::out_of_range("Índice de lista fora dos limites (" + std::to_string(indice) + ")");
}

// Characters inicio..inicio+quantidade-1 (1-based) of the content as a number; nothing
// when they are missing or not all digits.
std::optional<int> LerParte(std::string_view conteudo, int inicio, int quantidade) {
  const std::string parte = util::Copy(conteudo, inicio, quantidade);
  int valor = 0;
  // The digit test comes first because from_chars alone would read "1a" as 1 and accept "-1"; what
  // is left for it to refuse is overflow.
  if (!TextoNumerico(parte) || std::from_chars(parte.data(), parte.data() + parte.size(), valor).ec != std::errc())
    return std::nullopt;
  return valor;
}

// As LerParte; the conversion error when the part is no number.
int ParteNumerica(std::string_view conteudo, int inicio, int quantidade) {
  const std::optional<int> valor = LerParte(conteudo, inicio, quantidade);
  if (!valor) throw util::ConvertError("'" + std::string(conteudo) + "' não é uma data/hora válida");
  return *valor;
}

// A second element where the layout admits one, `dentro` the group holding both ("" for the
// text's top level).
[[noreturn]] void Repetido(std::string_view nome, std::string_view dentro) {
  throw util::ConvertError("Elemento <" + std::string(nome) + "> repetido " +
                           (dentro.empty() ? std::string("no texto") : "em <" + std::string(dentro) + ">"));
}

int ParteNumericaOuZero(std::string_view conteudo, int inicio, int quantidade) {
  return LerParte(conteudo, inicio, quantidade).value_or(0);
}

util::DateTime Montar(std::string_view conteudo, const util::DateParts& partes) {
  util::DateTime valor;
  if (!util::DateTime::TryEncode(partes, valor))
    throw util::ConvertError("'" + std::string(conteudo) + "' não é uma data/hora válida");
  return valor;
}

// 1-based positions of each part of a date, time or date-time text; 0 for a part the
// text does not carry. The year takes four characters, the other parts two.
struct Posicoes {
  int ano, mes, dia, hora, minuto, segundo;
};
constexpr Posicoes kData{1, 6, 9, 0, 0, 0};                // YYYY-MM-DD
constexpr Posicoes kDataVencimento{7, 4, 1, 0, 0, 0};      // DD/MM/YYYY
constexpr Posicoes kDataCFe{1, 5, 7, 0, 0, 0};             // YYYYMMDD
constexpr Posicoes kDataBoleto{5, 3, 1, 0, 0, 0};          // DDMMYYYY
constexpr Posicoes kHora{0, 0, 0, 1, 4, 7};                // hh:mm:ss
constexpr Posicoes kHoraCFe{0, 0, 0, 1, 3, 5};             // hhmmss
constexpr Posicoes kDataHoraCFe{1, 5, 7, 9, 11, 13};       // YYYYMMDDhhmmss
// The zone starts at character 20 and is not read: "2024-05-10T14:30:00-03:00" gives 14:30:00 as
// written.
constexpr Posicoes kDataHoraISO{1, 6, 9, 12, 15, 18};      // YYYY-MM-DDThh:mm:ss[zone]
constexpr Posicoes kDataHoraBR{7, 4, 1, 12, 15, 18};       // DD/MM/YYYY hh:mm:ss
constexpr Posicoes kDataHoraBRJunta{7, 4, 1, 11, 14, 17};  // DD/MM/YYYYhh:mm:ss

Posicoes PosicoesDoTipo(TpcnTipoCampo tipo, std::string_view c) {
  switch (tipo) {
    case TpcnTipoCampo::tcDat: return kData;
    case TpcnTipoCampo::tcDatVcto: return kDataVencimento;
    case TpcnTipoCampo::tcDatCFe: return kDataCFe;
    case TpcnTipoCampo::tcDatBol: return kDataBoleto;
    case TpcnTipoCampo::tcHor: return kHora;
    case TpcnTipoCampo::tcHorCFe: return kHoraCFe;
    case TpcnTipoCampo::tcDatHorCFe: return kDataHoraCFe;
    default: {  // tcDatHor
      if (c.find('/') == kNaoAchou) return kDataHoraISO;
      // The eleventh character separates the two slashed forms: "10/05/2024 14:30:00" has a blank
      // there and its hour at 12, while "10/05/202414:30:00" already has the first digit of the
      // hour.
      const std::string onze = util::Copy(c, 11, 1);
      return onze == "T" || onze == " " ? kDataHoraBR : kDataHoraBRJunta;
    }
  }
}

// A date, time or date-time read at the fixed positions of its type; an empty content
// is the empty date-time. The second of tcDatHor is 0 when it is no number.
util::DateTime LerDataHora(TpcnTipoCampo tipo, std::string_view c) {
  if (c.empty()) return util::DateTime();
  const Posicoes pos = PosicoesDoTipo(tipo, c);
  const auto parte = [c](int inicio, int largura, int semParte) {
    return inicio == 0 ? semParte : ParteNumerica(c, inicio, largura);
  };
  util::DateParts p;
  // Parts the type does not carry get fixed values, so "14:30:00" read as tcHor is 1899-12-30
  // 14:30:00 and a plain date is at midnight. A part the type carries but the text lacks raises
  // the conversion error, so tcDatHor refuses "2024-05-10".
  p.year = parte(pos.ano, 4, 1899);
  p.month = parte(pos.mes, 2, 12);
  p.day = parte(pos.dia, 2, 30);
  p.hour = parte(pos.hora, 2, 0);
  p.minute = parte(pos.minuto, 2, 0);
  p.second = tipo == TpcnTipoCampo::tcDatHor ? ParteNumericaOuZero(c, pos.segundo, 2) : parte(pos.segundo, 2, 0);
  return Montar(c, p);
}

template <typename Inteiro>
Inteiro LerInteiro(std::string_view conteudo) {
  const std::string digitos = util::SomenteDigitos(conteudo);
  Inteiro valor = 0;
  // No digits at all and a number too large for the type both give 0: "3000000000" is 0 as a
  // 32-bit integer and keeps its value as a 64-bit one.
  if (std::from_chars(digitos.data(), digitos.data() + digitos.size(), valor).ec != std::errc()) return 0;
  return valor;
}

double LerDecimal(std::string_view conteudo, bool floatIsIntString, std::int16_t casas) {
  if (floatIsIntString) return util::TextoSemSeparadorParaValor(conteudo, casas);
  return util::TextoParaNumero(conteudo, 0);
}

}  // namespace

void TLeitor::SetArquivo(std::string Arquivo) {
  arquivo_ = std::move(Arquivo);
  // Outdates the position rExtrai remembers for level 0, which would otherwise point into the old
  // text. Groups cut earlier stay as they are.
  ++geracoes_[0];
}

void TLeitor::SetGrupo(std::string Grupo) { grupo_ = std::move(Grupo); }

const std::string& TLeitor::Nivel(int n) const {
  if (n < 0 || n >= kNiveis) IndiceForaDosLimites(n);
  return n == 0 ? arquivo_ : niveis_[static_cast<std::size_t>(n)];
}

bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo) {
  SetArquivo(JuntarLinhas(DividirLinhas(util::XmlTextInUtf8(util::ReadFileBytes(CaminhoArquivo)))));
  return true;
}

bool TLeitor::CarregarArquivo(std::istream& Stream) {
  SetArquivo(std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()));
  return true;
}

std::string TLeitor::rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim, int item) {
  if (nivel < 1 || nivel > kNiveis) IndiceForaDosLimites(nivel - 1);
  const std::string F = util::Trim(util::Trim(TagFim).empty() ? TagInicio : TagFim);
  const std::string I = util::Trim(TagInicio);
  // Item 0 asks for the one and only occurrence, item 1 for the first of several. Both give the
  // same element, but only 0 leads to the check for a second one further down.
  const bool unico = item == 0;
  if (unico) item = 1;
  const int fonte = nivel - 1;
  const std::string_view origem = Nivel(fonte);
  // Emptied before the search, so after a miss the field methods find nothing instead of reading
  // the previous group. origem views the source level, not grupo_, and stays valid.
  grupo_.clear();

  // Occurrences are whole elements: the next one is searched after the end of the one
  // before. A caller walking item 1, 2, 3... of one level goes on from where the last
  // walk stopped instead of starting over.
  int k = 1;
  std::size_t desde = 0;
  const std::uint64_t geracao = geracoes_[static_cast<std::size_t>(fonte)];
  // The remembered position is the start of an element with `pulados` others before it. After item
  // 2, pulados is 1, so item 3 starts with k = 2 at the second element and needs one more step. A
  // changed source, other tags or an earlier item start from the top.
  if (salto_.fonte == fonte && salto_.geracao == geracao && salto_.inicio == I && salto_.fim == F &&
      salto_.pulados < item) {
    k = salto_.pulados + 1;
    desde = salto_.deslocamento;
  }
  const bool filhos = DirectChildrenOnly && F == I;
  // In the whole text the wanted element stands at the top, depth 0; in a cut group depth 0 is the
  // group's own element and its children are at 1.
  const int profundidade = fonte == 0 ? 0 : 1;
  const auto procurar = [&](std::size_t de) {
    return filhos ? util::FindElementAtDepth(origem, I, profundidade, de) : util::FindElement(origem, I, F, de);
  };
  std::optional<util::XmlElementSpan> elemento = procurar(desde);
  for (; elemento && k < item; ++k) elemento = procurar(elemento->end);
  // One position serves all levels, so an inner walk can displace that of the outer one, which
  // then starts over with the same result.
  if (item > 1 && elemento) salto_ = {fonte, geracao, I, F, item - 1, elemento->start};
  if (!elemento) {
    // Nothing found: this level and the deeper ones are cleared, so that a later cut at a
    // deeper level never reads an element left over from an earlier call.
    for (int n = nivel; n < kNiveis; ++n) {
      niveis_[static_cast<std::size_t>(n)].clear();
      ++geracoes_[static_cast<std::size_t>(n)];
    }
    return "";
  }
  if (unico && filhos && procurar(elemento->end))
    Repetido(I, fonte == 0 ? std::string() : util::FirstStartTagName(origem, 0, origem.size()));
  // A hit at level kNiveis has no place to be kept and raises, while a miss at that level has
  // already returned "".
  if (nivel >= kNiveis) IndiceForaDosLimites(nivel);
  grupo_ = origem.substr(elemento->start, elemento->end - elemento->start);
  niveis_[static_cast<std::size_t>(nivel)] = grupo_;
  // Positions remembered inside the old element no longer hold. Deeper levels are not cleared on a
  // hit: they still belong to the earlier parent until they are cut again.
  ++geracoes_[static_cast<std::size_t>(nivel)];
  return grupo_;
}

std::optional<util::XmlElementSpan> TLeitor::Campo(std::string_view tag) const {
  if (!DirectChildrenOnly) return util::FindElement(grupo_, tag);
  // A group that is itself the field (one of a repeated field's occurrences) is read as it.
  const std::string grupo = util::FirstStartTagName(grupo_, 0, grupo_.size());
  if (grupo == tag) return util::FindElementAtDepth(grupo_, tag, 0);
  const std::optional<util::XmlElementSpan> campo = util::FindElementAtDepth(grupo_, tag, 1);
  if (campo && util::FindElementAtDepth(grupo_, tag, 1, campo->end)) Repetido(tag, grupo);
  return campo;
}

std::string TLeitor::Conteudo(std::string_view tag, std::string_view tagParada) const {
  const std::optional<util::XmlElementSpan> campo = Campo(tag);
  if (!campo) return "";
  // A field that stands only after the stop tag is not this group's.
  const std::string parada = util::Trim(tagParada);
  if (!parada.empty()) {
    const std::optional<util::XmlElementSpan> paradaAchada = Campo(parada);
    // Only the order counts: a stop tag that is absent or stands after the field has no effect.
    if (paradaAchada && paradaAchada->start < campo->start) return "";
  }
  if (DirectChildrenOnly) {
    const std::string dentro = util::FirstStartTagName(grupo_, campo->contentStart, campo->contentEnd);
    if (!dentro.empty())
      throw util::ConvertError("Elemento <" + dentro + "> dentro do campo " + std::string(tag) + ", que é um texto");
  }
  return util::Trim(std::string_view(grupo_).substr(campo->contentStart, campo->contentEnd - campo->contentStart));
}

ValorCampo TLeitor::rCampo(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  const std::string nome = util::Trim(TAG);
  const std::string conteudo = Conteudo(nome, TAGparada);
  if (LeitorTratarCampo) {
    ValorCampo resultado;
    bool tratado = false;
    // The hook sees the name in upper case and the content still undecoded. Unless it sets
    // tratado, its result is dropped and the normal conversion follows. Its result must hold the
    // type that the calling method, such as rCampoInt, takes out, or std::get throws.
    LeitorTratarCampo(Tipo, util::UpperCase(nome), conteudo, resultado, tratado);
    if (tratado) return resultado;
  }
  // Returns before the decoding below, so "&lt;" stays "&lt;".
  if (Tipo == TpcnTipoCampo::tcEsp) return ConteudoSemMarcacao(conteudo);
  // Every other type reads the field's text, decoded once.
  const std::string texto = RestaurarTextoXML(conteudo);
  // An absent field arrives here as "", which gives an empty text, 0 for the integer types and the
  // empty date-time for the date types.
  switch (Tipo) {
    case TpcnTipoCampo::tcStr: return texto;
    case TpcnTipoCampo::tcInt: return LerInteiro<std::int32_t>(texto);
    case TpcnTipoCampo::tcInt64: return LerInteiro<std::int64_t>(texto);
    case TpcnTipoCampo::tcDe2: return LerDecimal(texto, FloatIsIntString, 2);
    case TpcnTipoCampo::tcDe3: return LerDecimal(texto, FloatIsIntString, 3);
    case TpcnTipoCampo::tcDe4: return LerDecimal(texto, FloatIsIntString, 4);
    case TpcnTipoCampo::tcDe5: return LerDecimal(texto, FloatIsIntString, 5);
    case TpcnTipoCampo::tcDe6: return LerDecimal(texto, FloatIsIntString, 6);
    case TpcnTipoCampo::tcDe7: return LerDecimal(texto, FloatIsIntString, 7);
    case TpcnTipoCampo::tcDe8: return LerDecimal(texto, FloatIsIntString, 8);
    case TpcnTipoCampo::tcDe10: return LerDecimal(texto, FloatIsIntString, 10);
    case TpcnTipoCampo::tcDat:
    case TpcnTipoCampo::tcDatVcto:
    case TpcnTipoCampo::tcDatCFe:
    case TpcnTipoCampo::tcDatBol:
    case TpcnTipoCampo::tcHor:
    case TpcnTipoCampo::tcHorCFe:
    case TpcnTipoCampo::tcDatHorCFe:
    case TpcnTipoCampo::tcDatHor: return LerDataHora(Tipo, texto);
    default: throw Error("Tag <" + util::UpperCase(nome) + "> com conteúdo inválido. " + texto);
  }
}

std::string TLeitor::rCampoStr(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  return ValorComoTexto(rCampo(Tipo, TAG, TAGparada));
}

std::int32_t TLeitor::rCampoInt(std::string_view TAG, std::string_view TAGparada) {
  return std::get<std::int32_t>(rCampo(TpcnTipoCampo::tcInt, TAG, TAGparada));
}

std::int64_t TLeitor::rCampoInt64(std::string_view TAG, std::string_view TAGparada) {
  return std::get<std::int64_t>(rCampo(TpcnTipoCampo::tcInt64, TAG, TAGparada));
}

double TLeitor::rCampoDbl(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  // Tipo has to be one of the tcDe types: for tcInt the value holds an integer and std::get
  // throws.
  return std::get<double>(rCampo(Tipo, TAG, TAGparada));
}

util::DateTime TLeitor::rCampoDateTime(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  return std::get<util::DateTime>(rCampo(Tipo, TAG, TAGparada));
}

std::string TLeitor::rCampoCNPJCPF(std::string_view TAGparada) {
  std::string documento = rCampoStr(TpcnTipoCampo::tcStr, "CNPJ", TAGparada);
  // An empty CNPJ element counts as absent, so the CPF is still tried.
  if (util::Trim(documento).empty()) documento = rCampoStr(TpcnTipoCampo::tcStr, "CPF", TAGparada);
  return documento;
}

std::string TLeitor::rAtributo(std::string_view Atributo, std::string_view Tag) {
  std::string nome = util::Trim(Atributo);
  if (nome.ends_with('=')) nome = util::Trim(std::string_view(nome).substr(0, nome.size() - 1));
  if (nome.empty()) return "";
  const std::string tag = util::Trim(Tag);
  if (DirectChildrenOnly) return AtributoDoElemento(nome, tag);
  const std::size_t posTag = tag.empty() ? kNaoAchou : util::FindStartTag(grupo_, tag);
  std::optional<util::XmlAttributeSpan> valor = util::FindAttribute(grupo_, nome);
  // The first match in the group may belong to an element before the tag, so the search is
  // repeated from the tag on. If the group has no such tag, the first match stands.
  if (posTag != kNaoAchou && (!valor || valor->name < posTag)) valor = util::FindAttribute(grupo_, nome, posTag);
  if (!valor || valor->valueLength == 0) return "";
  return DecodeAttributeValue(std::string_view(grupo_).substr(valor->valueStart, valor->valueLength));
}

std::string TLeitor::AtributoDoElemento(std::string_view nome, std::string_view tag) const {
  const std::string raiz = util::FirstStartTagName(grupo_, 0, grupo_.size());
  if (raiz.empty()) return "";
  const bool daRaiz = tag.empty() || tag == raiz;
  const std::optional<util::XmlElementSpan> elemento =
      util::FindElementAtDepth(grupo_, daRaiz ? std::string_view(raiz) : tag, daRaiz ? 0 : 1);
  if (!elemento) return "";
  // Narrowing the search to the start tag keeps an attribute of the same name in a nested element
  // from answering.
  const std::string_view abertura =
      std::string_view(grupo_).substr(elemento->start, elemento->contentStart - elemento->start);
  const std::optional<util::XmlAttributeSpan> valor = util::FindAttribute(abertura, nome);
  if (!valor || valor->valueLength == 0) return "";
  return DecodeAttributeValue(abertura.substr(valor->valueStart, valor->valueLength));
}

std::size_t TLeitor::PosLast(std::string_view SubStr, std::string_view S) {
  std::size_t ultima = 0;
  // Steps by one character, not by the length of SubStr, so overlapping matches count: "aa" in
  // "aaa" gives 2.
  for (std::size_t pos = PosAPartirDe(SubStr, S, 1); pos != 0; pos = PosAPartirDe(SubStr, S, pos + 1)) ultima = pos;
  return ultima;
}

// Saves the current group alone. The levels do not travel with it, so after GroupRestore fields
// are read from the old group while rExtrai still cuts from the levels as they stand.
void TLeitor::GroupStore() { grupos_.push_back(grupo_); }

void TLeitor::GroupRestore(bool ARemoveLast) {
  if (grupos_.empty()) {
    SetGrupo(arquivo_);
    return;
  }
  SetGrupo(grupos_.back());
  if (ARemoveLast) grupos_.pop_back();
}

}  // namespace pcn
