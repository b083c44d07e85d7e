/*
 * Implements the part of a response common to all drivers, and the list that owns responses. The
 * raw content and the typed fields are separate state: LeArquivo clears both, loads the content,
 * then calls the virtual ConteudoToProperty to derive the fields.
 */
#include "tef/tef_resp.h"

#include <array>

#include "tef/enum_names.h"
#include "tef/tef_errors.h"
#include "util/strings.h"

namespace {

using namespace std::string_view_literals;

constexpr int kInternalItem = 899;
constexpr std::array kParceladoPor = {"parcNenhum"sv, "parcADM"sv, "parcLoja"sv};

}  // namespace

std::string_view tef::EnumName(TZOViTEFRespParceladoPor value) { return NameIn(kParceladoPor, value); }

void TZOViTEFResp::SetArqBackup(const std::string& file) { backupFile_ = util::Trim(file); }

void TZOViTEFResp::SetCNFEnviado(bool sent) {
  // Both the content and the flag are updated, so content saved afterwards carries the state, and
  // ProcessarTipoInterno can restore it from item 899-001.
  content_.GravaInformacao(kInternalItem, 1, sent ? "S" : "N");
  confirmationSent_ = sent;
}

// The qualified assignment replaces the base part only; members added by a derived class keep
// their values. ArqBackup is emptied too.
void TZOViTEFResp::Clear() { TZOViTEFResp::operator=(TZOViTEFResp()); }

void TZOViTEFResp::Assign(const TZOViTEFResp& Source) {
  if (&Source != this) TZOViTEFResp::operator=(Source);
  // Runs even when Source is this object, and lets an override fill members of its own that the
  // base copy leaves out.
  ConteudoToProperty();
}

void TZOViTEFResp::ProcessarTipoInterno(const TZOViTEFLinha& Linha) {
  if (Linha.Identificacao() != kInternalItem) return;
  const TZOViInformacao& value = Linha.Informacao();
  switch (Linha.Sequencia()) {
    case 1: confirmationSent_ = util::UpperCase(value.AsString()) == "S"; break;
    case 100: header_ = value.AsString(); break;
    case 101: id_ = value.AsInteger(); break;
    case 102: DocumentoVinculado = value.AsString(); break;
    case 103: ValorTotal += value.AsCurrency(); break;
    case 104: Rede = value.AsString(); break;
    case 500: IdPagamento = value.AsInteger(); break;
    case 501: IdRespostaFiscal = value.AsInteger(); break;
    case 502: SerialPOS = value.AsString(); break;
    case 503: Estabelecimento = value.AsString(); break;
    default: break;
  }
}

void TZOViTEFResp::LeArquivo(const std::string& NomeArquivo) {
  Clear();
  content_.LeArquivo(NomeArquivo);
  ConteudoToProperty();
}

int TZOViTEFRespostas::Add(std::unique_ptr<TZOViTEFResp> response) {
  items_.push_back(std::move(response));
  return Count() - 1;
}

std::size_t TZOViTEFRespostas::Checked(int index) const {
  if (index < 0 || index >= Count()) throw EZOViTEFErro("Resposta " + std::to_string(index) + " fora da lista");
  return static_cast<std::size_t>(index);
}

TZOViTEFResp& TZOViTEFRespostas::Objects(int Index) const { return *items_[Checked(Index)]; }

void TZOViTEFRespostas::Delete(int Index) {
  // Destroys the response and moves later ones down: after Delete(0), the response at index 2 is
  // at index 1. References to the others stay valid, since the list holds pointers.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(Index)));
}
