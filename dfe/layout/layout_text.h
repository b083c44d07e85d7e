#pragma once
// Text routines of the layout: the ISO date-time of the layout, zero-filled numbers,
// the preparation of a field text before it becomes XML content or an attribute value and
// the decoding of a content read from XML, tag lists and positioned search. Texts are UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

#include "util/datetime.h"

namespace pcn {

// YYYY-MM-DDThh:mm:ss; milliseconds are dropped (not rounded) and no zone is written.
std::string FormatarDataHoraISO(util::DateTime DataHora);
// The last Tamanho characters of Tamanho zeros followed by Valor: (123, 5) gives "00123",
// (123456, 4) gives "3456", Tamanho 0 gives "".
std::string InteiroComZeros(long long Valor, int Tamanho);
// True when the text is not empty and holds only the digits 0 to 9.
bool TextoNumerico(std::string_view Texto);

// A field text made ready for XML content: accents folded (RetirarAcentos), the five
// markup characters escaped, runs of blanks collapsed (RetirarEspacos), line breaks
// replaced by QuebraLinha (TrocarQuebras), then trimmed. The text stays UTF-8.
std::string PrepararTextoXML(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos, bool TrocarQuebras,
                             std::string_view QuebraLinha);
// True for a text that PrepararTextoXML gives back as it is, as most field texts are:
// printable ASCII without markup characters, not starting or ending with a blank and, when
// runs of blanks are collapsed (collapseBlanks, its RetirarEspacos), without two blanks in a row.
bool ReadyForXml(std::string_view text, bool collapseBlanks);

// The element <Tag>Conteudo</Tag>; the content is placed as given (already escaped).
std::string ElementoXML(std::string_view Tag, std::string_view Conteudo);
// The attribute name="value" of a start tag, the value escaped (util::EscapeXmlAttribute).
std::string XmlAttribute(std::string_view name, std::string_view value);

// A field content read from XML as its text, trimmed, decoded exactly once as XML reads
// it: comments and processing instructions give nothing; each CDATA section gives its text
// as written; every other run of text has its line ends made LF (CR LF and a lone CR) and
// then, in one pass from left to right, each of the five entities XML predefines ("&amp;",
// "&lt;", "&gt;", "&quot;", "&apos;") and each numeric reference ("&#xE9;", "&#233;",
// "&#39;", leading zeros allowed) becomes its character (UTF-8), once: the text a
// replacement produces is never decoded again, so "&amp;lt;" reads back as "&lt;".
// A hexadecimal reference runs to the next ";" (to the end without one); when its digits
// do not form a character they stand in its place. The markup of a nested element stays
// as written.
std::string RestaurarTextoXML(std::string_view Texto);
// The same content as written, entities left as they are: comments and processing
// instructions dropped, CDATA sections without their markers, line ends made LF; trimmed.
std::string ConteudoSemMarcacao(std::string_view Texto);
// An attribute value read from XML: line ends made LF, then every tab and line feed a
// blank (XML's normalisation of attribute values), then the entities and references
// decoded once as in RestaurarTextoXML; trimmed.
std::string DecodeAttributeValue(std::string_view value);

// True when Tag begins with one of the items of Lista ("|a|b|"); a last item without its
// closing "|" is never tested.
bool TagNaLista(std::string_view Tag, std::string_view Lista);

// 1-based position of the first SubStr in S at or after Inicio; 0 when none or SubStr is "".
std::size_t PosAPartirDe(std::string_view SubStr, std::string_view S, std::size_t Inicio);

}  // namespace pcn
