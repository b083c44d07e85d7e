#pragma once
// The event batch and the writer of its envEvento request. The events are filled by the
// caller; GerarXML computes each event's Id, writes the request into Gerador and turns
// every problem of the data into an alert instead of stopping.
#include <cstdint>
#include <string>

#include "dfe/layout/gerador.h"
#include "dfe/layout/signature.h"
#include "nfe/inf_evento.h"
#include "nfe/model/nfe_tree_list.h"
#include "nfe/ret_inf_evento.h"

namespace nfe {

struct TInfEventoCollectionItem : pcn::TGrupoCopiavel<TInfEventoCollectionItem> {
  TInfEvento InfEvento;
  pcn::TSignature signature;   // written after infEvento when its URI is set
  TRetInfEvento RetInfEvento;  // the tax service's answer to this event
  std::string XML;             // the signed event as sent
};
using TInfEventoCollection = pcn::TOwningList<TInfEventoCollectionItem>;

class TEventoNFe {
 public:
  // Writes envEvento into Gerador.ArquivoFormatoXML (emptied first) and stores each
  // event's Id. True when Gerador.ListaDeAlertas is empty afterwards: the alerts of earlier
  // calls stay, so a caller that generates again uses a fresh object.
  bool GerarXML();

  // The request file name for events of that type: the batch number or the first event's
  // key digits followed by the type's suffix. Raises EventoException for other types.
  std::string ObterNomeArquivo(pcn::TpcnTpEvento tpEvento) const;

  pcn::TGerador Gerador;
  std::int64_t idLote = 0;
  TInfEventoCollection Evento;
  std::string Versao;  // written in every versao attribute and as verEvento

 private:
  void GerarEvento(TInfEventoCollectionItem& item);
  void GerarAutor(const TInfEvento& evento);
  // Field IDs of the CPF and CNPJ alternatives of one document.
  struct IdsDocumento {
    const char* cpf;
    const char* cnpj;
  };
  // CPF for 11 digits, CNPJ for 14, with the check-digit alert; nothing for other lengths.
  void GerarCPFouCNPJ(const IdsDocumento& ids, const std::string& digitos);
  void GerarDetalhes(const TInfEvento& evento);
  void GerarEPEC(const TInfEvento& evento);
  void GerarDestinatarioEPEC(const TDestinatario& dest);
  void GerarProrrogacao(const TDetEvento& det);
  void GerarComprovanteEntrega(const TDetEvento& det);
  void GerarAtorInteressado(const TDetEvento& det);
  void GerarAutorDoEvento(const TDetEvento& det);
  // True for a key written as its 44 digits alone, with the check digit, state, month and
  // issuer document valid: a key with separators is refused by the tax service.
  static bool ChaveValida(const std::string& chave);
  // YYYY-MM-DDThh:mm:ss followed by the offset of the state of `codigoUF` at that moment.
  static std::string DataHoraComFuso(util::DateTime dataHora, int codigoUF);
};

}  // namespace nfe
