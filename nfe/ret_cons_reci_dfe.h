#pragma once
// Reader of the answer to a receipt query (retConsReci + group suffix, "NFe" for the NF-e):
// the batch status and, once the batch is processed, one protocol per document.
#include <string>

#include "dfe/layout/codes_identification.h"
#include "nfe/answer_reading.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/datetime.h"

namespace nfe {

struct TProtDFeCollectionItem : pcn::TGrupoCopiavel<TProtDFeCollectionItem> {
  std::string Id;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  std::string chDFe;
  util::DateTime dhRecbto;
  std::string fusoRecbto;  // the offset written after dhRecbto; empty when none
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string XMLprotDFe;  // the whole protocol element
  int cMSg = 0;
  std::string xMsg;
};
using TProtDFeCollection = pcn::TOwningList<TProtDFeCollectionItem>;

class TRetConsReciDFe : public SefazAnswer {
 public:
  explicit TRetConsReciDFe(std::string AtagGrupoMsg) : tagGrupoMsg_(std::move(AtagGrupoMsg)) {}

  // Reads the answer from Leitor; the protocols inside it only, and only when cStat is 104
  // (batch processed), appended to ProtDFe. Never raises: false when the root is absent (every field
  // untouched) or a field could not be read (the fields read before it keep their values).
  bool LerXML();

  std::string nRec;
  int cMsg = 0;
  std::string xMsg;
  TProtDFeCollection ProtDFe;

 private:
  void LerProtocolo(TProtDFeCollectionItem& protocolo);

  std::string tagGrupoMsg_;
};

}  // namespace nfe
