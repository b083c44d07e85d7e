#pragma once
// The types through which a TEF driver talks to the operator and the customer: the component's
// callbacks, the description of a value to type, and the data a PIN pad can read.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TZOViTEFAPITipo { tefApiNenhum, tefApiPayGoWeb, tefApiCliSiTEF };

enum class TZOViTEFAPIExibicaoQRCode { qrapiNaoSuportado, qrapiAuto, qrapiExibirPinPad, qrapiExibirAplicacao };

// Where a message goes: both screens, the operator's or the customer's.
enum class TZOViTEFAPITela { telaTodas, telaOperador, telaCliente };

// What the PIN pad or the host is busy with while the application waits.
enum class TZOViTEFAPIOperacaoAPI {
  opapiFluxoAPI,
  opapiAguardaUsuario,
  opapiPinPad,
  opapiPinPadLerCartao,
  opapiPinPadDigitacao,
  opapiRemoveCartao,
  opapiLeituraQRCode
};

enum class TZOViTEFAPITiposEntrada { tedApenasLeitura, tedTodos, tedNumerico, tedAlfabetico, tedAlfaNum };

enum class TZOViTEFAPIValidacaoDado {
  valdNenhuma,
  valdNaoVazio,
  valdDigMod10,
  valdCPF,
  valdCNPJ,
  valdCPFouCNPJ,
  valdMesAno,
  valdDiaMesAno,
  valdDuplaDigitacao,
  valdSenhaGerente,
  valdSenhaLojista,
  valdSenhaTecnica
};

enum class TZOViTEFAPITipoBarras { tbQualquer, tbDigitado, tbLeitor };

// A value the TEF asks the operator to type.
struct TZOViTEFAPIDefinicaoCampo {
  std::string TituloPergunta;
  std::string MascaraDeCaptura;
  TZOViTEFAPITiposEntrada TipoDeEntrada = TZOViTEFAPITiposEntrada::tedApenasLeitura;
  int TamanhoMinimo = 0;
  int TamanhoMaximo = 0;
  std::uint32_t ValorMinimo = 0;
  std::uint32_t ValorMaximo = 0;
  bool OcultarDadosDigitados = false;
  TZOViTEFAPIValidacaoDado ValidacaoDado = TZOViTEFAPIValidacaoDado::valdNenhuma;
  std::string ValorInicial;
  std::string MsgErroDeValidacao;
  std::string MsgErroDadoMaior;
  std::string MsgErroDadoMenor;
  std::string MsgConfirmacaoDuplaDigitacao;
  TZOViTEFAPITipoBarras TipoEntradaCodigoBarras = TZOViTEFAPITipoBarras::tbQualquer;
  int TipoCampo = 0;
};

// A datum the customer types on the PIN pad; the "Red" values ask to type it again.
enum class TZOViTEFAPIDadoPinPad {
  dpDDD,
  dpRedDDD,
  dpFone,
  dpRedFone,
  dpDDDeFone,
  dpRedDDDeFone,
  dpCPF,
  dpRedCPF,
  dpRG,
  dpRedRG,
  dp4UltDigitos,
  dpCodSeguranca,
  dpCNPJ,
  dpRedCNPJ
};

// Shows a message on the operator's or the customer's screen, or both, for the given time
// (-1: until the next message); an empty message clears the screens.
using TZOViTEFAPIQuandoExibirMensagem =
    std::function<void(const std::string& Mensagem, TZOViTEFAPITela Terminal, int MilissegundosExibicao)>;
// Chooses an option: ItemSelecionado arrives preselected and leaves with the chosen 0-based
// index; a negative index (or one beyond the list) cancels.
using TZOViTEFAPIQuandoPerguntarMenu =
    std::function<void(const std::string& Titulo, const std::vector<std::string>& Opcoes, int& ItemSelecionado)>;
// Asks for a typed value: Resposta arrives with the initial value; Validado accepts the answer
// without further checks, Cancelado cancels.
using TZOViTEFAPIQuandoPerguntarCampo = std::function<void(const TZOViTEFAPIDefinicaoCampo& DefinicaoCampo,
                                                           std::string& Resposta, bool& Validado, bool& Cancelado)>;
// Called repeatedly while the PIN pad or the host works; setting Cancelar aborts.
using TZOViTEFAPIQuandoEsperarFluxoAPI = std::function<void(TZOViTEFAPIOperacaoAPI OperacaoAPI, bool& Cancelar)>;
// Shows the QR code of a payment; an empty text removes it.
using TZOViTEFAPIQuandoExibirQRCode = std::function<void(const std::string& DadosQRCode)>;

namespace tef {

std::string_view EnumName(TZOViTEFAPITipo value);
std::string_view EnumName(TZOViTEFAPIDadoPinPad value);
std::string_view EnumName(TZOViTEFAPIOperacaoAPI value);

}  // namespace tef
