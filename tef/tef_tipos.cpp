/*
 * Gives the log text for five TEF enumerations and for a set of card types. Each EnumName overload
 * pairs its enumeration with one constant table through NameIn, and CardTypesText joins the names
 * that EnumName returns for the members of the set.
 */
#include "tef/tef_tipos.h"

#include <array>

#include "tef/enum_names.h"

namespace tef {

namespace {

using namespace std::string_view_literals;

constexpr std::array kStatus = {"tefstsSucessoAutomatico"sv, "tefstsSucessoManual"sv, "tefstsErroImpressao"sv,
                                "tefstsErroDispesador"sv, "tefstsErroDiverso"sv};
// The array takes its length from this list, so a new operation needs its name here at the same
// position: tefopNenhuma is entry 0 and tefopRelatDetalhado entry 15.
constexpr std::array kOperacoes = {
    "tefopNenhuma"sv,        "tefopPagamento"sv,      "tefopAdministrativo"sv, "tefopTesteComunicacao"sv,
    "tefopVersao"sv,         "tefopFechamento"sv,     "tefopCancelamento"sv,   "tefopReimpressao"sv,
    "tefopPrePago"sv,        "tefopPreAutorizacao"sv, "tefopConsultaSaldo"sv,  "tefopConsultaCheque"sv,
    "tefopPagamentoConta"sv, "tefopRelatResumido"sv,  "tefopRelatSintetico"sv, "tefopRelatDetalhado"sv};
constexpr std::array kModalidades = {"tefmpNaoDefinido"sv, "tefmpCartao"sv, "tefmpDinheiro"sv, "tefmpCheque"sv,
                                     "tefmpCarteiraVirtual"sv};
constexpr std::array kFinanciamentos = {"tefmfNaoDefinido"sv,      "tefmfAVista"sv,
                                        "tefmfParceladoEmissor"sv, "tefmfParceladoEstabelecimento"sv,
                                        "tefmfPredatado"sv,        "tefmfCreditoEmissor"sv};
constexpr std::array kCartoes = {"teftcNaoDefinido"sv, "teftcCredito"sv,      "teftcDebito"sv, "teftcVoucher"sv,
                                 "teftcFrota"sv,       "teftcPrivateLabel"sv, "teftcOutros"sv};

}  // namespace

std::string_view EnumName(TZOViTEFStatusTransacao value) { return NameIn(kStatus, value); }
std::string_view EnumName(TZOViTEFOperacao value) { return NameIn(kOperacoes, value); }
std::string_view EnumName(TZOViTEFModalidadePagamento value) { return NameIn(kModalidades, value); }
std::string_view EnumName(TZOViTEFModalidadeFinanciamento value) { return NameIn(kFinanciamentos, value); }
std::string_view EnumName(TZOViTEFTipoCartao value) { return NameIn(kCartoes, value); }

std::string CardTypesText(const TZOViTEFTiposCartao& types) {
  // Handled apart because the opening and closing texts alone would give two blanks between the
  // brackets.
  if (types.empty()) return "[]";
  std::string text = "[ ";
  for (const TZOViTEFTipoCartao type : types) {
    // The text starts as the two characters "[ ", so a greater length means a name is already
    // there and a comma is due. For credit and debit it grows to "[ teftcCredito", then "[
    // teftcCredito, teftcDebito".
    if (text.size() > 2) text += ", ";
    text += EnumName(type);
  }
  return text + " ]";
}

}  // namespace tef
