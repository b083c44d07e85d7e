#pragma once
// The answer of the tax service to one event: the fields of a retEvento's infEvento, the
// keys still pending and the answer element itself. Kept beside each event sent and filled
// by the event-answer reader.
#include <string>

#include "dfe/layout/codes_events.h"
#include "dfe/layout/codes_identification.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/datetime.h"

namespace nfe {

struct TRetchNFePendCollectionItem : pcn::TGrupoCopiavel<TRetchNFePendCollectionItem> {
  std::string ChavePend;
};
using TRetchNFePendCollection = pcn::TOwningList<TRetchNFePendCollectionItem>;

struct TRetInfEvento : pcn::TGrupoCopiavel<TRetInfEvento> {
  std::string Id;
  std::string NomeArquivo;  // never read: the file the event service stored the event in
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chNFe;
  pcn::TpcnTpEvento tpEvento{};
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;  // the recipient's CNPJ, or its CPF when the answer gives one
  std::string emailDest;
  int cOrgaoAutor = 0;
  util::DateTime dhRegEvento;
  std::string nProt;
  TRetchNFePendCollection chNFePend;
  std::string XML;  // the answer's infEvento element behind a UTF-8 declaration
};

struct TRetInfEventoCollectionItem : pcn::TGrupoCopiavel<TRetInfEventoCollectionItem> {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = pcn::TOwningList<TRetInfEventoCollectionItem>;

}  // namespace nfe
