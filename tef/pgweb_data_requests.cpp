// The data requests of a PayGo Web transaction (PWRET_MOREDATA): answers given in advance,
// menus and typed fields through the callbacks, card entry, the PIN pad's operations with their
// event loop, and the checkout and QR-code displays. Every text of a request is read within
// its field, and the menu within its 40 options, whatever the library left in them.
#include <algorithm>
#include <cstring>

#include "tef/pgweb_binding.h"
#include "tef/pgweb_codes.h"
#include "tef/pgweb_library.h"
#include "tef/pgweb_secrets.h"
#include "util/cp1252.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/wait.h"

namespace {

using Terminal = TZOViTEFPGWebAPITerminalMensagem;
using PinPad = TZOViTEFPGWebAPIOperacaoPinPad;

// Pause after a poll of the PIN pad's event loop that brought nothing, so that LoopPinPad does not
// spin while the customer acts.
constexpr util::wait::Millis kBusyPause{300};
// Highest entry-type code FieldOf lets through; a larger one is lowered to this value.
constexpr std::uint8_t kEntryTypesMax = 7;
// Highest validation code FieldOf lets through; a larger one is not lowered to it but turned into
// PWVAL_Nenhuma.
constexpr std::uint8_t kValidationMax = 6;
// Joined to the configured address when the settings hold no port.
constexpr const char* kDefaultPort = "17502";

// The search for the terminator stops at the array's size, so a field filled to its last byte is
// still read whole and never past its end. The result is UTF-8 and may be longer than N, because
// one accented CP1252 byte becomes two or more.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return util::Cp1252ToUtf8(std::string_view(field, strnlen(field, N)));
}

std::string Flag(bool value) { return value ? "True" : "False"; }

// The count comes from the library as a byte and could exceed the arrays of the record: 60 would
// be read as 40. Loops over the menu texts and values take their limit from here.
int MenuCount(const PW_GetData& record) { return std::min<int>(record.bNumOpcoesMenu, PGWEB_MENU_OPTIONS); }

// The record as log lines, field by field. Multi-byte fields of the packed record are read by
// value.
std::vector<std::string> RecordLines(const PW_GetData& record) {
  const PWINFO identifier = record.wIdentificador;
  const std::uint32_t minimum = record.ulValorMinimo;
  const std::uint32_t maximum = record.ulValorMaximo;
  const std::uint32_t cardEntry = record.ulTipoEntradaCartao;
  std::vector<std::pair<std::string, std::string>> fields = {{"wIdentificador", tef::PwInfoName(identifier)},
                                                             {"bTipoDeDado", tef::PwDatName(record.bTipoDeDado)},
                                                             {"szPrompt", FieldText(record.szPrompt)},
                                                             {"bNumOpcoesMenu", std::to_string(record.bNumOpcoesMenu)}};
  // Only the options in use are listed, which is why the fields are gathered in a vector in two
  // steps, with the fixed remainder appended after the menu.
  for (int i = 0; i < MenuCount(record); ++i) {
    fields.emplace_back("vszTextoMenu_" + std::to_string(i), FieldText(record.vszTextoMenu[i]));
    fields.emplace_back("vszValorMenu_" + std::to_string(i), FieldText(record.vszValorMenu[i]));
  }
  const std::pair<std::string, std::string> rest[] = {
      {"szMascaraDeCaptura", FieldText(record.szMascaraDeCaptura)},
      {"bTiposEntradaPermitidos", std::to_string(record.bTiposEntradaPermitidos)},
      {"bTamanhoMinimo", std::to_string(record.bTamanhoMinimo)},
      {"bTamanhoMaximo", std::to_string(record.bTamanhoMaximo)},
      {"ulValorMinimo", std::to_string(minimum)},
      {"ulValorMaximo", std::to_string(maximum)},
      {"bOcultarDadosDigitados", std::to_string(record.bOcultarDadosDigitados)},
      {"bValidacaoDado", std::to_string(record.bValidacaoDado)},
      {"bAceitaNulo", std::to_string(record.bAceitaNulo)},
      {"szValorInicial", FieldText(record.szValorInicial)},
      {"bTeclasDeAtalho", std::to_string(record.bTeclasDeAtalho)},
      {"szMsgValidacao", FieldText(record.szMsgValidacao)},
      {"szMsgConfirmacao", FieldText(record.szMsgConfirmacao)},
      {"szMsgDadoMaior", FieldText(record.szMsgDadoMaior)},
      {"szMsgDadoMenor", FieldText(record.szMsgDadoMenor)},
      {"bCapturarDataVencCartao", std::to_string(record.bCapturarDataVencCartao)},
      {"ulTipoEntradaCartao", std::to_string(cardEntry)},
      {"bItemInicial", std::to_string(record.bItemInicial)},
      {"bNumeroCapturas", std::to_string(record.bNumeroCapturas)},
      {"szMsgPrevia", FieldText(record.szMsgPrevia)},
      {"bTipoEntradaCodigoBarras", std::to_string(record.bTipoEntradaCodigoBarras)},
      {"bOmiteMsgAlerta", std::to_string(record.bOmiteMsgAlerta)},
      {"bIniciaPelaEsquerda", std::to_string(record.bIniciaPelaEsquerda)},
      {"bNotificarCancelamento", std::to_string(record.bNotificarCancelamento)},
      {"bAlinhaPelaDireita", std::to_string(record.bAlinhaPelaDireita)}};
  fields.insert(fields.end(), std::begin(rest), std::end(rest));
  std::vector<std::string> lines;
  lines.reserve(fields.size());
  for (const auto& [name, value] : fields) lines.push_back("  " + name + ": " + value);
  return lines;
}

// The field a typed request describes, with the limits the binding puts on the library's codes
// and the defaults of the two passwords.
TZOViTEFPGWebAPIDefinicaoCampo FieldOf(const PW_GetData& record) {
  TZOViTEFPGWebAPIDefinicaoCampo field;
  field.Titulo = util::Trim(FieldText(record.szPrompt));
  field.MascaraDeCaptura = FieldText(record.szMascaraDeCaptura);
  // A code of 9 becomes 7; codes from 0 to 7 pass unchanged.
  field.TiposEntradaPermitidos = std::min(record.bTiposEntradaPermitidos, kEntryTypesMax);
  field.TamanhoMinimo = record.bTamanhoMinimo;
  field.TamanhoMaximo = record.bTamanhoMaximo;
  field.ValorMinimo = record.ulValorMinimo;
  field.ValorMaximo = record.ulValorMaximo;
  field.OcultarDadosDigitados = record.bOcultarDadosDigitados != 0;
  // An unknown rule is dropped, since lowering it to 6 would apply a check the library did not ask
  // for. The binding's own password codes are set further down, after this limit.
  field.ValidacaoDado = record.bValidacaoDado > kValidationMax ? PWVAL_Nenhuma : record.bValidacaoDado;
  field.AceitaNulo = record.bAceitaNulo != 0;
  field.ValorInicial = FieldText(record.szValorInicial);
  field.bTeclasDeAtalho = record.bTeclasDeAtalho != 0;
  field.MsgValidacao = util::Trim(FieldText(record.szMsgValidacao));
  field.MsgConfirmacao = util::Trim(FieldText(record.szMsgConfirmacao));
  field.MsgDadoMaior = util::Trim(FieldText(record.szMsgDadoMaior));
  field.MsgDadoMenor = util::Trim(FieldText(record.szMsgDadoMenor));
  field.TipoEntradaCodigoBarras = record.bTipoEntradaCodigoBarras;
  field.OmiteMsgAlerta = record.bOmiteMsgAlerta != 0;
  const PWINFO identifier = record.wIdentificador;
  // The two password requests override what the record says about validation, entry type and
  // hiding, so this must come after the plain copies above. Only the title is kept when the
  // library supplied one.
  if (identifier == PWINFO_AUTHMNGTUSER || identifier == PWINFO_AUTHTECHUSER) {
    const bool manager = identifier == PWINFO_AUTHMNGTUSER;
    field.ValidacaoDado = manager ? kValidacaoSenhaLojista : kValidacaoSenhaTecnica;
    field.TiposEntradaPermitidos = PWTYP_AlfaNumEsp;
    field.OcultarDadosDigitados = true;
    if (field.Titulo.empty()) field.Titulo = manager ? "INFORME A SENHA DO GERENTE" : "INFORME A SENHA TÉCNICA";
  }
  return field;
}

// The expiry date typed after a typed card number.
TZOViTEFPGWebAPIDefinicaoCampo ExpiryField() {
  TZOViTEFPGWebAPIDefinicaoCampo field;
  field.Titulo = "VENCIMENTO CARTAO";
  // Minimum and maximum are both four, the month and year digits without the slash: December 2027
  // is 1227.
  field.MascaraDeCaptura = "@@/@@";
  field.TiposEntradaPermitidos = PWTYP_Numerico;
  field.TamanhoMinimo = 4;
  field.TamanhoMaximo = 4;
  field.ValidacaoDado = PWVAL_MMAA;
  return field;
}

}  // namespace

// Handles the records in order and stops at the first one that does not end in PWRET_OK, returning
// that code; later records are then neither logged nor asked. A count of zero gives PWRET_OK. The
// count must not exceed the size of the vector, which is indexed without a check.
PWRET TZOViTEFPGWebAPI::ObterDados(const std::vector<PW_GetData>& records, int count) {
  GravarLog("TZOViTEFPGWebAPI.ObterDados( " + std::to_string(count) + " )");
  PWRET code = PWRET_OK;
  for (int index = 0; index < count && code == PWRET_OK; ++index) {
    const PW_GetData record = records[static_cast<std::size_t>(index)];
    GravarLog(" PW_GetData: ");
    for (const std::string& line : RecordLines(record)) GravarLog(line);
    // The position goes along with the record because the PIN pad functions of the library take
    // the index of the request, not its contents.
    code = ObterDado(record, index);
  }
  return code;
}

// Serves one request: first an answer given in advance, then the notice, then the handler for its
// type, repeated for the number of captures asked for.
PWRET TZOViTEFPGWebAPI::ObterDado(const PW_GetData& record, int index) {
  const PWDAT type = record.bTipoDeDado;
  const PWINFO identifier = record.wIdentificador;
  // Only menus, typed fields and user authentication can be answered without the operator. Card,
  // PIN pad, barcode and display requests go on to their handlers even if a parameter exists for
  // their item.
  const bool answerable = type == PWDAT_MENU || type == PWDAT_TYPED || type == PWDAT_USERAUTH;
  if (answerable && AnswerInAdvance(record)) return PWRET_OK;
  const std::string previous = FieldText(record.szMsgPrevia);
  // Comes after the attempt to answer in advance, so a request settled from the parameters shows
  // no notice. A text of blanks only counts as no notice.
  if (!util::Trim(previous).empty()) ExibirMensagem(previous, Terminal::tmOperador, 5000);
  PWRET code = PWRET_OK;
  // Zero captures still means one. With 2, the handler runs twice, unless the first run ends in
  // something other than PWRET_OK.
  const int captures = std::max<int>(record.bNumeroCapturas, 1);
  for (int capture = 1; capture <= captures && code == PWRET_OK; ++capture) {
    switch (type) {
      // A record without a data type asks for nothing and counts as answered.
      case 0: break;
      case PWDAT_MENU: code = ObterDadoMenu(record); break;
      case PWDAT_TYPED:
      case PWDAT_USERAUTH: code = ObterDadoDigitado(record, identifier); break;
      case PWDAT_CARDINF: code = ObterDadoCartao(record, index); break;
      case PWDAT_PPENTRY: code = OperacaoPinPad(PinPad::ppGetData, index); break;
      case PWDAT_PPENCPIN: code = OperacaoPinPad(PinPad::ppGetPIN, index); break;
      case PWDAT_CARDOFF: code = OperacaoPinPad(PinPad::ppGoOnChip, index); break;
      case PWDAT_CARDONL: code = OperacaoPinPad(PinPad::ppFinishChip, index); break;
      case PWDAT_PPCONF: code = OperacaoPinPad(PinPad::ppConfirmData, index); break;
      // The value goes under PWINFO_BARCODE whatever identifier the record carries, followed by
      // the entry mode copied from the record. A cancelled question adds neither of them.
      case PWDAT_BARCODE: {
        std::string barcode;
        code = PerguntarCampo(FieldOf(record), PWINFO_BARCODE, barcode);
        if (code != PWRET_OK) break;
        AddParameter(PWINFO_BARCODE, barcode, false);
        AddParameter(PWINFO_BARCODENTMODE, std::to_string(record.bTipoEntradaCodigoBarras), false);
        break;
      }
      case PWDAT_PPREMCRD:
        // OperacaoPinPad raises this flag, so the request to take the card out is shown only if
        // the PIN pad has been in use. The library's own removal operation below runs in both
        // cases.
        if (usouPinPad_) {
          ExibirMensagem("REMOVER O CARTAO", Terminal::tmTodas, -1);
          usouPinPad_ = false;
        }
        code = OperacaoPinPad(PinPad::ppRemoveCard, index);
        break;
      case PWDAT_PPGENCMD: code = OperacaoPinPad(PinPad::ppGenericCMD, index); break;
      case PWDAT_PPDATAPOSCNF: code = OperacaoPinPad(PinPad::ppDataConfirmation, index); break;
      case PWDAT_DSPCHECKOUT: code = ObterDadoCheckout(record, false); break;
      case PWDAT_TSTKEY: code = OperacaoPinPad(PinPad::ppTestKey, index); break;
      case PWDAT_DSPQRCODE: code = ObterDadoCheckout(record, true); break;
      default: DoException("Não sei tratar Tipo de Dado: " + std::to_string(type));
    }
  }
  return code;
}

// A value for the request given beforehand: an entry of ParametrosAdicionais for its item,
// else the binding's own settings. False when there is none.
bool TZOViTEFPGWebAPI::AnswerInAdvance(const PW_GetData& record) {
  const PWINFO identifier = record.wIdentificador;
  const std::string name = tef::PwInfoName(identifier);
  std::string value;
  bool given = false;
  // The first entry for the item wins; later entries with the same code are not looked at.
  for (int i = 0; i < parametrosAdicionais_.Count() && !given; ++i) {
    // Entries are matched by the item's code in decimal, not by its name.
    if (parametrosAdicionais_.Names(i) != std::to_string(identifier)) continue;
    const std::string& entry = parametrosAdicionais_.Strings(i);
    value = parametrosAdicionais_.ValueFromIndex(i);
    // An entry for the item that has no equals sign or no value is an error. It does not fall
    // through to the settings or to the operator.
    if (entry.find('=') == std::string::npos || value.empty())
      DoException("ParametrosAdicionais: Valor " + tef::PGWebShownValue(identifier, entry) + " é inválido para " +
                  name);
    given = true;
  }
  // The binding's settings are a second choice, consulted only when no entry names the item, so an
  // entry can override any of them.
  if (!given) {
    switch (identifier) {
      case PWINFO_POSID: value = pontoCaptura_; break;
      case PWINFO_DESTTCPIP:
        // An address "host" without a port gives "host:17502". Without an address the value stays
        // empty and the question goes to the operator, even if a port is set.
        if (!enderecoIP_.empty()) value = enderecoIP_ + ":" + (portaTCP_.empty() ? kDefaultPort : portaTCP_);
        break;
      case PWINFO_MERCHCNPJCPF: value = util::SomenteDigitos(cnpjEstabelecimento_); break;
      case PWINFO_MERCHNAMEPDC: value = nomeEstabelecimento_; break;
      // Port 0 counts as a PIN pad in use; only a negative number answers "0". This answer and the
      // port number below are never empty, so neither request reaches the operator.
      case PWINFO_USINGPINPAD: value = PortaPinPad >= 0 ? "1" : "0"; break;
      case PWINFO_PPCOMMPORT: value = std::to_string(PortaPinPad); break;
      default: break;
    }
    // An empty setting means there is no answer, and ObterDado goes on to ask. Values from an
    // entry were already checked for emptiness.
    if (value.empty()) return false;
  }
  GravarLog("  ParametrosAdicionais");
  const int options = MenuCount(record);
  // For a request with options, the value must equal one of the option values exactly; the texts
  // shown to the operator do not count. Requests without options skip this check.
  if (options > 0) {
    bool offered = false;
    for (int i = 0; i < options && !offered; ++i) offered = FieldText(record.vszValorMenu[i]) == value;
    if (!offered)
      DoException("ParametrosAdicionais: Valor " + tef::PGWebShownValue(identifier, value) + " é inválido para " +
                  name);
  }
  AddParameter(identifier, value, false);
  return true;
}

// Shows the options and hands the library the value that belongs to the chosen position, not the
// text the operator saw.
PWRET TZOViTEFPGWebAPI::ObterDadoMenu(const PW_GetData& record) {
  const int count = MenuCount(record);
  std::vector<std::string> options;
  for (int i = 0; i < count; ++i) {
    const std::string text = util::Trim(FieldText(record.vszTextoMenu[i]));
    // Shortcut numbers start at one while positions start at zero: the option at position 0 reads
    // "1 - " and its text. The handler must still return the position.
    options.push_back(record.bTeclasDeAtalho == 1 ? std::to_string(i + 1) + " - " + text : text);
  }
  const std::string title = util::Trim(FieldText(record.szPrompt));
  // Starts at the library's initial item, so a handler that leaves it unchanged selects that item.
  int chosen = record.bItemInicial;
  bool cancelled = false;
  GravarLog("  OnExibeMenu( " + title + " )");
  OnExibeMenu(title, options, chosen, cancelled);
  GravarLog("    Resposta: " + std::to_string(chosen) + ", Cancelado: " + Flag(cancelled));
  // A position outside the list is treated as a cancellation, which also protects the array access
  // below. With no options at all, every position is outside.
  if (cancelled || chosen < 0 || chosen >= count) return PWRET_CANCEL;
  AddParameter(record.wIdentificador, FieldText(record.vszValorMenu[chosen]), false);
  return PWRET_OK;
}

// Asks for the described field and adds the answer under the destination item; nothing is added
// unless the question ended in PWRET_OK.
PWRET TZOViTEFPGWebAPI::ObterDadoDigitado(const PW_GetData& record, PWINFO destination) {
  const TZOViTEFPGWebAPIDefinicaoCampo field = FieldOf(record);
  std::string answer;
  const PWRET code = PerguntarCampo(field, destination, answer);
  if (code != PWRET_OK) return code;
  // A merchant document may be typed with punctuation, but only its digits are sent:
  // 00.000.000/0001-00 becomes 00000000000100. Other answers go as PerguntarCampo left them.
  AddParameter(destination, destination == PWINFO_MERCHCNPJCPF ? util::SomenteDigitos(answer) : answer,
               field.OcultarDadosDigitados);
  return PWRET_OK;
}

// Chooses between reading and typing the card. Entry type 1 goes straight to typing; the others
// start on the PIN pad.
PWRET TZOViTEFPGWebAPI::ObterDadoCartao(const PW_GetData& record, int index) {
  const std::uint32_t entry = record.ulTipoEntradaCartao;
  if (entry == 1) return ObterDadoCartaoDigitado(record);
  const PWRET read = OperacaoPinPad(PinPad::ppGetCard, index);
  // PWRET_FALLBACK leads to typing for every remaining entry type, even 2. A cancelled reading
  // leads there only if the type is not 2 and the setting allows it; otherwise the result of the
  // reading is returned.
  const bool typeIt =
      read == PWRET_FALLBACK || (entry != 2 && read == PWRET_CANCEL && PerguntarCartaoDigitadoAposCancelarLeitura);
  return typeIt ? ObterDadoCartaoDigitado(record) : read;
}

// Asks for the card number and, when needed, for the expiry date, each added under its own item as
// soon as it is answered.
PWRET TZOViTEFPGWebAPI::ObterDadoCartaoDigitado(const PW_GetData& record) {
  TZOViTEFPGWebAPIDefinicaoCampo field = FieldOf(record);
  // A request meant for the PIN pad may describe a read-only field, in which nobody could type the
  // number.
  if (field.TiposEntradaPermitidos == PWTYP_ReadOnly) field.TiposEntradaPermitidos = PWTYP_Numerico;
  std::string number;
  PWRET code = PerguntarCampo(field, PWINFO_CARDFULLPAN, number);
  if (code != PWRET_OK) return code;
  AddParameter(PWINFO_CARDFULLPAN, number, true);
  // The test reads backwards from the field's name: a value other than zero ends the capture after
  // the number, and zero asks for the expiry date too.
  if (record.bCapturarDataVencCartao != 0) return PWRET_OK;
  std::string expiry;
  code = PerguntarCampo(ExpiryField(), PWINFO_CARDEXPDATE, expiry);
  if (code != PWRET_OK) return code;
  AddParameter(PWINFO_CARDEXPDATE, expiry, true);
  return PWRET_OK;
}

// Shows the QR code or the prompt, gives the application one chance to cancel and returns, without
// waiting here for the payment.
PWRET TZOViTEFPGWebAPI::ObterDadoCheckout(const PW_GetData& record, bool qrCode) {
  if (qrCode) {
    const std::string data = ObterInfo(PWINFO_AUTHPOSQRCODE);
    // The library can ask for this display repeatedly during one payment. Remembering the last
    // data avoids redrawing the same code each time.
    if (data != lastQRCode_) {
      lastQRCode_ = data;
      ExibirQRCode(data);
    }
  }
  const std::string prompt = FieldText(record.szPrompt);
  if (!util::Trim(prompt).empty()) ExibirMensagem(prompt, Terminal::tmCliente, -1);
  if (AguardarPinPad(PinPad::ppLerQRCode)) return AbortarTransacao();
  // The request has no datum to return, so an empty value is added as its answer.
  AddParameter(record.wIdentificador, "", false);
  return PWRET_OK;
}

// Repeats the question until the handler accepts the answer, the operator cancels or the
// validation finds nothing wrong. Only the first two cases skip the validation.
PWRET TZOViTEFPGWebAPI::PerguntarCampo(const TZOViTEFPGWebAPIDefinicaoCampo& field, PWINFO destination,
                                       std::string& answer) {
  // An item can be secret although its field is not hidden. This affects what AskField logs, not
  // what the handler receives.
  const bool secret = field.OcultarDadosDigitados || tef::PGWebSecretItem(destination);
  answer = field.ValorInicial;
  for (;;) {
    bool cancelled = false;
    // An answer the handler marks as valid is returned as it stands, neither trimmed nor checked.
    if (AskField(field, secret, answer, cancelled)) return PWRET_OK;
    if (cancelled) return PWRET_CANCEL;
    answer = util::Trim(answer);
    std::string message;
    if (field.ValidacaoDado == PWVAL_DuplaDigitacao) {
      const std::string first = answer;
      // The second question starts again from the initial value, so it does not show the first
      // answer. On this path the two answers are only compared: 1234 followed by 1243 gives the
      // message and starts over with both questions.
      answer = field.ValorInicial;
      if (AskField(field, secret, answer, cancelled)) return PWRET_OK;
      if (cancelled) return PWRET_CANCEL;
      answer = util::Trim(answer);
      if (answer != first) message = field.MsgValidacao.empty() ? kDadoInvalido : field.MsgValidacao;
    } else {
      message = ValidarRespostaCampo(answer, field);
    }
    if (message.empty()) return PWRET_OK;
    // Omitting the alert silences the message only; the question is still repeated.
    if (!field.OmiteMsgAlerta) ExibirMensagem(message, Terminal::tmOperador, 5000);
  }
}

// One question to the operator; true when the handler accepted the answer as it is.
bool TZOViTEFPGWebAPI::AskField(const TZOViTEFPGWebAPIDefinicaoCampo& field, bool secret, std::string& answer,
                                bool& cancelled) {
  bool validated = false;
  cancelled = false;
  GravarLog("  OnObtemCampo");
  OnObtemCampo(field, answer, validated, cancelled);
  // Secret answers reach the log as a fixed text, so neither their content nor their length
  // appears there.
  const std::string shown = secret ? std::string(tef::kHiddenText) : answer;
  GravarLog("    Resposta: " + shown + ", Valido: " + Flag(validated) + ", Cancelado: " + Flag(cancelled));
  // Cancelling outweighs acceptance: with both flags set the answer is not accepted, and
  // PerguntarCampo returns PWRET_CANCEL.
  return validated && !cancelled;
}

// Starts one operation on the PIN pad and then follows it in LoopPinPad, whose result is the
// result of the operation.
PWRET TZOViTEFPGWebAPI::OperacaoPinPad(TZOViTEFPGWebAPIOperacaoPinPad operacao, int index) {
  usouPinPad_ = true;
  const tef::PGWebEntryPoints& lib = Lib();
  // Logs and calls the library functions that take the position of the request, which they expect
  // as a 16-bit number.
  const auto onRecord = [&](const char* name, PWRET (*entry)(uint16_t)) -> PWRET {
    GravarLog(std::string(name) + "( " + std::to_string(index) + " )");
    return entry(static_cast<std::uint16_t>(index));
  };
  PWRET code = PWRET_OK;
  switch (operacao) {
    case PinPad::ppGetCard: code = onRecord("PW_iPPGetCard", lib.PW_iPPGetCard); break;
    case PinPad::ppGetPIN: code = onRecord("PW_iPPGetPIN", lib.PW_iPPGetPIN); break;
    case PinPad::ppGetData: code = onRecord("PW_iPPGetData", lib.PW_iPPGetData); break;
    case PinPad::ppGoOnChip: code = onRecord("PW_iPPGoOnChip", lib.PW_iPPGoOnChip); break;
    case PinPad::ppFinishChip: code = onRecord("PW_iPPFinishChip", lib.PW_iPPFinishChip); break;
    case PinPad::ppConfirmData: code = onRecord("PW_iPPConfirmData", lib.PW_iPPConfirmData); break;
    case PinPad::ppGenericCMD: code = onRecord("PW_iPPGenericCMD", lib.PW_iPPGenericCMD); break;
    case PinPad::ppDataConfirmation:
      // This function and the key test below may be absent from the loaded library. The request
      // then counts as done, and the null pointer is never called.
      if (lib.PW_iPPDataConfirmation == nullptr) return PWRET_OK;
      code = onRecord("PW_iPPDataConfirmation", lib.PW_iPPDataConfirmation);
      break;
    case PinPad::ppTestKey:
      if (lib.PW_iPPTestKey == nullptr) return PWRET_OK;
      code = onRecord("PW_iPPTestKey", lib.PW_iPPTestKey);
      break;
    // Removal concerns the card and not a particular request, so it takes no index.
    case PinPad::ppRemoveCard:
      GravarLog("PW_iPPRemoveCard");
      code = lib.PW_iPPRemoveCard();
      break;
    default: DoException("Parâmetros obrigatórios não informados");
  }
  LogResult(code);
  // Here an invalid parameter can only concern the index, which is why it gets a more precise text
  // than KnownFailure would give.
  if (code == PWRET_INVPARAM)
    DoException("O valor de uiIndex informado não corresponde a uma captura de dados deste tipo.", code);
  if (code != PWRET_OK) DoException(KnownFailure(code), code);
  // PWRET_OK so far means only that the operation has started; the outcome comes from the event
  // loop.
  return LoopPinPad(operacao);
}

// Polls the library until the operation ends, passing its messages on and letting the application
// cancel between polls.
PWRET TZOViTEFPGWebAPI::LoopPinPad(TZOViTEFPGWebAPIOperacaoPinPad operacao) {
  for (;;) {
    // Cleared for each poll, so a text from an earlier turn cannot be shown again.
    char display[PGWEB_DISPLAY_BUFFER_SIZE] = {};
    GravarLog("PW_iPPEventLoop");
    const PWRET code = Lib().PW_iPPEventLoop(display, sizeof display);
    LogResult(code);
    switch (code) {
      // These four results end the operation normally and go back to the caller; ObterDadoCartao
      // relies on receiving PWRET_CANCEL and PWRET_FALLBACK.
      case PWRET_OK:
      case PWRET_CANCEL:
      case PWRET_TIMEOUT:
      case PWRET_FALLBACK: return code;
      case PWRET_DISPLAY: ExibirMensagem(FieldText(display), Terminal::tmTodas, -1); break;
      case PWRET_NOTHING: util::wait::Sleep(kBusyPause); break;
      case PWRET_INVCALL: DoException("Não há captura de dados no PIN-pad em curso.", code);
      default: DoException(KnownFailure(code), code);
    }
    // Reached after a message as well as after a pause, so the application is consulted on every
    // turn that does not end the operation.
    if (AguardarPinPad(operacao)) return AbortarTransacao();
  }
}

// Returns true when the application wants to stop. A handler that does not touch the flag lets the
// operation continue.
bool TZOViTEFPGWebAPI::AguardarPinPad(TZOViTEFPGWebAPIOperacaoPinPad operacao) {
  bool cancel = false;
  GravarLog("  OnAguardaPinPad( " + std::string(tef::EnumName(operacao)) + " )");
  OnAguardaPinPad(operacao, cancel);
  GravarLog("    Cancelado: " + Flag(cancel));
  return cancel;
}

// The message is logged before the check for a handler, so the log holds it even when nobody
// displays it.
void TZOViTEFPGWebAPI::ExibirMensagem(const std::string& text, TZOViTEFPGWebAPITerminalMensagem terminal,
                                      int milliseconds) {
  GravarLog("  OnExibeMensagem( " + text + ", " + std::string(tef::EnumName(terminal)) + ", " +
            std::to_string(milliseconds) + " )");
  if (!OnExibeMensagem) return;
  // Drops one leading carriage return, as in "\rTEXT", which becomes "TEXT"; later ones stay as
  // line breaks within the message.
  OnExibeMensagem(text.starts_with('\r') ? text.substr(1) : text, terminal, milliseconds);
}

void TZOViTEFPGWebAPI::ExibirQRCode(const std::string& data) {
  GravarLog("  OnExibeQRCode( " + data + " )");
  if (OnExibeQRCode) OnExibeQRCode(data);
}
