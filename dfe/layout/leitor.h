#pragma once
// String-scanning reader of layout XML. It builds no tree and checks nothing: it keeps the
// whole text, cuts nested elements out of it by scanning its tags (element names matched
// exactly by the tag rule of util/xml_tag.h, an element ending at its own end tag, nothing
// inside a comment, processing instruction or CDATA section taken for a tag) and reads one
// field or attribute at a time from the current group, its text decoded once as XML reads
// it. Whatever it cannot find reads as an empty value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/layout/field_types.h"
#include "dfe/layout/field_value.h"
#include "util/datetime.h"
#include "util/xml_tag.h"

namespace pcn {

// Process-wide read hook called by rCampo before its own conversion with the field type,
// the tag name (trimmed, upper case), the raw content (trimmed), the result to fill and a
// handled flag passed in as false. Nothing in this system sets it.
using TLeitorTratarCampo = std::function<void(TpcnTipoCampo Tipo, const std::string& TAG, const std::string& Conteudo,
                                              ValorCampo& Resultado, bool& Tratado)>;
extern TLeitorTratarCampo LeitorTratarCampo;

class TLeitor {
 public:
  static constexpr int kNiveis = 11;

  const std::string& Arquivo() const { return arquivo_; }
  void SetArquivo(std::string Arquivo);
  const std::string& Grupo() const { return grupo_; }
  void SetGrupo(std::string Grupo);
  // Level entry n (0 is always Arquivo).
  const std::string& Nivel(int n) const;

  // Decimal fields read as digit strings with implied decimal places when true.
  bool FloatIsIntString = false;

  // Reading where the schema puts each element, for texts whose fields decide something (the
  // tax service's answers): rExtrai cuts only top-level elements of Arquivo (level 1) and
  // children of the level above (deeper levels); rCampo reads only a child of the group's
  // element (or the group itself, when it is the field named) and refuses, with
  // util::ConvertError, a field that holds an element; rAtributo
  // reads only the start tag of the group's element (or of its child Tag). What is read as one
  // (a field, or a group cut without an item number) must stand once at its place: a second
  // one raises util::ConvertError "Elemento <x> repetido em <grupo>", so no reader takes the
  // first of two; a list is read by item number. A text read this way must be well-formed
  // (libxml2 said so).
  bool DirectChildrenOnly = false;

  // Loads a file as lines joined with CR LF, each line (the last too) followed by CR LF.
  // Its bytes become UTF-8 by util::XmlTextInUtf8 (byte-order mark, declared encoding, else
  // UTF-8 when valid, else Windows-1252). A missing file raises the file error, an encoding
  // it cannot convert util::ConvertError.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  bool CarregarArquivo(std::istream& Stream);

  // The item-th element TagInicio (closed by TagFim, TagInicio when blank; an empty element
  // "<TagInicio/>" is an element too) cut out of level nivel - 1, stored in level nivel and
  // in Grupo; "" when not found or not closed, and then
  // level nivel and every deeper level are emptied too. Levels 1 to 10; any other level
  // raises std::out_of_range (level 11 only when the element is found). Item 0 (no item
  // given) is the first one read as the only one (DirectChildrenOnly), items 1, 2... a list's.
  std::string rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim = "", int item = 0);

  // The content of the first element TAG of Grupo (name matched exactly; before the stop
  // tag TAGparada when that is given and present) as its text (RestaurarTextoXML; tcEsp:
  // ConteudoSemMarcacao), converted by Tipo. Raises
  // pcn::Error "Tag <TAG> com conteúdo inválido. ..." for types it cannot read,
  // and util::ConvertError for a date or time that is no date or time.
  ValorCampo rCampo(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = "");
  std::string rCampoStr(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = "");
  std::int32_t rCampoInt(std::string_view TAG, std::string_view TAGparada = "");
  std::int64_t rCampoInt64(std::string_view TAG, std::string_view TAGparada = "");
  double rCampoDbl(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = "");
  util::DateTime rCampoDateTime(TpcnTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = "");

  // The CNPJ field of Grupo, or its CPF field when the CNPJ is blank.
  std::string rCampoCNPJCPF(std::string_view TAGparada = "");
  // The value of the attribute Atributo of the start tags of Grupo (util::FindAttribute),
  // searched from the start tag of the element Tag when that comes later in the group than
  // the first such attribute; decoded by DecodeAttributeValue; "" when absent or empty.
  std::string rAtributo(std::string_view Atributo, std::string_view Tag = "");
  // 1-based position of the last SubStr in S; 0 when none.
  static std::size_t PosLast(std::string_view SubStr, std::string_view S);

  void GroupStore();
  // Grupo becomes the top of the stack (popped when ARemoveLast); Arquivo when it is empty.
  void GroupRestore(bool ARemoveLast = true);

 private:
  std::optional<util::XmlElementSpan> Campo(std::string_view tag) const;
  std::string Conteudo(std::string_view tag, std::string_view tagParada) const;
  // rAtributo of DirectChildrenOnly: the attribute of the group's element when `tag` is blank
  // or its name, else of its child `tag`.
  std::string AtributoDoElemento(std::string_view nome, std::string_view tag) const;

  std::string arquivo_;
  std::string grupo_;
  std::array<std::string, kNiveis> niveis_;        // entry 0 unused: level 0 is Arquivo itself
  std::array<std::uint64_t, kNiveis> geracoes_{};  // bumped whenever a level's text changes

  // Where the last skipping of earlier occurrences stopped, so that a caller walking
  // item 1, 2, 3... of one level continues from there instead of skipping from the start.
  struct Salto {
    int fonte = -1;
    std::uint64_t geracao = 0;
    std::string inicio;
    std::string fim;
    int pulados = 0;
    std::size_t deslocamento = 0;
  };
  Salto salto_;
  std::vector<std::string> grupos_;
};

}  // namespace pcn
