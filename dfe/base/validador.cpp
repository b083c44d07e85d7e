/*
 * Takes a document number through normalising, checking and masking, each step delegated to the
 * shared rule and mask functions. The class keeps the raw text beside a normalised copy: the
 * setters for text, kind and ignored characters refresh that copy, Validar rebuilds it and hands
 * it to the rules, and Formatar masks whatever it holds at that moment. The free functions follow
 * the same path with local variables, so they keep no state between calls and report through the
 * returned message.
 */
#include "dfe/base/validador.h"

#include "dfe/base/inscricao_estadual.h"
#include "dfe/base/mascaras.h"
#include "dfe/base/regras_documento.h"
#include "dfe/base/texto_documento.h"
#include "util/plain_text.h"

namespace dfe {

TZOViValidador::TZOViValidador() = default;

void TZOViValidador::SetIgnorarChar(std::string valor) {
  fsIgnorarChar = std::move(valor);
  Normalizar();
}

void TZOViValidador::SetDocumento(std::string valor) {
  // Setting the same text again keeps the last message and computed digit; a different text
  // discards both until Validar runs.
  if (valor == fsDocumento) return;
  fsDocumento = std::move(valor);
  fsMsgErro = "Função Validar não foi chamada";
  fsDigitoCalculado.clear();
  Normalizar();
}

void TZOViValidador::SetTipoDocto(TZOViValTipoDocto valor) {
  fsTipoDocto = valor;
  Normalizar();
}

void TZOViValidador::Normalizar() { fsDocto = regras::Normalizar(fsDocumento, fsIgnorarChar, fsTipoDocto); }

bool TZOViValidador::Validar() {
  fsMsgErro.clear();
  fsDigitoCalculado.clear();
  // Starts again from the raw text, so nothing an earlier run left in fsDocto enters this one.
  Normalizar();
  const regras::Opcoes opcoes{fsDocumento, fsPermiteVazio, fsAjustarTamanho, fsExibeDigitoCorreto};
  regras::Verificar(fsTipoDocto, opcoes, fsDocto, fsComplemento, fsMsgErro, fsDigitoCalculado);
  if (fsMsgErro.empty()) return true;
  // The handler runs before the throw, so it hears the message even when RaiseExcept is set.
  if (fsOnMsgErro) fsOnMsgErro(fsMsgErro);
  if (fsRaiseExcept) throw EZOViValidador(fsMsgErro);
  return false;
}

std::string TZOViValidador::Formatar() const {
  switch (fsTipoDocto) {
    case TZOViValTipoDocto::docCPF: return MascararCPF(fsDocto);
    case TZOViValTipoDocto::docCNPJ: return MascararCNPJ(fsDocto);
    case TZOViValTipoDocto::docInscEst: return MascararInscricaoEstadual(fsDocto, fsComplemento);
    case TZOViValTipoDocto::docNumCheque: return MascararNumCheque(fsDocto);
    case TZOViValTipoDocto::docPIS: return MascararPIS(fsDocto);
    case TZOViValTipoDocto::docCEP: return MascararCEP(fsDocto);
    case TZOViValTipoDocto::docCAEPF: return MascararCAEPF(fsDocto);
    case TZOViValTipoDocto::docPlacaMercosul: return MascararPlaca(fsDocto);
    // Kinds with no mask here come back normalised only.
    default: return fsDocto;
  }
}

std::string MensagemValidacaoDocumento(TZOViValTipoDocto TipoDocto, std::string_view Documento,
                                       std::string_view Complemento) {
  std::string docto = regras::Normalizar(Documento, "./-", TipoDocto);
  std::string complemento(Complemento);
  std::string msg;
  std::string digito;
  regras::Verificar(TipoDocto, regras::Opcoes{Documento}, docto, complemento, msg, digito);
  return msg;
}

std::string MensagemValidacaoCPF(std::string_view Documento) {
  return MensagemValidacaoDocumento(TZOViValTipoDocto::docCPF, Documento);
}
std::string MensagemValidacaoCNPJ(std::string_view Documento) {
  return MensagemValidacaoDocumento(TZOViValTipoDocto::docCNPJ, Documento);
}
std::string MensagemValidacaoUF(std::string_view Documento) {
  return MensagemValidacaoDocumento(TZOViValTipoDocto::docUF, Documento);
}
std::string MensagemValidacaoGTIN(std::string_view Documento) {
  return MensagemValidacaoDocumento(TZOViValTipoDocto::docGTIN, Documento);
}
std::string MensagemValidacaoPrefixoGTIN(std::string_view Documento) {
  return MensagemValidacaoDocumento(TZOViValTipoDocto::docPrefixoGTIN, Documento);
}
std::string MensagemValidacaoIE(std::string_view IE, std::string_view UF) {
  return MensagemValidacaoDocumento(TZOViValTipoDocto::docInscEst, IE, UF);
}

std::string MensagemValidacaoCNPJouCPF(std::string_view Documento) {
  const std::string digitos = util::SomenteDigitos(Documento);
  return digitos.size() > 11 ? MensagemValidacaoCNPJ(digitos) : MensagemValidacaoCPF(digitos);
}

namespace {

// Splits at `separador` only; an item that starts with a double quote runs to the closing
// quote, a doubled quote inside it standing for one.
std::vector<std::string> DividirEstrito(std::string_view texto, char separador) {
  std::vector<std::string> itens;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::string item;
    // For example, "a;b";c split at the semicolon gives a;b and then c. A quote that is not closed
    // takes the rest of the text, and characters that follow a closing quote without a separator
    // start an item of their own.
    if (texto[i] == '"') {
      for (++i; i < texto.size(); ++i) {
        if (texto[i] == '"') {
          if (i + 1 < texto.size() && texto[i + 1] == '"') {
            item.push_back('"');
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          item.push_back(texto[i]);
        }
      }
    } else {
      const std::size_t fim = std::min(texto.find(separador, i), texto.size());
      item.assign(texto.substr(i, fim - i));
      i = fim;
    }
    itens.push_back(std::move(item));
    if (i < texto.size() && texto[i] == separador) {
      ++i;
      // A separator at the very end stands before one more, empty item, which the loop condition
      // would otherwise drop: a; gives a and an empty text.
      if (i == texto.size()) itens.emplace_back();
    }
  }
  return itens;
}

}  // namespace

std::string MensagemValidacaoEmail(std::string_view Texto) {
  // Only the first of these separators present in the text splits it, in this order of preference.
  // In a,b;c the semicolon wins, so a,b is checked as one address.
  for (char separador : {';', ',', '|'}) {
    if (Texto.find(separador) == std::string_view::npos) continue;
    for (const std::string& email : DividirEstrito(Texto, separador)) {
      std::string msg = MensagemValidacaoDocumento(TZOViValTipoDocto::docEmail, email);
      if (!msg.empty()) return msg;
    }
    return {};
  }
  return MensagemValidacaoDocumento(TZOViValTipoDocto::docEmail, Texto);
}

}  // namespace dfe
