#pragma once
// Entities, the XML declaration and UTF-8 on the XML road. Texts are UTF-8 in
// std::string, so the "UTF-8 bytes carried as text" of messages and stored documents
// are the text itself; bytes that are not valid UTF-8 (text from a Windows machine)
// are read as Windows-1252.
#include <string>
#include <string_view>

namespace util {

// The declaration put in front of XML by ConverterParaUTF8ComDeclaracao.
inline constexpr std::string_view kDeclaracaoUTF8 = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Decodificar false escapes "&", "<", ">", '"' and "'" (an existing entity is escaped
// again). Decodificar true replaces, in one left-to-right pass, the entities of "&", "<",
// ">", '"', "'" ("&#39;" and "&apos;"), "-" ("&#45;") and the 26 accented letters of
// Portuguese ("&ccedil;", "&Atilde;"...); any other "&" stays as it is, and the result of
// one replacement is never read again, so "&amp;lt;" gives "&lt;".
// EhUTF8 tells whether the bytes of Texto are UTF-8 or in the system code page. Every
// text of this system is UTF-8, so valid UTF-8 is taken as it is whatever the flag says;
// the flag could only matter for bytes that are not valid UTF-8, and those are read as
// Windows-1252 in both cases (the system code page, which also stands in when a UTF-8
// reading fails).
std::string ConverterEntidadesXML(std::string_view Texto, bool Decodificar, bool EhUTF8);

// A value made ready to stand between the double quotes of an attribute: escaped as
// ConverterEntidadesXML escapes it, and each TAB, LF and CR written as "&#9;", "&#10;" and
// "&#13;", since a reader turns one written as it is into a blank (XML's normalisation of
// attribute values). Bytes that are not valid UTF-8 are read as Windows-1252.
std::string EscapeXmlAttribute(std::string_view value);

// True when the first 50 characters, ignoring case, hold "encoding" and, after the
// first "encoding", the first "utf-8".
bool DeclaracaoIndicaUTF8(std::string_view Texto);

// Texto unchanged when it already declares UTF-8; else kDeclaracaoUTF8 followed by
// Texto (a declaration naming another encoding stays, after the new one).
std::string ConverterParaUTF8ComDeclaracao(std::string_view Texto);

// One past the "?>" of the XML declaration that opens the text ("<?xml" and a blank at its very
// start); 0 when no declaration opens it.
std::size_t EndOfLeadingDeclaration(std::string_view text);

// The text from the first "<?" to the first "?>" after it, inclusive; "" when absent.
std::string LocalizarDeclaracaoXML(std::string_view Texto);

// Texto without its declaration: the first occurrence, or every occurrence of that
// exact text when TodasOcorrencias.
std::string RetirarDeclaracaoXML(std::string_view Texto, bool TodasOcorrencias);

// Declaracao put in front of Texto when it begins with "<?", ends with "?>" and Texto
// has no declaration yet; else Texto unchanged.
std::string AcrescentarDeclaracaoXML(std::string_view Texto, std::string_view Declaracao);

// For a text that declares UTF-8: the text without its first declaration. Any other
// text is returned unchanged.
std::string DecodificarXMLUTF8(std::string_view Texto);

// An XML document's bytes as UTF-8 text. A byte-order mark decides first (UTF-8, UTF-16LE,
// UTF-16BE; a declaration naming another encoding contradicts it and raises); otherwise an encoding declaration naming
// ISO-8859-1 or Windows-1252 converts from it; otherwise (UTF-8, US-ASCII or no encoding declared) the bytes are taken
// as UTF-8. A text converted from another encoding then declares UTF-8, so it is never converted twice. Bytes that are
// not valid in the encoding they are read in (not UTF-8, beyond US-ASCII, one of the five Windows-1252 leaves
// undefined, odd UTF-16, a lone surrogate) and any other declared encoding raise util::ConvertError: XML is read only
// in the encoding it declares, as libxml2 reads it.
std::string XmlTextInUtf8(std::string_view bytes);

}  // namespace util
