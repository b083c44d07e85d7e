#pragma once
// Reader of the answer to an administration request of the NFC-e consumer security codes
// (retAdmCscNFCe): the status and the codes it lists.
#include <string>

#include "dfe/layout/codes_events.h"
#include "nfe/answer_reading.h"
#include "nfe/model/nfe_tree_list.h"

namespace nfe {

struct TRetdadosCscCollectionItem : pcn::TGrupoCopiavel<TRetdadosCscCollectionItem> {
  int idCsc = 0;
  std::string codigoCsc;
};
using TRetdadosCscCollection = pcn::TOwningList<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe : public SefazAnswer {
 public:
  // Reads the answer from Leitor; each code (dadosCsc) is appended to dadosCsc, and an
  // answer without any appends one item with idCsc 0. Never raises: false when the root is
  // absent (every field untouched) or a field could not be read (the fields read before it
  // keep their values).
  bool LerXml();

  pcn::TpcnIndOperacao indOP{};  // an unknown code reads as ioConsultaCSC
  TRetdadosCscCollection dadosCsc;
};

}  // namespace nfe
