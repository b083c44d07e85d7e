/*
 * Answers whether a number or code may stand in a layout field, from fixed tables, check-digit
 * arithmetic or both. The CNPJ, CPF and IE checks reduce the validator's message to yes or no, an
 * empty message meaning valid. The other table and digit checks work on the decimal text of the
 * code: a table is one long string searched for the delimited entry, and check digits come from
 * one shared calculator. Nothing is kept between calls.
 */
#include "dfe/layout/field_checks.h"

#include <string>
#include <string_view>

#include "dfe/base/calc_digito.h"
#include "dfe/base/validador.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/layout_text.h"
#include "util/plain_text.h"

namespace pcn {
namespace {

// Municipality codes accepted as they are, although their check digit does not hold.
constexpr std::string_view kMunicipiosExcecoes =
    "|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|";

// Country codes of the layout's table; twelve of them fail the check-digit rule.
constexpr std::string_view kPaises =
    "|9946|0132|7560|0175|0230|0370|0400|0418|0434|0477|0531|0590|0639|0647|0655|0698|0728|0736|0779"
    "|0809|9950|0817|0833|0850|0876|0884|2291|0906|0973|0990|0981|1015|1058|1082|1112|0310|1155|1198"
    "|1279|1457|1414|1490|1511|1546|1376|1538|7889|1589|1600|1635|5118|7412|1651|1694|1732|1775|8885"
    "|1830|1872|1902|1937|1961|1988|1953|1996|2003|2321|7838|2356|2402|6874|2445|2399|2437|2470|2461"
    "|2453|2496|2518|7544|2534|2550|2593|8702|2674|2712|1619|2755|2810|2852|2895|2917|2933|2976|3018"
    "|3050|3093|3131|3174|1504|3379|3255|3298|3344|3310|3417|3450|3514|3557|3573|3611|3654|3727|3697"
    "|3751|3794|3832|3867|3913|3999|1508|3964|4030|4111|4200|4235|4260|4278|4316|4340|4383|4405|4421"
    "|4456|4472|4499|4502|4525|4553|4588|4618|4642|4677|3595|4723|4740|4766|4774|4855|4880|4885|4936"
    "|0930|4995|4901|5053|4944|4952|4979|4985|5010|5070|5088|5177|5215|5258|5282|5312|5355|5380|5428"
    "|5487|5568|9970|5665|5738|5754|5780|5800|5452|5762|5860|5894|5932|5991|6033|6114|6076|9903|6238"
    "|6254|6289|6408|6475|6602|6700|6750|6769|6858|6781|6777|6904|6912|6971|7102|7153|6955|6980|6998"
    "|0699|7005|7200|7056|7285|7358|7370|7315|7447|7480|7501|7595|7600|7641|7676|7706|7722|7765|7803"
    "|7919|7820|7951|8001|8109|8052|8150|8206|8230|8249|8273|8281|8311|8338|8451|8478|5517|8486|8508"
    "|8583|8630|8664|8737|8907|6653|8958|";

// Items of the service list (1.01 is 101). The doubled separators never match a code.
constexpr std::string_view kItensListaServico =
    "|101|102|103|104|105|106|107|108|201|302|303||304|305|401|402|403|404|405|406|407|408|409||410"
    "|411|412|413|414|415|416|417|418|419|420||421|422|423|501|502|503|504|505|506|507|508||509|601"
    "|602|603|604|605|701|702|703|704|705||706|707|708|709|710|711|712|713|716|717|718||719|720|721"
    "|722|801|802|901|902|903||1001|1002|1003|1004|1005|1006|1007|1008|1009|1010|1101||1102|1103"
    "|1104|1201|1202|1203|1204|1205|1206|1207|1208||1209|1210|1211|1212|1213|1214|1215|1216|1217"
    "|1302|1303||1304|1305|1401|1402|1403|1404|1405|1406|1407|1408|1409||1410|1411|1412|1413|1501"
    "|1502|1503|1504|1505|1506|1507||1508|1509|1510|1511|1512|1513|1514|1515|1516|1517|1518||1601"
    "|1701|1702|1703|1704|1705|1706|1708|1709|1710|1711||1712|1713|1714|1715|1716|1717|1718|1719"
    "|1720|1721|1722||1723|1724|1801|1901|2001|2002|2003|2101|2201|2301|2401||2501|2502|2503|2504"
    "|2601|2701|2801|2901|3001|3101|3201||3301|3401|3501|3601|3701|3801|3901|4001|";

// The separators on both sides of the key make the search match whole entries only: "|101|" is not
// found inside "|1010|". A table therefore needs a separator before its first entry and after its
// last, and an entry at the end of a source line gets its closing one from the start of the next
// line.
bool NaLista(std::string_view lista, std::string_view item) {
  std::string chave;
  chave.reserve(item.size() + 2);
  chave.append("|").append(item).append("|");
  return lista.find(chave) != std::string_view::npos;
}

// Holds only for '0' to '9'; the callers make sure that the text is numeric before they pass one
// of its characters.
int Digito(char c) { return c - '0'; }

// The check digit of the text's digits by the shared calculator (weights from the right).
int DigitoCalculado(std::string_view corpo, int pesoInicial, int pesoFinal, dfe::TZOViCalcDigFormula formula) {
  return dfe::CalcularDigito(corpo, pesoInicial, pesoFinal, formula).DigitoFinal;
}

}  // namespace

bool CNPJValido(std::string_view Texto) { return dfe::MensagemValidacaoCNPJ(Texto).empty(); }
bool CPFValido(std::string_view Texto) { return dfe::MensagemValidacaoCPF(Texto).empty(); }
bool CNPJouCPFValido(std::string_view Texto) { return dfe::MensagemValidacaoCNPJouCPF(Texto).empty(); }
bool IEValida(std::string_view IE, std::string_view UF) { return dfe::MensagemValidacaoIE(IE, UF).empty(); }

bool ISUFValida(std::string_view Texto) {
  const std::string digitos = util::SomenteDigitos(Texto);
  // Nine digits are needed for the cut and the comparison below. Punctuation is already gone, and
  // digits after the ninth are not looked at.
  if (digitos.size() < 9) return false;
  // Weights 9 down to 2 over the first eight digits; 11 - remainder, 10 and 11 giving 0.
  return DigitoCalculado(std::string_view(digitos).substr(0, 8), 2, 9, dfe::TZOViCalcDigFormula::frModulo10PIS) ==
         Digito(digitos[8]);
}

bool CodigoMunicipioValido(int Codigo) {
  if (Codigo == 9999999) return true;
  const std::string texto = std::to_string(Codigo);
  std::string inicio("|");
  inicio.append(texto, 0, 6);
  // Once the first six digits match an exception, the list alone decides: 2201919 passes, while
  // any other last digit after 220191 is refused without a check-digit calculation. This has to
  // come before the general rule, which would refuse the exceptions themselves.
  if (kMunicipiosExcecoes.find(inicio) != std::string_view::npos) return NaLista(kMunicipiosExcecoes, texto);
  // Length and digits are settled before the text is cut at fixed positions: two digits of state,
  // four that may not all be zero, one more, then the check digit.
  if (texto.size() != 7 || !TextoNumerico(texto)) return false;
  if (!CodigoUFValido(std::stoi(texto.substr(0, 2))) || texto.substr(2, 4) == "0000") return false;
  // Weights 1, 2, 1, 2, 1, 2 over the first six digits, two-digit products summed digit by
  // digit, modulo 10.
  return DigitoCalculado(std::string_view(texto).substr(0, 6), 2, 1, dfe::TZOViCalcDigFormula::frModulo10) ==
         Digito(texto[6]);
}

int CodigoPaisValido(int Codigo) {
  // The table holds four-digit texts, and an int loses their leading zeros: 132 becomes "0000132",
  // whose last four characters are "0132".
  const std::string numero = "0000" + std::to_string(Codigo);
  const std::string texto = numero.substr(numero.size() - 4);
  // The table is asked before the arithmetic because some of its codes fail the check-digit rule
  // and must still give 1.
  if (NaLista(kPaises, texto)) return 1;
  if (!TextoNumerico(texto)) return -1;
  // Weights 4, 3, 2 over the first three digits, modulo 11.
  const int esperado =
      DigitoCalculado(std::string_view(texto).substr(0, 3), 2, 9, dfe::TZOViCalcDigFormula::frModulo11);
  return Digito(texto[3]) == esperado ? 0 : -1;
}

// The code is searched for without leading zeros, as the table has it. The text of a number is
// never empty, so the key cannot shrink to the doubled separator that the table contains.
bool ItemListaServicoValido(int Codigo) { return NaLista(kItensListaServico, std::to_string(Codigo)); }

bool ModeloNFReferenciadaValido(int Modelo, double Versao) {
  return Versao >= 4.0 ? (Modelo == 1 || Modelo == 2) : Modelo == 1;
}

}  // namespace pcn
