#pragma once
// Checks and formats the Brazilian identification numbers handled by the fiscal chain,
// the DANFCe and the card-payment layer: CPF, CNPJ, state, state registration, cheque,
// PIS, CEP, card number, SUFRAMA, GTIN and its GS1 prefix, RENAVAM, e-mail, CNH, CAEPF,
// vehicle plate and national health card.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dfe {

enum class TZOViValTipoDocto : std::uint8_t {
  docCPF,
  docCNPJ,
  docUF,
  docInscEst,
  docNumCheque,
  docPIS,
  docCEP,
  docCartaoCredito,
  docSuframa,
  docGTIN,
  docRenavam,
  docEmail,
  docCNH,
  docPrefixoGTIN,
  docCAEPF,
  docPlacaMercosul,
  docCNS,
};

using TZOViValidadorMsg = std::function<void(const std::string& Mensagem)>;

// Raised by `Validar` when `RaiseExcept` is set and the number is invalid.
class EZOViValidador : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZOViValidador {
 public:
  TZOViValidador();

  const std::string& IgnorarChar() const { return fsIgnorarChar; }
  void SetIgnorarChar(std::string valor);
  const std::string& Documento() const { return fsDocumento; }
  void SetDocumento(std::string valor);
  const std::string& Complemento() const { return fsComplemento; }
  void SetComplemento(std::string valor) { fsComplemento = std::move(valor); }
  const std::string& MsgErro() const { return fsMsgErro; }
  bool RaiseExcept() const { return fsRaiseExcept; }
  void SetRaiseExcept(bool valor) { fsRaiseExcept = valor; }
  const TZOViValidadorMsg& OnMsgErro() const { return fsOnMsgErro; }
  void SetOnMsgErro(TZOViValidadorMsg evento) { fsOnMsgErro = std::move(evento); }
  TZOViValTipoDocto TipoDocto() const { return fsTipoDocto; }
  void SetTipoDocto(TZOViValTipoDocto valor);
  bool PermiteVazio() const { return fsPermiteVazio; }
  void SetPermiteVazio(bool valor) { fsPermiteVazio = valor; }
  bool AjustarTamanho() const { return fsAjustarTamanho; }
  void SetAjustarTamanho(bool valor) { fsAjustarTamanho = valor; }
  bool ExibeDigitoCorreto() const { return fsExibeDigitoCorreto; }
  void SetExibeDigitoCorreto(bool valor) { fsExibeDigitoCorreto = valor; }
  const std::string& DigitoCalculado() const { return fsDigitoCalculado; }

  // True when the document is valid; otherwise `MsgErro` says why, `OnMsgErro` hears it
  // and, with `RaiseExcept`, an EZOViValidador carrying it is raised.
  bool Validar();
  // The normalised document laid into the mask of its kind.
  std::string Formatar() const;

 private:
  void Normalizar();

  std::string fsIgnorarChar = "./-";
  std::string fsDocumento;
  std::string fsComplemento;
  std::string fsDocto;
  std::string fsMsgErro;
  bool fsRaiseExcept = false;
  TZOViValidadorMsg fsOnMsgErro;
  TZOViValTipoDocto fsTipoDocto = TZOViValTipoDocto::docCPF;
  bool fsPermiteVazio = false;
  bool fsAjustarTamanho = false;
  bool fsExibeDigitoCorreto = false;
  std::string fsDigitoCalculado;
};

// One check with a temporary validator (empty not permitted, nothing raised): the message,
// empty when the document is valid.
std::string MensagemValidacaoDocumento(TZOViValTipoDocto TipoDocto, std::string_view Documento,
                                       std::string_view Complemento = {});
std::string MensagemValidacaoCPF(std::string_view Documento);
std::string MensagemValidacaoCNPJ(std::string_view Documento);
std::string MensagemValidacaoUF(std::string_view Documento);
std::string MensagemValidacaoGTIN(std::string_view Documento);
std::string MensagemValidacaoPrefixoGTIN(std::string_view Documento);
std::string MensagemValidacaoIE(std::string_view IE, std::string_view UF);
// More than 11 digits: checked as a CNPJ, otherwise as a CPF.
std::string MensagemValidacaoCNPJouCPF(std::string_view Documento);
// Several addresses separated by ";", "," or "|" are checked in order; the first message wins.
std::string MensagemValidacaoEmail(std::string_view Texto);

// Check digit of a GTIN body: digits weighted 3 and 1 alternately from the right.
int CalcularDigitoGTIN(std::string_view corpo);
// The two expected check digits of a CNH (characters 10 and 11).
std::string CalcularDigitosCNH(std::string_view cnh);

}  // namespace dfe
