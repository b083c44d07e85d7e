#pragma once
// Field-level XML writer under every message of the layout. A message writer opens and
// closes groups and writes fields one by one; each field is formatted by its field type,
// checked for presence and length and escaped. Problems never stop the writer: they
// become alert lines rendered through FormatoAlerta, and the message writer decides from
// ListaDeAlertas whether the message is valid. Appending is amortised constant time.
//
// The same calls can also fill pipe-separated TXT records driven by LayoutArquivoTXT
// (one record template per line); with an empty layout, as everywhere in this system,
// no TXT output is produced.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/layout/field_types.h"
#include "dfe/layout/field_value.h"

namespace pcn {

// The alert of a field whose value is of the right size but not one the layout accepts.
inline constexpr std::string_view kConteudoInvalido = "Conteúdo inválido";

struct TGeradorOpcoes {
  bool SomenteValidar = false;            // check and raise alerts, write nothing
  bool RetirarEspacos = true;             // collapse runs of blanks in parsed texts
  bool RetirarAcentos = true;             // fold accented letters in parsed texts
  bool IdentarXML = false;                // one element per line, indented
  int TamanhoIdentacao = 3;               // blanks per indentation level
  bool SuprimirDecimais = false;          // a whole decimal value written without decimals
  bool TagVaziaNoFormatoResumido = true;  // an empty mandatory element written as "<tag/>"
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  char DecimalChar = '.';
  std::string QuebraLinha;  // replaces line breaks inside parsed texts
  int NivelIdentacao = 0;   // current indentation level, moved by wGrupo
};

class TGerador {
 public:
  std::string ArquivoFormatoXML;
  std::string ArquivoFormatoTXT;
  std::vector<std::string> LayoutArquivoTXT;
  std::vector<std::string> ListaDeAlertas;
  // Path of the open groups, each as "<" + its tag text + ">", rendered into alerts.
  std::string TagNivel;
  std::string IDNivel;
  TGeradorOpcoes Opcoes;
  std::string Prefixo;  // namespace prefix put before every tag name
  // Group texts kept out of TagNivel and group texts that lower the indentation, as
  // "|name|name|" lists; a group matches when its text begins with a listed name.
  std::string IgnorarTagNivel;
  std::string IgnorarTagIdentacao;

  // Opens a group, or closes it when TAG begins with "/". TAG may carry attributes after
  // the name, written as given (a text value goes in through XmlAttribute, which escapes
  // it); a text ending in "/" writes a self-closing element.
  void wGrupo(std::string_view TAG, std::string_view ID = "", bool Identar = true);

  // Formats, checks and writes one field. ocorrencias: 1 mandatory, 0 optional, negative
  // suppresses the field. ParseTextoXML runs the text through PrepararTextoXML; without
  // it the text is only escaped (a whole CDATA section goes out as it is). Atributo is
  // written, as given, inside the start tag (a text value made by XmlAttribute).
  void wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, std::int16_t min, std::int16_t max,
              std::int16_t ocorrencias, const ValorCampo& valor, std::string_view Descricao = "",
              bool ParseTextoXML = true, std::string_view Atributo = "");

  // CPF (up to 11 digits) or CNPJ by the number of digits, with the check-digit alerts.
  void wCampoCNPJCPF(std::string_view ID1, std::string_view ID2, std::string_view CNPJCPF, bool obrigatorio,
                     bool PreencheZeros);
  // CNPJ or CPF of a party: checked for Brazil (cPais 1058), an empty element otherwise.
  void wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais, bool obrigatorio);
  void wCampoCPF(std::string_view ID, std::string_view CPF, int cPais, bool obrigatorio);

  // Renders Alerta through FormatoAlerta and stores it; a blank Alerta adds nothing.
  void wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao, std::string_view Alerta);
  // Appends the text as it is: no escaping, no indentation.
  void wTexto(std::string_view Texto);

  // TXT records: start the records of a group, fill a field slot, final clean-up.
  void gtNivel(std::string_view ID);
  void gtCampo(std::string_view Tag, std::string_view ConteudoProcessado);
  void gtAjustarRegistros(std::string_view ID);

  // Saves ArquivoFormatoTXT or ArquivoFormatoXML, followed by a line break.
  bool SalvarArquivo(const std::string& CaminhoArquivo,
                     TpcnFormatoGravacao FormatoGravacao = TpcnFormatoGravacao::fgXML);

 private:
  void Escrever(std::string_view elemento);
  // CNPJ or CPF of a party: digits checked for Brazil, an empty element for other countries.
  void wCampoDocumentoDaParte(std::string_view ID, std::string_view tag, std::string_view documento, int cPais,
                              bool obrigatorio, std::int16_t digitos, std::string_view Descricao,
                              bool (*valido)(std::string_view));
  void EscreverElemento(std::string_view tag, std::string_view atributo, std::string_view conteudo);
  struct Formatado;
  void Formatar(Formatado& f, TpcnTipoCampo Tipo, std::string_view ID, std::string_view tag, std::int16_t& min,
                std::int16_t& max, std::int16_t ocorrencias, const ValorCampo& valor, std::string_view Descricao);
};

}  // namespace pcn
