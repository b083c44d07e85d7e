#pragma once
// Reader of one NF-e/NFC-e text (layout 2.00, 3.10 or 4.00; the NFe element alone or the
// authorised nfeProc with its protNFe) back into a document tree. It mirrors the writer
// TNFeW: every group the writer emits is read from the same tags into the same properties,
// through the string-scanning field reader, so a missing group or field reads as empty and
// a code outside a converter's table reads as that table's first value.
#include <string_view>

#include "dfe/layout/leitor.h"
#include "nfe/model/nfe_tree.h"

namespace pcn {

// The protocol fields of protNFe (tpAmb, verAplic, chNFe, dhRecbto, nProt, digVal, cStat,
// xMotivo, cMsg, xMsg, and the Id of infProt), each the first of its name in the reader's
// current group: a protNFe or its infProt. Raises util::ConvertError for a malformed date.
void LerProtocoloNFe(TLeitor& Leitor, TProcNFe& proc);

// The start of the message that refuses a document whose elements carry a namespace prefix;
// the first such element's name follows it.
inline constexpr std::string_view kPrefixoNaoPermitido = "Uso de prefixo de namespace não permitido: ";

class TNFeR {
 public:
  // The document stays with its owner and must outlive the reader.
  explicit TNFeR(TNFe& AOwner) : NFe(AOwner) {}

  // Fills NFe from Leitor.Arquivo and answers true. The document is first reset to a new
  // document's values, so nothing of an earlier reading survives. Raises pcn::Error
  // kPrefixoNaoPermitido for a text whose elements carry a namespace prefix, "Item do
  // documento sem a tag de fechamento </det>" for an item that is not closed, and
  // "Não encontrei o atributo: Id" or "Não encontrei o atributo: versao" when infNFe lacks
  // them, util::ConvertError for an item number, dia of forDia or cMunFG of retTransp that
  // is not an integer and for a malformed date, and std::overflow_error for a value beyond
  // the fixed-point range; the document then holds what was read before the failing field.
  bool LerXml();

  TLeitor Leitor;
  TNFe& NFe;

 private:
  // Layout version of the document being read (2.0, 3.1, 4.0...).
  bool VersaoAPartirDe(double minimo) const;

  // Identification and parties.
  void LerIde();
  void LerNFref();
  void LerEmit();
  void LerAvulsa();
  void LerDest();
  void LerEndereco(TEndereco& endereco, bool paisPadrao);
  void LerLocal(std::string_view grupo, TLocal& local);
  void LerAutXML();

  // Items, products and item taxes.
  void LerDet();
  void LerItem(TDetCollectionItem& item);
  void LerProd(TProd& prod);
  void LerDI(TProd& prod);
  void LerDetExport(TProd& prod);
  void LerRastro(TProd& prod);
  void LerVeicProd(TveicProd& veic);
  void LerMed(TProd& prod);
  void LerArma(TProd& prod);
  void LerComb(TComb& comb);
  void LerImposto(TDetCollectionItem& item);
  void LerICMS(TICMS& icms);
  void LerICMSUFDest(TICMSUFDest& uf);
  void LerIPI(TIPI& ipi);
  void LerPisCofins(TImposto& imposto);
  void LerISSQN(TISSQN& issqn);
  void LerImpostoDevol(TDetCollectionItem& item);
  void LerObsItem(TDetCollectionItem& item);
  // xCampo from its attribute and xTexto, from the current group.
  void LerObs(TobsItem& obs);

  // Closing groups, signature and protocol.
  void LerTotal();
  void LerTransp();
  void LerVeiculo(TVeiculo& veiculo);
  void LerCobr();
  void LerPag();
  void LerInfIntermed();
  void LerInfAdic();
  void LerExporta();
  void LerCompra();
  void LerCana();
  void LerInfRespTec();
  void LerAssinatura();
  void LerInfNFeSupl();
  void LerProtNFe();
};

}  // namespace pcn
