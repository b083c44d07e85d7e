#pragma once
// Enumerations shared by the TEF component, its drivers and the checkout, with the names the
// component writes in its log lines.
#include <set>
#include <string>
#include <string_view>

// What to do with a stored transaction that was never confirmed or undone.
enum class TZOViTEFTratamentoTransacaoPendente { tefpenConfirmar, tefpenEstornar, tefpenPerguntar };

// What initialisation does with the responses stored in the working folder.
enum class TZOViTEFTratamentoTransacaoInicializacao {
  tefopiNenhum,
  tefopiProcessarPendentes,
  tefopiCancelarOuEstornar
};

// How a transaction is finalised: confirmed, or undone for the reason given.
enum class TZOViTEFStatusTransacao {
  tefstsSucessoAutomatico,
  tefstsSucessoManual,
  tefstsErroImpressao,
  tefstsErroDispesador,
  tefstsErroDiverso
};

// The kind of operation a driver is running.
enum class TZOViTEFAPIMetodo { tefmtdNenhuma, tefmtdPagamento, tefmtdCancelamento, tefmtdAdministrativa };

enum class TZOViTEFOperacao {
  tefopNenhuma,
  tefopPagamento,
  tefopAdministrativo,
  tefopTesteComunicacao,
  tefopVersao,
  tefopFechamento,
  tefopCancelamento,
  tefopReimpressao,
  tefopPrePago,
  tefopPreAutorizacao,
  tefopConsultaSaldo,
  tefopConsultaCheque,
  tefopPagamentoConta,
  tefopRelatResumido,
  tefopRelatSintetico,
  tefopRelatDetalhado
};

enum class TZOViTEFModalidadePagamento {
  tefmpNaoDefinido,
  tefmpCartao,
  tefmpDinheiro,
  tefmpCheque,
  tefmpCarteiraVirtual
};

enum class TZOViTEFModalidadeFinanciamento {
  tefmfNaoDefinido,
  tefmfAVista,
  tefmfParceladoEmissor,
  tefmfParceladoEstabelecimento,
  tefmfPredatado,
  tefmfCreditoEmissor
};

enum class TZOViTEFTipoCartao {
  teftcNaoDefinido,
  teftcCredito,
  teftcDebito,
  teftcVoucher,
  teftcFrota,
  teftcPrivateLabel,
  teftcOutros
};

// A set of card types, kept in enumeration order.
using TZOViTEFTiposCartao = std::set<TZOViTEFTipoCartao>;

namespace tef {

std::string_view EnumName(TZOViTEFStatusTransacao value);
std::string_view EnumName(TZOViTEFOperacao value);
std::string_view EnumName(TZOViTEFModalidadePagamento value);
std::string_view EnumName(TZOViTEFModalidadeFinanciamento value);
std::string_view EnumName(TZOViTEFTipoCartao value);
// "[ teftcCredito, teftcDebito ]" in enumeration order, "[]" for an empty set.
std::string CardTypesText(const TZOViTEFTiposCartao& types);

}  // namespace tef
