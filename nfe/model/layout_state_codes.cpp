#include "nfe/model/layout_state_codes.h"

#include <string_view>

namespace pcn {
namespace {

// Entry n of a code list faces entry n of the abbreviation list beside it: both lists
// have three characters per entry.
constexpr std::string_view kCodigosValidos =
    ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.90.91.";
constexpr std::string_view kSiglasDosCodigos =
    ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.DF.DF.";
constexpr std::string_view kSiglas =
    ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.";
constexpr std::string_view kCodigosDasSiglas =
    ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.";
constexpr std::string_view kSiglasAceitas =
    ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.EX.";

// Position of "." + Item + "." in Lista, or npos. A text holding the separator itself
// ("AC.AL") would span two entries, so it matches nothing.
std::size_t Entrada(std::string_view Lista, std::string_view Item) {
  if (Item.find('.') != std::string_view::npos) return std::string_view::npos;  // whole entries only
  std::string chave;
  chave.reserve(Item.size() + 2);
  chave.append(".").append(Item).append(".");
  return Lista.find(chave);
}

}  // namespace

bool CodigoUFValido(int Codigo) { return Entrada(kCodigosValidos, std::to_string(Codigo)) != std::string_view::npos; }

bool UFValida(std::string_view UF) { return Entrada(kSiglasAceitas, UF) != std::string_view::npos; }

std::string SiglaDoCodigoUF(int Codigo) {
  if (!CodigoUFValido(Codigo)) return "";
  const std::size_t pos = Entrada(kCodigosValidos, std::to_string(Codigo));
  return std::string(kSiglasDosCodigos.substr(pos + 1, 2));
}

int CodigoDaSiglaUF(std::string_view UF) {
  if (!UFValida(UF) || UF == "EX") return 0;
  const std::size_t pos = Entrada(kSiglas, UF);
  if (pos == std::string_view::npos) return 0;
  const std::string_view codigo = kCodigosDasSiglas.substr(pos + 1, 2);
  return (codigo[0] - '0') * 10 + (codigo[1] - '0');
}

}  // namespace pcn
