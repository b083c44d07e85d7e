/*
 * Supplies the values that the event records derive instead of storing: the body that receives the
 * event, the six-digit type code and the two descriptions of a type. The descriptions come from
 * one constant table with a row per type, looked up through two column views. The request writer
 * calls these methods while it builds the Id and the fields, so a type lacking a row or a code
 * shows up there as an empty text, not as an exception.
 */
#include "nfe/inf_evento.h"

#include <charconv>

#include "dfe/layout/code_table.h"
#include "dfe/layout/layout_text.h"
#include "util/strings.h"

namespace nfe {
namespace {

using pcn::TpcnTpEvento;

// One row of the description table; the views point to string literals, which live as long as the
// program.
struct DescricaoEvento {
  TpcnTpEvento valor;
  std::string_view desc;       // sent as descEvento
  std::string_view descricao;  // shown to people
};

// The texts in the first column carry no accents, while the second keeps them. Some types share a
// text, for example both extension requests and both EPEC values, so a description cannot be
// turned back into a single type.
constexpr DescricaoEvento kDescricoes[] = {
    {TpcnTpEvento::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {TpcnTpEvento::teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {TpcnTpEvento::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {TpcnTpEvento::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {TpcnTpEvento::teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {TpcnTpEvento::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {TpcnTpEvento::teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {TpcnTpEvento::teEPEC, "EPEC", "EPEC"},
    {TpcnTpEvento::teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {TpcnTpEvento::teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {TpcnTpEvento::teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {TpcnTpEvento::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {TpcnTpEvento::teEPECNFe, "EPEC", "EPEC"},
    {TpcnTpEvento::teRegistroCTe, "CT-e Autorizado para NF-e", "CT-e Autorizado para NF-e"},
    {TpcnTpEvento::teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado",
     "Registro de Passagem para NF-e Cancelado"},
    {TpcnTpEvento::teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID",
     "Registro de Passagem para NF-e RFID"},
    {TpcnTpEvento::teCTeCancelado, "CT-e Cancelado", "CT-e Cancelado"},
    {TpcnTpEvento::teMDFeCancelado, "MDF-e Cancelado", "MDF-e Cancelado"},
    {TpcnTpEvento::teVistoriaSuframa, "Vistoria SUFRAMA", "Vistoria SUFRAMA"},
    {TpcnTpEvento::tePedProrrog1, "Pedido de Prorrogacao", "Pedido de Prorrogacao"},
    {TpcnTpEvento::tePedProrrog2, "Pedido de Prorrogacao", "Pedido de Prorrogacao"},
    {TpcnTpEvento::teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", "Cancelamento de Pedido de Prorrogacao"},
    {TpcnTpEvento::teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", "Cancelamento de Pedido de Prorrogacao"},
    {TpcnTpEvento::teEventoFiscoPP1, "Evento Fisco", "Evento Fisco"},
    {TpcnTpEvento::teEventoFiscoPP2, "Evento Fisco", "Evento Fisco"},
    {TpcnTpEvento::teEventoFiscoCPP1, "Evento Fisco", "Evento Fisco"},
    {TpcnTpEvento::teEventoFiscoCPP2, "Evento Fisco", "Evento Fisco"},
    {TpcnTpEvento::teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {TpcnTpEvento::teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA",
     "Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {TpcnTpEvento::teCTeAutorizado, "CT-e Autorizado", "CT-e Autorizado"},
    {TpcnTpEvento::teMDFeAutorizado, "MDF-e Autorizado", "MDF-e Autorizado"},
    {TpcnTpEvento::teMDFeAutorizado2, "MDF-e Autorizado", "MDF-e Autorizado"},
    {TpcnTpEvento::teMDFeCancelado2, "MDF-e Cancelado", "MDF-e Cancelado"},
    {TpcnTpEvento::teCancSubst, "Cancelamento por substituicao", "Cancelamento por substituicao"},
    {TpcnTpEvento::teComprEntrega, "Comprovante de Entrega do CT-e", "Comprovante de Entrega do CT-e"},
    {TpcnTpEvento::teComprEntregaNFe, "Comprovante de Entrega da NF-e", "Comprovante de Entrega da NF-e"},
    {TpcnTpEvento::teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e",
     "Cancelamento Comprovante de Entrega da NF-e"},
    {TpcnTpEvento::teAtorInteressadoNFe, "Ator interessado na NF-e", "Ator interessado na NF-e"},
};

// Both columns are taken from the same rows, so a type added to the table gets its two texts
// together.
constexpr auto kDescEvento = pcn::Coluna(kDescricoes, &DescricaoEvento::desc);
constexpr auto kDescricaoTipoEvento = pcn::Coluna(kDescricoes, &DescricaoEvento::descricao);

}  // namespace

// The standard conditions are stored only when this is called with an empty text. Until the first
// call xCondUso() returns an empty string, so a correction letter needs this call before its
// request is generated.
void TDetEvento::SetxCondUso(std::string_view texto) {
  xCondUso_ = texto.empty() ? std::string(kCondicaoUsoCCe) : std::string(texto);
}

// With nothing set, a key starting with 35 gives 35; after SetcOrgao(91) the result is 91 whatever
// the key says. Setting 0 returns to the key.
int TInfEvento::cOrgao() const {
  if (cOrgao_ != 0) return cOrgao_;
  const std::string prefixo = util::Copy(chNFe, 1, 2);
  int codigo = 0;
  // A key with a textual prefix, such as "NFe35", yields "NF" here and therefore 0.
  if (!pcn::TextoNumerico(prefixo)) return 0;
  // No result check is needed: two digits fit an int, and codigo stays 0 if nothing is converted.
  std::from_chars(prefixo.data(), prefixo.data() + prefixo.size(), codigo);
  return codigo;
}

std::string TInfEvento::DescEvento() const { return pcn::EnumeradoParaTexto(tpEvento, kDescEvento); }

// GerarEvento uses this code in the Id and as tpEvento. An empty code makes the Id six characters
// short, 48 instead of 54, which raises the Id alert.
std::string TInfEvento::TipoEvento() const { return pcn::TpEventoParaTexto(tpEvento); }

// Static, so a caller can describe a type without having an event. Inside it the parameter hides
// the method of the same name.
std::string TInfEvento::DescricaoTipoEvento(pcn::TpcnTpEvento TipoEvento) {
  const std::string descricao = pcn::EnumeradoParaTexto(TipoEvento, kDescricaoTipoEvento);
  // The empty text of a failed lookup is replaced here only; DescEvento passes it on as it is.
  return descricao.empty() ? "Não Definido" : descricao;
}

}  // namespace nfe
