#include "util/xml_text.h"

#include <array>
#include <optional>
#include <span>

#include "util/cp1252.h"
#include "util/errors.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace util {

namespace {

constexpr std::string_view kDeclarationStart = "<?xml";

struct Entity {
  std::string_view name;  // between "&" and ";"
  std::string_view text;
};

constexpr std::array<Entity, 33> kEntities{{
    {"amp", "&"},    {"lt", "<"},     {"gt", ">"},     {"quot", "\""},  {"#39", "'"},    {"#45", "-"},
    {"aacute", "á"}, {"Aacute", "Á"}, {"acirc", "â"},  {"Acirc", "Â"},  {"atilde", "ã"}, {"Atilde", "Ã"},
    {"agrave", "à"}, {"Agrave", "À"}, {"eacute", "é"}, {"Eacute", "É"}, {"ecirc", "ê"},  {"Ecirc", "Ê"},
    {"iacute", "í"}, {"Iacute", "Í"}, {"oacute", "ó"}, {"Oacute", "Ó"}, {"otilde", "õ"}, {"Otilde", "Õ"},
    {"ocirc", "ô"},  {"Ocirc", "Ô"},  {"uacute", "ú"}, {"Uacute", "Ú"}, {"uuml", "ü"},   {"Uuml", "Ü"},
    {"ccedil", "ç"}, {"Ccedil", "Ç"}, {"apos", "'"},
}};

constexpr std::size_t kLongestEntityName = 6;

std::string_view Reference(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    case '\t': return "&#9;";
    case '\n': return "&#10;";
    default: return "&#13;";  // '\r', the last of the attribute's specials
  }
}

// The text with its markup characters escaped; an attribute value (kAttribute) escapes TAB,
// LF and CR too, since a reader turns one written as it is into a blank. Each set of
// characters is a constant of its instance, so the search for them is compiled for it.
template <bool kAttribute>
std::string Escape(std::string_view text) {
  constexpr std::string_view kSpecials = kAttribute ? "&<>\"'\t\n\r" : "&<>\"'";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t special = text.find_first_of(kSpecials, i);
    out.append(text.substr(i, special == std::string_view::npos ? std::string_view::npos : special - i));
    if (special == std::string_view::npos) break;
    out += Reference(text[special]);
    i = special + 1;
  }
  return out;
}

// The entity starting at text[at] (an "&"), or nullptr when none of the table starts there.
const Entity* EntityAt(std::string_view text, std::size_t at) {
  // Only the few characters an entity name can span are searched for the ";".
  const std::string_view window = text.substr(at + 1, kLongestEntityName + 1);
  const std::size_t semicolon = window.find(';');
  if (semicolon == std::string_view::npos) return nullptr;
  const std::string_view name = window.substr(0, semicolon);
  for (const Entity& entity : kEntities)
    if (entity.name == name) return &entity;
  return nullptr;
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t amp = text.find('&', i);
    out.append(text.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i));
    if (amp == std::string_view::npos) break;
    if (const Entity* entity = EntityAt(text, amp)) {
      out.append(entity->text);
      i = amp + entity->name.size() + 2;
    } else {
      out += '&';
      i = amp + 1;
    }
  }
  return out;
}

// Where the encoding name of a leading XML declaration stands in the text (its value's span);
// nothing without a declaration or without an encoding in it.
std::optional<XmlAttributeSpan> DeclaredEncoding(std::string_view text) {
  // The declaration's pseudo-attributes are read as a start tag's attributes, up to its "?>".
  const std::size_t end = EndOfLeadingDeclaration(text);
  if (end == 0) return std::nullopt;
  return FindAttribute(text.substr(0, end), "encoding", kDeclarationStart.size());
}

std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  if (bytes.size() % 2 != 0) throw ConvertError("XML em UTF-16 com um número ímpar de bytes");
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(littleEndian ? (b1 << 8) | b0 : (b0 << 8) | b1));
  }
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      throw ConvertError("XML em UTF-16 com um substituto (surrogate) sem par");
    }
    AppendUtf8(text, cp);
  }
  return text;
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) AppendUtf8(text, static_cast<unsigned char>(c));
  return text;
}

// The text with the encoding its declaration names replaced by UTF-8.
std::string DeclaringUtf8(std::string text) {
  if (const std::optional<XmlAttributeSpan> name = DeclaredEncoding(text))
    text.replace(name->valueStart, name->valueLength, "UTF-8");
  return text;
}

bool OneOf(std::string_view name, std::span<const std::string_view> names) {
  for (const std::string_view candidate : names)
    if (name == candidate) return true;
  return false;
}

// The names of each encoding read, as declared (upper case).
constexpr std::string_view kUtf8Names[] = {"UTF-8", "UTF8"};
constexpr std::string_view kUtf16Names[] = {"UTF-16", "UTF-16LE", "UTF-16BE", "UTF16"};
constexpr std::string_view kAsciiNames[] = {"US-ASCII", "ASCII"};
constexpr std::string_view kLatin1Names[] = {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "ISO-LATIN-1"};
constexpr std::string_view kWindows1252Names[] = {"WINDOWS-1252", "CP1252"};

// Bytes that must be UTF-8 (a UTF-8 mark, a UTF-8 declaration or none): taken as they are,
// refused when they are not UTF-8, since reading them in another encoding would read
// another text than the one the declaration promises.
std::string Utf8OrRefuse(std::string_view bytes) {
  if (!IsValidUtf8(bytes)) throw ConvertError("XML com bytes que não são UTF-8 válido sem declarar outra codificação");
  return std::string(bytes);
}

// Bytes declared US-ASCII: taken as they are, refused when one is beyond ASCII, as libxml2
// refuses them.
std::string AsciiOrRefuse(std::string_view bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) > 0x7F) throw ConvertError("XML declarado US-ASCII com bytes fora do ASCII");
  return std::string(bytes);
}

// Bytes declared Windows-1252 converted, refused when one is among the five the encoding
// leaves undefined, as libxml2 refuses them.
std::string Windows1252OrRefuse(std::string_view bytes) {
  constexpr std::string_view kUndefined = "\x81\x8D\x8F\x90\x9D";
  if (bytes.find_first_of(kUndefined) != std::string_view::npos)
    throw ConvertError("XML declarado Windows-1252 com um byte que a codificação não define");
  return Cp1252ToUtf8(bytes);
}

// A text converted by its byte-order mark, declaring UTF-8; a declaration that names an
// encoding the mark does not allow (`names`) contradicts it and raises.
std::string ByByteOrderMark(std::string text, std::span<const std::string_view> names) {
  if (const std::optional<XmlAttributeSpan> declared = DeclaredEncoding(text)) {
    const std::string name = UpperCase(std::string_view(text).substr(declared->valueStart, declared->valueLength));
    if (!OneOf(name, names)) throw ConvertError("Codificação de XML " + name + " contrária à marca de ordem dos bytes");
  }
  return DeclaringUtf8(std::move(text));
}

}  // namespace

std::string ConverterEntidadesXML(std::string_view Texto, bool Decodificar, [[maybe_unused]] bool EhUTF8) {
  if (IsValidUtf8(Texto)) return Decodificar ? Unescape(Texto) : Escape<false>(Texto);
  const std::string text = Cp1252ToUtf8(Texto);
  return Decodificar ? Unescape(text) : Escape<false>(text);
}

std::string EscapeXmlAttribute(std::string_view value) {
  if (IsValidUtf8(value)) return Escape<true>(value);
  return Escape<true>(Cp1252ToUtf8(value));
}

bool DeclaracaoIndicaUTF8(std::string_view Texto) {
  const std::string head = LowerCase(Utf8Left(Texto, 50));
  const std::size_t encoding = Pos("encoding", head);
  return encoding > 0 && Pos("utf-8", head) > encoding;
}

std::string ConverterParaUTF8ComDeclaracao(std::string_view Texto) {
  if (DeclaracaoIndicaUTF8(Texto)) return std::string(Texto);
  return std::string(kDeclaracaoUTF8) + TextFromFileBytes(Texto);
}

std::size_t EndOfLeadingDeclaration(std::string_view text) {
  if (!text.starts_with(kDeclarationStart) || text.size() <= kDeclarationStart.size() ||
      !IsXmlSpace(text[kDeclarationStart.size()]))
    return 0;
  const std::size_t end = text.find("?>");
  return end == std::string_view::npos ? 0 : end + 2;
}

std::string LocalizarDeclaracaoXML(std::string_view Texto) {
  // "<?" is looked for by its "?": an XML text holds far fewer of those than of "<".
  std::size_t start = 0;
  for (std::size_t q = Texto.find('?', 1); q != std::string_view::npos; q = Texto.find('?', q + 1)) {
    if (Texto[q - 1] == '<') {
      start = q;  // the 1-based position of its "<"
      break;
    }
  }
  if (start == 0) return {};
  const std::size_t end = Pos("?>", Texto, start + 2);
  if (end == 0) return {};
  return Copy(Texto, static_cast<long long>(start), static_cast<long long>(end + 2 - start));
}

std::string RetirarDeclaracaoXML(std::string_view Texto, bool TodasOcorrencias) {
  const std::string declaracao = LocalizarDeclaracaoXML(Texto);
  if (declaracao.empty()) return std::string(Texto);
  if (TodasOcorrencias) return ReplaceAll(Texto, declaracao, "");
  const std::size_t at = Texto.find(declaracao);
  return std::string(Texto.substr(0, at)).append(Texto.substr(at + declaracao.size()));
}

std::string AcrescentarDeclaracaoXML(std::string_view Texto, std::string_view Declaracao) {
  const bool isDeclaration = Declaracao.starts_with("<?") && Declaracao.ends_with("?>");
  if (!isDeclaration || !LocalizarDeclaracaoXML(Texto).empty()) return std::string(Texto);
  return std::string(Declaracao).append(Texto);
}

std::string DecodificarXMLUTF8(std::string_view Texto) {
  if (!DeclaracaoIndicaUTF8(Texto)) return std::string(Texto);
  return RetirarDeclaracaoXML(TextFromFileBytes(Texto), false);
}

std::string XmlTextInUtf8(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ByByteOrderMark(Utf8OrRefuse(bytes.substr(3)), kUtf8Names);
  if (bytes.starts_with("\xFF\xFE")) return ByByteOrderMark(Utf16ToUtf8(bytes.substr(2), true), kUtf16Names);
  if (bytes.starts_with("\xFE\xFF")) return ByByteOrderMark(Utf16ToUtf8(bytes.substr(2), false), kUtf16Names);
  const std::optional<XmlAttributeSpan> declared = DeclaredEncoding(bytes);
  if (!declared) return Utf8OrRefuse(bytes);
  const std::string name = UpperCase(bytes.substr(declared->valueStart, declared->valueLength));
  if (OneOf(name, kUtf8Names)) return Utf8OrRefuse(bytes);
  if (OneOf(name, kAsciiNames)) return AsciiOrRefuse(bytes);
  if (OneOf(name, kLatin1Names)) return DeclaringUtf8(Latin1ToUtf8(bytes));
  if (OneOf(name, kWindows1252Names)) return DeclaringUtf8(Windows1252OrRefuse(bytes));
  throw ConvertError("Codificação de XML não suportada: " + name);
}

}  // namespace util
