#pragma once
// The documents handed out by the distribution service, one per docZip of its answer: a
// summary of a document or of an event, an authorised document (read into the summary)
// or a registered event.
#include <cstdint>
#include <string>

#include "dfe/layout/codes_distribution.h"
#include "dfe/layout/codes_events.h"
#include "dfe/layout/codes_identification.h"
#include "nfe/model/nfe_tree_list.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace nfe {

struct TresDFe {
  std::string chDFe;
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  util::DateTime dhEmi;
  pcn::TpcnTipoNFe tpNF{};
  util::Currency vNF;
  std::string digVal;
  util::DateTime dhRecbto;
  std::string nProt;
  pcn::TSituacaoDFe cSitDFe{};
};

struct TresEvento {
  int cOrgao = 0;
  std::string CNPJCPF;
  std::string chDFe;
  util::DateTime dhEvento;
  pcn::TpcnTpEvento tpEvento{};
  std::int8_t nSeqEvento = 0;
  std::string xEvento;
  util::DateTime dhRecbto;
  std::string nProt;
};

struct TDetEventoCTe {
  std::string chCTe;
  pcn::TpcteModal modal{};
  util::DateTime dhEmi;
  std::string nProt;
  util::DateTime dhRecbto;
};

struct TDetEventoEmit {
  std::string CNPJ;
  std::string IE;
  std::string xNome;
};

struct TitensAverbadosCollectionItem : pcn::TGrupoCopiavel<TitensAverbadosCollectionItem> {
  util::DateTime dhEmbarque;
  util::DateTime dhAverbacao;
  std::string nDue;
  int nItem = 0;
  int nItemDue = 0;
  int qItem = 0;
  int motAlteracao = 0;
};
using TitensAverbadosCollection = pcn::TOwningList<TitensAverbadosCollectionItem>;

struct TprocEvento_DetEvento {
  std::string versao;
  std::string descEvento;
  std::string nProt;
  std::string xJust;
  std::string xCorrecao;
  int tpAutor = 0;
  std::string verAplic;
  TDetEventoCTe CTe;
  TDetEventoEmit emit;
  TitensAverbadosCollection itensAverbados;
};

struct TprocEvento_RetInfEvento {
  std::string Id;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chDFe;
  pcn::TpcnTpEvento tpEvento{};
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;  // never filled
  int cOrgaoAutor = 0;    // never filled
  util::DateTime dhRegEvento;
  std::string nProt;
};

struct TprocEvento {
  std::string Id;
  int cOrgao = 0;
  pcn::TpcnTipoAmbiente tpAmb{};
  std::string CNPJ;
  std::string chDFe;
  util::DateTime dhEvento;
  pcn::TpcnTpEvento tpEvento{};
  int nSeqEvento = 0;
  std::string verEvento;
  TprocEvento_DetEvento detEvento;
  TprocEvento_RetInfEvento RetinfEvento;
};

struct TdocZipCollectionItem : pcn::TGrupoCopiavel<TdocZipCollectionItem> {
  std::string NSU;
  pcn::TSchemaDFe schema{};
  std::string InfZip;  // the compressed content as received (Base64)
  TresDFe resDFe;
  TresEvento resEvento;
  TprocEvento procEvento;
  std::string XML;      // the group recognised in the content, behind a UTF-8 declaration
  std::string NomeArq;  // the file the distribution service saved the document in
};
using TdocZipCollection = pcn::TOwningList<TdocZipCollectionItem>;

}  // namespace nfe
