#pragma once
// Reader of the answer to a document-status query (retConsSitNFe), which the authorisation
// service also uses for a synchronous batch answer renamed to that root: the query status,
// the document's protocol, the cancellation record of the old layout and the registered
// events.
#include <optional>
#include <string>

#include "dfe/layout/codes_identification.h"
#include "nfe/answer_reading.h"
#include "nfe/model/nfe_tree_list.h"
#include "nfe/model/proc_nfe.h"
#include "nfe/ret_evento_nfe.h"
#include "util/datetime.h"

namespace nfe {

struct TRetCancNFe {
  std::string versao;  // never filled by the reader
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chNFE;
  util::DateTime dhRecbto;
  std::string nProt;
};

struct TRetEventoNFeCollectionItem : pcn::TGrupoCopiavel<TRetEventoNFeCollectionItem> {
  TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = pcn::TOwningList<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe : public SefazAnswer {
 public:
  // Reads retConsSitNFe from Leitor; its protocol, cancellation record and events are read
  // inside it only. The protocol only for the statuses of a document with a protocol, the
  // cancellation record only for the cancelled ones; the event list is rebuilt on every
  // read. Never raises: false when the root is absent (every field untouched), a field or
  // one of the events could not be read (the fields read before it keep their values).
  bool LerXml();

  util::DateTime dhRecbto;
  std::string chNfe;
  std::string nRec;
  pcn::TProcNFe protNFe;  // only the protocol fields are filled
  std::string XMLprotNFe;
  TRetCancNFe retCancNFe;
  std::optional<TRetEventoNFeCollection> procEventoNFe;  // absent until the first read

 private:
  void LerCancelamento();
  void LerEventos();
};

}  // namespace nfe
