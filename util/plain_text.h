#pragma once
// Small text routines for codes, documents and free text on their way into XML.
// Texts are UTF-8; lengths and cuts count characters (code points), never bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// Texto filled on the left with Caractere up to Tamanho characters, or cut to its
// first Tamanho characters when it is longer; Tamanho <= 0 gives "".
std::string PreencherAEsquerda(std::string_view Texto, int Tamanho, char Caractere);

// Only the characters "0" to "9", in their order.
std::string SomenteDigitos(std::string_view Texto);

// Folds the accented Latin-1 letters to plain ASCII ("São João" -> "Sao Joao") through
// Windows-1252: a character Windows-1252 lacks becomes "?", and every byte other than
// backspace, LF, CR and 32-126 (tabs, controls, "º", "ª", "€"...) becomes a blank.
std::string RemoverAcentos(std::string_view Texto);

// Each line break (CR LF, a lone CR or a lone LF) becomes `with`.
std::string ReplaceLineBreaks(std::string_view text, std::string_view with);

// CR LF and lone CR become LF, then every LF becomes NovaQuebra (when it is not LF).
// A text that is blank once trimmed is returned unchanged.
std::string TrocarQuebraDeLinha(std::string_view Texto, std::string_view NovaQuebra);

// True for a text with no characters at all; blanks count as characters.
bool TextoVazio(std::string_view Texto);

// The text without the invisible bidirectional controls (U+061C, U+200E, U+200F, U+202A to
// U+202E, U+2066 to U+2069), which would reorder what a printed line shows around them.
std::string RemoveBidiControls(std::string_view text);

// A text from outside as one line of a dialog, a label or a log, whatever its bytes. It is read as
// UTF-8, a byte that starts no character being one character by itself, which becomes U+FFFD
// (as a noncharacter does): nothing removed can join the bytes around it into a character.
// Every control (C0 with TAB, NUL and ESC, DEL, C1 with NEL) and every line break Unicode knows
// (CR LF as one, U+2028, U+2029) becomes a blank; every format character (the direction
// controls, the zero-width characters, U+FEFF, the soft hyphen...) is dropped; so nothing in it
// starts a line, drives a terminal or turns what follows it around. Texts that are stored keep
// ReplaceLineBreaks, which knows CR and LF only.
std::string OneLine(std::string_view text);

// True when OneLine(text) shows nothing but blanks: the ASCII space, Unicode's (U+00A0,
// U+2000-U+200A, U+3000...) and what it folds or drops. A reason so made is no reason.
bool BlankLine(std::string_view text);

// The most bytes of an answer a log line keeps.
inline constexpr std::size_t kLoggedAnswerBytes = 16384;
// An answer's bytes as a log line keeps them, on one line and readable back to the bytes: each
// character OneLine shows as it is stays, and so does the ASCII space; every other byte (a
// control, a line break, a format or direction character, a Unicode blank, a byte of no
// character, the backslash itself) is written "\xNN". Its first kLoggedAnswerBytes bytes, then
// "..." when it has more; a NUL is a byte like any other.
std::string EscapedAnswer(std::string_view bytes);

}  // namespace util
