/*
 * Turns the items of a PayGo Web response into the fields the component reads. One pass copies the
 * items; the receipts and installments are built after it, since the installments need the total,
 * local date and NSU which that pass sets. Success and the operator's message come last, because
 * an unusable amount or an installment list that does not add up overrides an approving return
 * code.
 */
#include "tef/pgweb_resp.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tef/paygo_acquirer_table.h"
#include "tef/pgweb_api.h"
#include "tef/pgweb_codes.h"
#include "tef/whole_number.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

constexpr int kDiasEntreParcelas = 30;
// More installments than any card plan has: the count of a damaged response builds no list.
constexpr int kMaisParcelas = 99;
// What the operator's message quotes of a damaged amount.
constexpr std::size_t kTrechoMaximo = 40;

// The cast keeps the subtraction signed: a text of two characters gives -1, where an unsigned size
// would wrap to a huge position.
std::string LastFour(const std::string& text) { return util::CopyFrom(text, static_cast<long long>(text.size()) - 3); }

bool Blank(std::string_view text) { return util::Trim(text).empty(); }

// Who finances a payment and its kind, by the financing type (item 59); any other type is a
// payment in full.
struct Financiamento {
  int tipoFinanciamento;
  TZOViTEFRespParceladoPor parceladoPor;
  TZOViTEFRespTipoOperacao tipo;
};
constexpr Financiamento kFinanciamentos[] = {
    {2, TZOViTEFRespParceladoPor::parcADM, TZOViTEFRespTipoOperacao::opParcelado},
    {4, TZOViTEFRespParceladoPor::parcLoja, TZOViTEFRespTipoOperacao::opParcelado},
    {8, TZOViTEFRespParceladoPor::parcNenhum, TZOViTEFRespTipoOperacao::opPreDatado},
    {16, TZOViTEFRespParceladoPor::parcNenhum, TZOViTEFRespTipoOperacao::opOutras},
};

Financiamento FinanciamentoDe(int tipoFinanciamento) {
  for (const Financiamento& financiamento : kFinanciamentos) {
    if (financiamento.tipoFinanciamento == tipoFinanciamento) return financiamento;
  }
  // An unlisted type keeps its own number in the result; only the payment kind falls back.
  return {tipoFinanciamento, TZOViTEFRespParceladoPor::parcNenhum, TZOViTEFRespTipoOperacao::opAvista};
}

// The lines of a receipt; a final line break does not open an empty line, and a blank
// receipt (an absent item reads as one blank) has none, so nothing blank is kept or printed.
std::vector<std::string> ReceiptLines(const std::string& text) {
  if (Blank(text)) return {};
  std::vector<std::string> lines = util::Split(util::TrocarQuebraDeLinha(text, "\n"), '\n');
  // Only one empty line is dropped, so blank lines inside the receipt or before its final break
  // stay.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

void TZOViTEFRespPayGoWeb::ConteudoToProperty() {
  // These fields are added to, or set only when certain items are present. Without the reset,
  // reading the content twice would double the service fee and keep the receipts of the earlier
  // reading.
  ImagemComprovante1aVia.clear();
  ImagemComprovante2aVia.clear();
  Debito = Credito = Voucher = Digitado = false;
  TaxaServico = util::Currency();
  DataHoraTransacaoCancelada = util::DateTime();

  // An amount a payment cannot have (negative, beyond range, no number) damages the
  // response: it is no approval, whatever its return code says.
  std::string valorInvalido;
  // A bad amount reads as zero so that the pass can finish; the first one's text is kept for the
  // message and later refuses the response.
  const auto valor = [&valorInvalido](const TZOViInformacao& informacao) {
    const std::optional<util::Currency> amount = informacao.AsAmount();
    if (!amount && valorInvalido.empty()) valorInvalido = util::Utf8Left(informacao.AsString(), kTrechoMaximo);
    return amount.value_or(util::Currency());
  };
  const TZOViTEFArquivo& content = Conteudo();
  for (int i = 0; i < content.Count(); ++i) {
    const TZOViTEFLinha line = content.Linha(i);
    const TZOViInformacao& value = line.Informacao();
    const std::string text = value.AsBinary();
    switch (line.Identificacao()) {
      case PWINFO_POSID: SerialPOS = text; break;
      case PWINFO_TOTAMNT: ValorTotal = valor(value); break;
      case PWINFO_CURRENCY: Moeda = tef::MoedaFromIso4217(value.AsInteger()); break;
      case PWINFO_FISCALREF: DocumentoVinculado = text; break;
      case PWINFO_CARDTYPE:
        // The type is compared as a whole number, not bit by bit: a value of 3 sets none of the
        // three flags.
        Credito = value.AsInteger() == 1;
        Debito = value.AsInteger() == 2;
        Voucher = value.AsInteger() == 4;
        break;
      case PWINFO_DATETIME: DataHoraTransacaoLocal = value.AsTimeStampSQL(); break;
      case PWINFO_REQNUM:
        NumeroLoteTransacao = value.AsInt64();
        NSU_TEF = text;
        break;
      case PWINFO_AUTHSYST: {
        Rede = text;
        const std::optional<TZOViTEFPayGoRede> rede =
            Blank(Rede) ? std::nullopt : tef::TabelaRedesPayGo().FindPGWeb(Rede);
        if (rede) {
          // The network's name is only a stopgap for the card brand: it never replaces one already
          // there, and the standard card name further down overwrites it. The network code is
          // padded to three digits, 7 becoming "007".
          if (NFCeSAT.Bandeira.empty()) NFCeSAT.Bandeira = rede->NomePGWeb;
          NFCeSAT.CNPJCredenciadora = rede->CNPJ;
          NFCeSAT.CodCredenciadora = util::PreencherAEsquerda(std::to_string(rede->CodSATCFe), 3, '0');
        }
        break;
      }
      case PWINFO_VIRTMERCH: Estabelecimento = text; break;
      case PWINFO_FINTYPE: {
        const Financiamento financiamento = FinanciamentoDe(value.AsInteger());
        ParceladoPor = financiamento.parceladoPor;
        TipoOperacao = financiamento.tipo;
        break;
      }
      case PWINFO_INSTALLMDATE: DataPreDatado = value.AsDate(); break;
      case PWINFO_CNFREQ: Confirmar = util::Trim(text) == "1"; break;
      case PWINFO_AUTLOCREF: Finalizacao = text; break;
      case PWINFO_AUTEXTREF:
        NSU = text;
        CodigoPSP = text;
        NFCeSAT.Autorizacao = text;
        break;
      case PWINFO_AUTHCODE: CodigoAutorizacaoTransacao = text; break;
      case PWINFO_AUTDATETIME: DataHoraTransacaoHost = value.AsTimeStampSQL(); break;
      case PWINFO_DISCOUNTAMT: Desconto = valor(value); break;
      case PWINFO_CASHBACKAMT: Saque = valor(value); break;
      case PWINFO_CARDNAME:
        CodigoBandeiraPadrao = text;
        if (NFCeSAT.Bandeira.empty()) NFCeSAT.Bandeira = text;
        break;
      case PWINFO_BOARDINGTAX:
      // Boarding tax and tip share one field, so 3.00 and 5.00 give a fee of 8.00.
      case PWINFO_TIPAMOUNT: TaxaServico += valor(value); break;
      case PWINFO_TRNORIGDATE:
        // The original date and time come as separate items. Whole days from one and the day's
        // fraction from the other are added to the cleared field, so their order does not matter.
        DataHoraTransacaoCancelada = DataHoraTransacaoCancelada.AddDays(value.AsDate().Value());
        break;
      case PWINFO_TRNORIGNSU: NSUTransacaoCancelada = text; break;
      case PWINFO_TRNORIGAMNT: ValorOriginal = valor(value); break;
      case PWINFO_TRNORIGTIME:
        DataHoraTransacaoCancelada = DataHoraTransacaoCancelada.AddDays(value.AsTime().Value());
        break;
      case PWINFO_CARDENTMODE: Digitado = value.AsInteger() == 1 || value.AsInteger() == 256; break;
      case PWINFO_CARDFULLPAN:
      case PWINFO_DEFAULTCARDPARCPAN:
        BIN = text;
        NFCeSAT.UltimosQuatroDigitos = LastFour(text);
        break;
      case PWINFO_CARDEXPDATE: NFCeSAT.DataExpiracao = text; break;
      case PWINFO_CARDNAMESTD:
        NomeAdministradora = text;
        NFCeSAT.Bandeira = text;
        break;
      case PWINFO_CARDPARCPAN:
        // Fills the last four digits only when none are known, so digits taken from the two card
        // number items above are kept whichever item comes first.
        if (NFCeSAT.UltimosQuatroDigitos.empty()) NFCeSAT.UltimosQuatroDigitos = LastFour(text);
        break;
      case PWINFO_CHOLDERNAME: NFCeSAT.DonoCartao = text; break;
      case PWINFO_AUTHPOSQRCODE: QRCode = text; break;
      case PWINFO_DATETIMERCPT: DataHoraTransacaoComprovante = value.AsTimeStampSQL(); break;
      default: ProcessarTipoInterno(line); break;
    }
  }

  MontarComprovantes();
  // The list is built even when an amount was already bad, and that first finding keeps its place
  // in the message.
  if (!MontarParcelas() && valorInvalido.empty()) valorInvalido = "parcelas que não somam o valor total";
  // Done after the pass, as the financing type may come later than the date. The installments are
  // not affected: they read the date from the item itself.
  if (TipoOperacao != TZOViTEFRespTipoOperacao::opPreDatado) DataPreDatado = util::DateTime();

  int resultCode = -1;
  const TZOViTEFLinha result = content.LeLinha(PWINFO_RET, 0);
  // Both parts are needed: a return code that is not a whole number is a failure and is not taken
  // for zero.
  Sucesso = tef::ParseWholeNumber(util::Trim(result.Informacao().AsString()), resultCode) && resultCode == 0;

  const std::string resultMessage = LeInformacao(PWINFO_RESULTMSG, 0).AsBinary();
  const std::string cancelMessage = LeInformacao(PWINFO_CNCDSPMSG, 0).AsBinary();
  // The cancel message is used only for a failed transaction, and only when it has text.
  TextoEspecialOperador = Sucesso || Blank(cancelMessage) ? resultMessage : cancelMessage;
  if (Blank(TextoEspecialOperador)) {
    TextoEspecialOperador = "TRANSACAO FINALIZADA";
  } else if (TextoEspecialOperador.starts_with('\r')) {
    TextoEspecialOperador.erase(0, 1);
  }
  // Must stay last, so that neither the return code nor the library's message can present a
  // damaged response as approved.
  if (!valorInvalido.empty()) {
    Sucesso = false;
    TextoEspecialOperador = "Valor inválido na resposta do TEF: " + valorInvalido;
  }
}

// Print mode (item 244): "1" the customer's copy, "2" the shop's, "3" or none both.
void TZOViTEFRespPayGoWeb::MontarComprovantes() {
  std::string mode = util::Trim(LeInformacao(PWINFO_RCPTPRN, 0).AsString());
  // Without a print mode both copies are built. A mode other than these three builds neither, and
  // the lists stay empty from the reset.
  if (mode.empty()) mode = "3";
  const auto receipt = [this](PWINFO item) { return LeInformacao(item, 0).AsBinary(); };

  if (mode == "2" || mode == "3") {
    const std::string shop = receipt(PWINFO_RCPTMERCH);
    ImagemComprovante2aVia = ReceiptLines(Blank(shop) ? receipt(PWINFO_RCPTFULL) : shop);
  }
  if (mode == "1" || mode == "3") {
    // The setting only chooses which customer receipt is tried first. The other one, then the full
    // receipt, stands in when it is blank.
    const PWINFO preferred = ViaClienteReduzida ? PWINFO_RCPTCHSHORT : PWINFO_RCPTCHOLDER;
    const PWINFO other = ViaClienteReduzida ? PWINFO_RCPTCHOLDER : PWINFO_RCPTCHSHORT;
    std::string customer = receipt(preferred);
    if (Blank(customer)) customer = receipt(other);
    if (Blank(customer)) customer = receipt(PWINFO_RCPTFULL);
    ImagemComprovante1aVia = ReceiptLines(customer);
  }
  QtdLinhasComprovante = static_cast<int>(std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size()));
}

// Installments every 30 days; the last one takes what the others leave of the total.
bool TZOViTEFRespPayGoWeb::MontarParcelas() {
  Parcelas.clear();
  QtdParcelas = LeInformacao(PWINFO_INSTALLMENTS, 0).AsInteger();
  // A count out of range gives an empty list but is not reported as damage, so a payment without
  // installments can still succeed.
  if (QtdParcelas < 1 || QtdParcelas > kMaisParcelas) return true;
  util::DateTime vencimento = LeInformacao(PWINFO_INSTALLMDATE, 0).AsDate();
  // With no first due date in the response, the first installment falls 30 days after the local
  // transaction date.
  if (vencimento.IsEmpty()) vencimento = DataHoraTransacaoLocal.DatePart().AddDays(kDiasEntreParcelas);
  util::Currency regular = LeInformacao(PWINFO_INSTALLMAMNT, 0).AsAmount().value_or(util::Currency());
  // A missing, unusable or zero installment amount is worked out from the total: 100.00 in 3 gives
  // 33.33.
  if (regular.IsZero()) regular = (ValorTotal / QtdParcelas).Round(2);
  util::Currency primeira = LeInformacao(PWINFO_INSTALLM1AMT, 0).AsAmount().value_or(util::Currency());
  if (primeira.IsZero()) primeira = regular;

  util::Currency restante = ValorTotal;
  for (int i = 0; i < QtdParcelas; ++i) {
    TZOViTEFRespParcela parcela;
    // Steps are 30 days and not calendar months: a first due date of 10 January is followed by 9
    // February.
    parcela.Vencimento = vencimento.AddDays(static_cast<double>(i) * kDiasEntreParcelas);
    // For 100.00 in 3 this gives 33.33, 33.33 and the 33.34 left over. A single installment takes
    // the first amount, not the remainder, so it must equal the total by itself.
    parcela.Valor = i == 0 ? primeira : i == QtdParcelas - 1 ? restante : regular;
    parcela.NSUParcela = NSU;
    restante -= parcela.Valor;
    Parcelas.push_back(parcela);
  }
  // Each installment pays something and together they pay the total, or there is no list.
  const bool pagam = restante.IsZero() && std::all_of(Parcelas.begin(), Parcelas.end(), [](const auto& parcela) {
                       return parcela.Valor > util::Currency();
                     });
  if (!pagam) Parcelas.clear();
  return pagam;
}
