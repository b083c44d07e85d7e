#pragma once
// The record of one fiscal event to register at the tax service (cancellation, correction
// letter, recipient's manifestation, EPEC, delivery receipt and the others): the event's
// header and its per-type details. The records only hold values; the request writer
// checks and formats them.
#include <string>
#include <string_view>

#include "dfe/layout/codes_events.h"
#include "dfe/layout/codes_identification.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace nfe {

// The conditions of use that a correction letter carries when none is given.
inline constexpr std::string_view kCondicaoUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// The conditions of use of an interested-actor event that lets the carrier authorise others.
inline constexpr std::string_view kCondicaoUsoAtorInteressado =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e";

// The recipient of an EPEC.
struct TDestinatario : pcn::TGrupoCopiavel<TDestinatario> {
  std::string UF;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string IE;
};

// One item of an extension request.
struct TitemPedidoCollectionItem : pcn::TGrupoCopiavel<TitemPedidoCollectionItem> {
  int numItem = 0;
  util::Currency qtdeItem;
};
using TitemPedidoCollection = pcn::TOwningList<TitemPedidoCollectionItem>;

// One party allowed to download the document (interested actor).
struct TautXMLCollectionItem : pcn::TGrupoCopiavel<TautXMLCollectionItem> {
  std::string CNPJCPF;
};
using TautXMLCollection = pcn::TOwningList<TautXMLCollectionItem>;

class TDetEvento : public pcn::TGrupoCopiavel<TDetEvento> {
 public:
  const std::string& xCondUso() const { return xCondUso_; }
  // An empty text stores the fixed conditions of a correction letter.
  void SetxCondUso(std::string_view texto);

  std::string versao;      // kept, not written
  std::string descEvento;  // kept; the writer sends the event's DescEvento
  std::string xCorrecao;
  std::string nProt;
  std::string xJust;
  int cOrgaoAutor = 0;
  pcn::TpcnTipoAutor tpAutor{};
  std::string verAplic;
  std::string chNFeRef;
  util::DateTime dhEmi;
  pcn::TpcnTipoNFe tpNF{};
  std::string IE;
  TDestinatario dest;
  util::Currency vNF;
  util::Currency vICMS;
  util::Currency vST;
  TitemPedidoCollection itemPedido;
  std::string idPedidoCancelado;
  util::DateTime dhEntrega;
  std::string nDoc;
  std::string xNome;
  double latGPS = 0;
  double longGPS = 0;
  std::string hashComprovante;
  util::DateTime dhHashComprovante;
  std::string nProtEvento;
  TautXMLCollection autXML;
  pcn::TAutorizacao tpAutorizacao{};

 private:
  std::string xCondUso_;
};

class TInfEvento : public pcn::TGrupoCopiavel<TInfEvento> {
 public:
  // The stored body when not 0, else the state code in the key's first two characters
  // (0 when they are no number).
  int cOrgao() const;
  void SetcOrgao(int valor) { cOrgao_ = valor; }

  // The description the request sends as descEvento; empty for types without one.
  std::string DescEvento() const;
  // The six-digit code of tpEvento; empty when the type has none.
  std::string TipoEvento() const;
  // The upper-case description of a type; "Não Definido" for types without one.
  static std::string DescricaoTipoEvento(pcn::TpcnTpEvento TipoEvento);

  std::string id;  // computed by the request writer
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string CNPJ;  // author's CNPJ or CPF, punctuation allowed
  std::string chNFe;
  util::DateTime dhEvento;
  pcn::TpcnTpEvento tpEvento{};
  int nSeqEvento = 0;
  std::string versaoEvento;  // kept, not written
  TDetEvento detEvento;

 private:
  int cOrgao_ = 0;
};

}  // namespace nfe
