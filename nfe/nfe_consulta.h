#pragma once
// TNFeConsulta: asks the situation of one access key (consSitNFe) and brings the
// authorisation, cancellation or events found back into the loaded document of that key.
#include <memory>
#include <string>

#include "nfe/answer_header.h"
#include "nfe/model/proc_nfe.h"
#include "nfe/nfe_web_service.h"
#include "nfe/ret_cons_sit_nfe.h"
#include "util/strings.h"

class NotaFiscal;
class TNotasFiscais;

class TNFeConsulta : public TNFeWebService {
 public:
  TNFeConsulta(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais);

  // Empties the answer; NFeChave and ExtrairEventos stay.
  void Clear() override;

  const std::string& NFeChave() const { return nfeChave_; }
  // A new key must be a valid access key once its punctuation is dropped; raises
  // EZOViNFeException "Chave "<as written>" inválida." otherwise. The digits are kept.
  void SetNFeChave(const std::string& value);
  bool ExtrairEventos = false;

  // The authorisation, cancellation or cancellation event found.
  const std::string& Protocolo() const { return protocolo_; }
  util::DateTime DhRecbto() const { return dhRecbto_; }
  const std::string& XMotivo() const { return cabecalho_.xMotivo; }
  const std::string& versao() const { return cabecalho_.versao; }
  pcn::TpcnTipoAmbiente TpAmb() const { return cabecalho_.tpAmb; }
  const std::string& verAplic() const { return cabecalho_.verAplic; }
  int cStat() const { return cabecalho_.cStat; }
  int cUF() const { return cabecalho_.cUF; }
  // The document with its events (NFeDFe) when the answer carries events.
  const std::string& RetNFeDFe() const { return retNFeDFe_; }
  const pcn::TProcNFe& protNFe() const { return protNFe_; }
  const nfe::TRetCancNFe& retCancNFe() const { return retCancNFe_; }
  const nfe::TRetEventoNFeCollection& procEventoNFe() const { return procEventoNFe_; }

 protected:
  std::string NomeClasse() const override { return "TNFeConsulta"; }
  // The address of the key's model and state (or the virtual SEFAZ), in the environment of
  // the loaded documents.
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True when the key's document was processed (nfe::Processed) or cancelled
  // (nfe::CancellationConfirmed); the loaded document of the key then takes the answer.
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
  std::string GerarCUFSoap() override;
  std::string ObterPrefixoArquivo() override { return util::Trim(nfeChave_); }

 private:
  void LerRetorno(const nfe::TRetConsSitNFe& retorno);
  void AtualizarNota(NotaFiscal& nota, const nfe::TRetConsSitNFe& retorno, const std::string& eventos);
  // The answer processed the document only when its protocol is this document's
  // (nfe::RequireProtocolOf) and gives the answer's verdict (nfe::SameVerdict): a protocol that
  // denies what the answer authorises, or the reverse, is no word on the document. Raises
  // EZOViNFeException naming what does not match.
  void RequireProtocolOfTheAnswer(NotaFiscal& nota) const;
  // The answer's registered events: from the first procEventoNFe to the end of the answer.
  std::string TextoDosEventos() const;
  void GravarEventos(const std::string& eventos);

  TNotasFiscais& notasFiscais_;
  std::string nfeChave_;
  nfe::AnswerHeader cabecalho_;
  std::string protocolo_;
  util::DateTime dhRecbto_;
  std::string retNFeDFe_;
  pcn::TProcNFe protNFe_;
  nfe::TRetCancNFe retCancNFe_;
  nfe::TRetEventoNFeCollection procEventoNFe_;
};
