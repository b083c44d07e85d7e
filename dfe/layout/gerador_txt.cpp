// TXT records of the field writer: pipe-separated records driven by LayoutArquivoTXT.
// A template line carries the marker "<" + group ID + ">" of the group that opens it,
// field slots "|" + NAME + "¨" and possibly "^ID^" for the document's Id.
#include <algorithm>
#include <set>

#include "dfe/layout/gerador.h"
#include "dfe/layout/text_lines.h"
#include "util/strings.h"

namespace pcn {
namespace {

// Two bytes in UTF-8, so code that steps over the mark adds size() and not 1.
constexpr std::string_view kFimSlot = "\xC2\xA8";  // "¨"

void TrocarPrimeira(std::string& linha, std::string_view de, std::string_view para) {
  const std::size_t pos = linha.find(de);
  if (pos == std::string::npos) return;
  std::string nova(linha, 0, pos);
  nova.append(para).append(linha, pos + de.size());
  linha.swap(nova);
}

}  // namespace

void TGerador::gtNivel(std::string_view ID) {
  // Group IDs are mostly upper case already ("H01"): those are kept as they are.
  const bool alreadyUpper = std::none_of(ID.begin(), ID.end(), [](char c) { return (c >= 'a' && c <= 'z') || c < 0; });
  if (alreadyUpper)
    IDNivel.assign(ID);
  else
    IDNivel = util::UpperCase(ID);
  // IDNivel is set before this return, so the group's ID is current even without templates.
  if (LayoutArquivoTXT.empty() || ID.empty()) return;
  const std::string marcador = "<" + IDNivel + ">";
  // Each opening of a group appends a fresh copy of its template with the slots unfilled. "H01"
  // looks for "<H01>" in the upper-cased line, but the line goes out as written.
  for (const std::string& linha : LayoutArquivoTXT)
    if (util::UpperCase(linha).find(marcador) != std::string::npos) ArquivoFormatoTXT.append(linha).append("\r");
}

void TGerador::gtCampo(std::string_view Tag, std::string_view ConteudoProcessado) {
  if (LayoutArquivoTXT.empty()) return;
  const std::string marcador = "<" + IDNivel + ">";
  const std::string slot = std::string("|").append(util::UpperCase(Tag)).append(kFimSlot);
  const std::string slotAparado = std::string("|").append(util::UpperCase(util::Trim(Tag))).append(kFimSlot);
  const std::string conteudo = std::string("|").append(ConteudoProcessado);
  std::vector<std::string> linhas = DividirLinhas(ArquivoFormatoTXT);
  // Filling a slot also removes its mark: with "1" for NITEM, "<H01>H|NITEM¨|" becomes
  // "<H01>H|1|". A later call for the same field passes over that record and fills the copy
  // gtNivel has added since.
  for (std::string& linha : linhas)
    if (linha.find(marcador) != std::string::npos && util::UpperCase(linha).find(slot) != std::string::npos)
      TrocarPrimeira(linha, slotAparado, conteudo);
  ArquivoFormatoTXT = JuntarLinhas(linhas);
}

void TGerador::gtAjustarRegistros(std::string_view ID) {
  std::set<std::string> slots;
  for (const std::string& modelo : LayoutArquivoTXT) {
    for (std::size_t barra = modelo.find('|'); barra != std::string::npos; barra = modelo.find('|', barra + 1)) {
      const std::size_t fim = modelo.find(kFimSlot, barra);
      if (fim != std::string::npos) slots.insert(modelo.substr(barra, fim + kFimSlot.size() - barra));
    }
  }
  std::vector<std::string> mantidas;
  for (std::string linha : DividirLinhas(ArquivoFormatoTXT)) {
    // A record still equal to its template had no slot filled and is dropped. The test has to come
    // before the replacements below, which would make the two differ. A template without slots is
    // kept.
    const bool intocada = linha.find(kFimSlot) != std::string::npos &&
                          std::find(LayoutArquivoTXT.begin(), LayoutArquivoTXT.end(), linha) != LayoutArquivoTXT.end();
    if (intocada) continue;
    const std::size_t id = linha.find("^ID^");
    if (id != std::string::npos && id > 0) linha.replace(id, 4, ID);
    // Slots left unfilled become empty fields, "|CEAN¨|" giving "||", so the fields after them
    // keep their positions.
    for (const std::string& slot : slots) TrocarPrimeira(linha, slot, "|");
    const std::size_t fechamento = linha.find('>');
    if (fechamento != std::string::npos) {
      // Cuts the group marker, by which gtCampo finds its records, so no field can be filled after
      // this clean-up.
      linha = util::Trim(linha.substr(fechamento + 1));
      const std::string registro = linha.substr(0, linha.find('|'));
      // The last letter of a longer record name goes to lower case, "H02A" becoming "H02a"; a name
      // ending in a digit stays.
      if (registro.size() > 2 && util::UpperCase(registro) != "NOTA FISCAL" &&
          (registro.back() < '0' || registro.back() > '9')) {
        const std::size_t pos = util::UpperCase(linha).find(util::UpperCase(registro));
        if (pos != std::string::npos)
          linha[pos + registro.size() - 1] = util::LowerCase(registro.substr(registro.size() - 1))[0];
      }
    }
    mantidas.push_back(std::move(linha));
  }
  ArquivoFormatoTXT = JuntarLinhas(mantidas);
}

}  // namespace pcn
