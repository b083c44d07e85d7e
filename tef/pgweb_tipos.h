#pragma once
// The types through which the PayGo Web binding talks to its owner: where a message goes,
// what the PIN pad is doing, the description of a value to type, the callbacks, and the error
// the binding raises.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tef/pgweb_api.h"
#include "tef/tef_errors.h"

// Where the library wants its QR codes shown.
enum class TZOViTEFPGWebAPIExibicaoQRCode { qreNaoSuportado, qreAuto, qreExibirNoPinPad, qreExibirNoCheckOut };

// Both screens, the operator's or the customer's.
enum class TZOViTEFPGWebAPITerminalMensagem { tmTodas, tmOperador, tmCliente };

// What the PIN pad is busy with while the binding waits on it.
enum class TZOViTEFPGWebAPIOperacaoPinPad {
  ppGetCard,
  ppGetPIN,
  ppGetData,
  ppGoOnChip,
  ppFinishChip,
  ppConfirmData,
  ppGenericCMD,
  ppDataConfirmation,
  ppDisplay,
  ppGetUserData,
  ppWaitEvent,
  ppRemoveCard,
  ppGetPINBlock,
  ppTestKey,
  ppLerQRCode
};

// A value the library asks the operator to type, as its data request describes it.
struct TZOViTEFPGWebAPIDefinicaoCampo {
  std::string Titulo;
  std::string MascaraDeCaptura;
  std::uint8_t TiposEntradaPermitidos = 0;  // PWTYP
  int TamanhoMinimo = 0;
  int TamanhoMaximo = 0;
  std::uint32_t ValorMinimo = 0;
  std::uint32_t ValorMaximo = 0;
  bool OcultarDadosDigitados = false;
  std::uint8_t ValidacaoDado = 0;  // PWVAL, or 100 (merchant password) and 101 (technician password)
  bool AceitaNulo = false;
  std::string ValorInicial;
  bool bTeclasDeAtalho = false;
  std::string MsgValidacao;
  std::string MsgConfirmacao;
  std::string MsgDadoMaior;
  std::string MsgDadoMenor;
  std::uint8_t TipoEntradaCodigoBarras = 0;
  bool OmiteMsgAlerta = false;
};

// Validations the binding adds to the library's own for the two passwords it may ask.
inline constexpr std::uint8_t kValidacaoSenhaLojista = 100;
inline constexpr std::uint8_t kValidacaoSenhaTecnica = 101;

// Chooses an option: ItemSelecionado arrives preselected and leaves with the chosen 0-based index.
using TZOViTEFPGWebAPIExibeMenu = std::function<void(const std::string& Titulo, const std::vector<std::string>& Opcoes,
                                                     int& ItemSelecionado, bool& Cancelado)>;
// Asks for a typed value: Resposta arrives with the initial value; Validado accepts the answer
// without the binding's checks.
using TZOViTEFPGWebAPIObtemCampo = std::function<void(const TZOViTEFPGWebAPIDefinicaoCampo& DefinicaoCampo,
                                                      std::string& Resposta, bool& Validado, bool& Cancelado)>;
// Shows a message for the given milliseconds (-1: until the next one); an empty one clears.
using TZOViTEFPGWebAPIExibeMensagem = std::function<void(
    const std::string& Mensagem, TZOViTEFPGWebAPITerminalMensagem Terminal, int MilissegundosExibicao)>;
// Called while the PIN pad works; setting Cancelar aborts it.
using TZOViTEFPGWebAPIAguardaPinPad =
    std::function<void(TZOViTEFPGWebAPIOperacaoPinPad OperacaoPinPad, bool& Cancelar)>;
// Shows a QR code; an empty text removes it.
using TZOViTEFPGWebAPIExibeQRCode = std::function<void(const std::string& Dados)>;
// Decides on a transaction the host holds as pending: Status arrives as the PWCNF code the
// binding would send, and 0 sends nothing.
using TZOViTEFPGWebAPIAvaliarTransacaoPendente =
    std::function<void(std::uint32_t& Status, const std::string& pszReqNum, const std::string& pszLocRef,
                       const std::string& pszExtRef, const std::string& pszVirtMerch, const std::string& pszAuthSyst)>;
// Receives each log line; setting Tratado means it was written.
using TZOViTEFPGWebAPIGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

// A failure of the PayGo Web library or of the binding's dialogue with it. Retorno is the
// library's return code when the failure is one (PWRET_OK otherwise).
class EZOViTEFPayGoWeb : public EZOViTEFErro {
 public:
  explicit EZOViTEFPayGoWeb(const std::string& message, PWRET retorno = PWRET_OK)
      : EZOViTEFErro(message), retorno_(retorno) {}
  PWRET Retorno() const { return retorno_; }

 private:
  PWRET retorno_;
};

namespace tef {

std::string_view EnumName(TZOViTEFPGWebAPITerminalMensagem value);
std::string_view EnumName(TZOViTEFPGWebAPIOperacaoPinPad value);

}  // namespace tef
