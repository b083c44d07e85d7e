#include "dfe/layout/layout_text.h"

#include <algorithm>
#include <array>

#include "util/cp1252.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace pcn {
namespace {

bool EhDigitoHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool EhDigito(char c) { return c >= '0' && c <= '9'; }

// The code point written by a run of digits in the given base, or -1 when the run is
// empty, holds another character or names no character that XML can carry.
long CodigoDaReferencia(std::string_view digitos, int base) {
  while (digitos.size() > 1 && digitos.front() == '0') digitos.remove_prefix(1);
  if (digitos.empty() || digitos.size() > 8) return -1;
  long valor = 0;
  for (char c : digitos) {
    if (base == 16 ? !EhDigitoHex(c) : !EhDigito(c)) return -1;
    const int d = EhDigito(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    valor = valor * base + d;
  }
  if (valor == 0 || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)) return -1;
  return valor;
}

struct Entidade {
  std::string_view texto;
  char caractere;
};
// The five entities XML predefines; numeric references are decoded apart.
constexpr Entidade kEntidades[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

std::string DecodificarEntidades(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t amp = texto.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(texto.substr(i));
      break;
    }
    out.append(texto.substr(i, amp - i));
    const std::string_view resto = texto.substr(amp);
    bool tratado = false;
    for (const Entidade& e : kEntidades) {
      if (resto.starts_with(e.texto)) {
        out.push_back(e.caractere);
        i = amp + e.texto.size();
        tratado = true;
        break;
      }
    }
    if (tratado) continue;
    if (resto.starts_with("&#x")) {
      const std::size_t fim = texto.find(';', amp);
      const std::size_t fimDigitos = fim == std::string_view::npos ? texto.size() : fim;
      const std::string_view digitos = texto.substr(amp + 3, fimDigitos - amp - 3);
      const long codigo = CodigoDaReferencia(digitos, 16);
      if (codigo < 0)
        out.append(digitos);
      else
        util::AppendUtf8(out, static_cast<char32_t>(codigo));
      i = fim == std::string_view::npos ? texto.size() : fim + 1;
      continue;
    }
    if (resto.starts_with("&#")) {
      const std::size_t fim = texto.find(';', amp);
      if (fim != std::string_view::npos) {
        const long codigo = CodigoDaReferencia(texto.substr(amp + 2, fim - amp - 2), 10);
        if (codigo >= 0) {
          util::AppendUtf8(out, static_cast<char32_t>(codigo));
          i = fim + 1;
          continue;
        }
      }
    }
    out.push_back('&');
    i = amp + 1;
  }
  return out;
}

// The text with its line ends as XML reads them: CR LF and a lone CR each become one LF.
std::string ComQuebrasLF(std::string_view texto) { return util::ReplaceLineBreaks(texto, "\n"); }

// A run of text between markups: line ends made LF, then its references decoded once when
// `decodificar`, so a reference to a CR stays a CR.
void AcrescentarTexto(std::string& out, std::string_view texto, bool decodificar) {
  std::string quebras;
  if (texto.find('\r') != std::string_view::npos) {
    quebras = ComQuebrasLF(texto);
    texto = quebras;
  }
  if (decodificar)
    out.append(DecodificarEntidades(texto));
  else
    out.append(texto);
}

// The character data of a content as XML reads it: comments, processing instructions and
// declarations give nothing, a CDATA section gives its text as written, the markup of a nested
// element stays as written and every other run of text goes through AcrescentarTexto. A
// markup that never ends is kept as written.
std::string DadosDeCaractere(std::string_view texto, bool decodificar) {
  constexpr std::string_view kInicioCDATA = "<![CDATA[";
  constexpr std::string_view kFimCDATA = "]]>";
  std::string out;
  out.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t marcacao = texto.find('<', i);
    AcrescentarTexto(out, texto.substr(i, marcacao == std::string_view::npos ? marcacao : marcacao - i), decodificar);
    if (marcacao == std::string_view::npos) break;
    const std::size_t fim = util::EndOfMarkup(texto, marcacao);
    if (fim == std::string_view::npos) {
      out.append(texto.substr(marcacao));
      break;
    }
    const std::string_view trecho = texto.substr(marcacao, fim - marcacao);
    if (trecho.starts_with(kInicioCDATA))
      out.append(
          ComQuebrasLF(trecho.substr(kInicioCDATA.size(), trecho.size() - kInicioCDATA.size() - kFimCDATA.size())));
    else if (!util::IsSpecialMarkup(texto, marcacao))
      out.append(trecho);
    i = fim;
  }
  return out;
}

}  // namespace

std::string InteiroComZeros(long long Valor, int Tamanho) {
  if (Tamanho <= 0) return "";
  const std::string texto = std::string(static_cast<std::size_t>(Tamanho), '0') + std::to_string(Valor);
  return texto.substr(texto.size() - static_cast<std::size_t>(Tamanho));
}

std::string FormatarDataHoraISO(util::DateTime DataHora) {
  const util::DateParts p = DataHora.Decode();
  return InteiroComZeros(p.year, 4) + "-" + InteiroComZeros(p.month, 2) + "-" + InteiroComZeros(p.day, 2) + "T" +
         InteiroComZeros(p.hour, 2) + ":" + InteiroComZeros(p.minute, 2) + ":" + InteiroComZeros(p.second, 2);
}

bool TextoNumerico(std::string_view Texto) {
  if (Texto.empty()) return false;
  for (char c : Texto)
    if (!EhDigito(c)) return false;
  return true;
}

namespace {

// The bytes that PrepararTextoXML keeps as they are wherever they stand: printable ASCII
// without the markup characters.
constexpr std::array<bool, 256> kKeptAsIs = [] {
  std::array<bool, 256> table{};
  for (int c = ' '; c <= '~'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("&<>\"'")) table[static_cast<unsigned char>(c)] = false;
  return table;
}();

}  // namespace

bool ReadyForXml(std::string_view text, bool collapseBlanks) {
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!kKeptAsIs[static_cast<unsigned char>(c)] || (c == ' ' && collapseBlanks && text[i - 1] == ' ')) return false;
  }
  return true;
}

std::string PrepararTextoXML(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos, bool TrocarQuebras,
                             std::string_view QuebraLinha) {
  if (ReadyForXml(Texto, RetirarEspacos)) return std::string(Texto);
  std::string texto = RetirarAcentos ? util::RemoverAcentos(Texto) : std::string(Texto);
  texto = util::ConverterEntidadesXML(texto, false, true);
  if (RetirarEspacos) {
    std::string unico;
    unico.reserve(texto.size());
    for (char c : texto)
      if (c != ' ' || unico.empty() || unico.back() != ' ') unico.push_back(c);
    texto.swap(unico);
  }
  if (TrocarQuebras) texto = util::TrocarQuebraDeLinha(texto, QuebraLinha);
  return util::Trim(texto);
}

std::string ElementoXML(std::string_view Tag, std::string_view Conteudo) {
  std::string texto;
  texto.reserve(2 * Tag.size() + Conteudo.size() + 5);
  texto.append("<").append(Tag).append(">").append(Conteudo).append("</").append(Tag).append(">");
  return texto;
}

std::string XmlAttribute(std::string_view name, std::string_view value) {
  std::string texto(name);
  return texto.append("=\"").append(util::EscapeXmlAttribute(value)).append("\"");
}

std::string RestaurarTextoXML(std::string_view Texto) {
  if (Texto.find_first_of("<\r") == std::string_view::npos) return util::Trim(DecodificarEntidades(Texto));
  return util::Trim(DadosDeCaractere(Texto, true));
}

std::string ConteudoSemMarcacao(std::string_view Texto) {
  if (Texto.find_first_of("<\r") == std::string_view::npos) return util::Trim(Texto);
  return util::Trim(DadosDeCaractere(Texto, false));
}

std::string DecodeAttributeValue(std::string_view value) {
  // XML's normalisation of attribute values: each line end and each tab a blank.
  std::string normalised;
  if (value.find_first_of("\t\n\r") != std::string_view::npos) {
    normalised = util::ReplaceLineBreaks(value, " ");
    std::replace(normalised.begin(), normalised.end(), '\t', ' ');
    value = normalised;
  }
  return util::Trim(DecodificarEntidades(value));
}

bool TagNaLista(std::string_view Tag, std::string_view Lista) {
  // Item by item, each after the character that ends the one before ("|"); an item is only
  // compared whole when its first character is the tag's, as the writer asks for every group.
  std::size_t start = 1;
  while (start <= Lista.size()) {
    const std::size_t end = Lista.find('|', start);
    if (end == std::string_view::npos) return false;  // a last item without its "|" is never tested
    const std::size_t size = end - start;
    if (size > 0 && size <= Tag.size() && Tag[0] == Lista[start] && Tag.substr(0, size) == Lista.substr(start, size))
      return true;
    start = end + 1;
  }
  return false;
}

std::size_t PosAPartirDe(std::string_view SubStr, std::string_view S, std::size_t Inicio) {
  return util::Pos(SubStr, S, Inicio);
}

}  // namespace pcn
