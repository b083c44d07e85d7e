#pragma once
// Reader of the answer to a taxpayer-register query (retConsCad, read from its infCons):
// the query's status and one item per registration found.
#include <string>

#include "dfe/layout/leitor.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/datetime.h"

namespace nfe {

struct TInfCadCollectionItem : pcn::TGrupoCopiavel<TInfCadCollectionItem> {
  std::string IE;
  std::string CNPJ;  // 14 digits when given
  std::string CPF;   // 11 digits when given
  std::string UF;
  int cSit = 0;
  int indCredNFe = 0;
  int indCredCTe = 0;
  std::string xNome;
  std::string xFant;
  std::string xRegApur;
  int CNAE = 0;
  util::DateTime dIniAtiv;
  util::DateTime dUltSit;
  util::DateTime dBaixa;
  std::string IEUnica;
  std::string IEAtual;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
};
using TInfCadCollection = pcn::TOwningList<TInfCadCollectionItem>;

class TRetConsCad {
 public:
  // Its reader reads each element where the schema puts it (pcn::TLeitor::DirectChildrenOnly).
  TRetConsCad() { Leitor.DirectChildrenOnly = true; }

  // Reads the answer from Leitor; each registration (infCad) is appended to InfCad, and an
  // answer without any appends one empty item. A CNPJ or CPF shorter than its size is
  // zero-filled. CNPJ and CPF end with the last registration's values when there is one.
  // Never raises: false when retConsCad or its infCons is absent or a field could not be
  // read (the fields read before it keep their values).
  bool LerXML();

  pcn::TLeitor Leitor;
  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  util::DateTime dhCons;
  int cUF = 0;
  TInfCadCollection InfCad;
  std::string failure;  // why the last read gave false (ReadWithoutRaising)

 private:
  void LerDocumentos();
  void LerCadastro(TInfCadCollectionItem& cadastro);
};

}  // namespace nfe
