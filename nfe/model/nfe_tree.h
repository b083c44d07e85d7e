#pragma once
// The in-memory NF-e/NFC-e document: one object per document owning every group and list of
// the layout, all present from creation. A copy (copy constructor, assignment or Assign) is
// deep: the two documents share nothing (the signature and the protocol keep their own
// writers and copy their values).
#include <string>

#include "dfe/layout/signature.h"
#include "nfe/model/nfe_tree_closing.h"
#include "nfe/model/nfe_tree_header.h"
#include "nfe/model/nfe_tree_items.h"
#include "nfe/model/nfe_tree_list.h"
#include "nfe/model/proc_nfe.h"

namespace pcn {

class TNFe {
 public:
  // The version reads 2.0 until set; issuer and recipient addresses start in 1058 "BRASIL".
  TNFe();
  void Assign(const TNFe& origem) { *this = origem; }
  // Reads the XML of an NFe or nfeProc into this document, which starts again from a new
  // document's values; the reader's errors pass to the caller.
  void SetXMLString(const std::string& AValue);

  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TCobr Cobr;
  TpagCollection pag;
  TTransp Transp;
  TinfIntermed infIntermed;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  TSignature signature;
  TProcNFe procNFe;
  TinfRespTec infRespTec;
};

}  // namespace pcn
