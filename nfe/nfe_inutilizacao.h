#pragma once
// TNFeInutilizacao: voids a range of unused document numbers (inutNFe, signed) and keeps
// the voiding proof (the signed request with its answer) as "<Id digits>-procInutNFe.xml".
#include <string>

#include "nfe/answer_header.h"
#include "nfe/nfe_web_service.h"
#include "util/datetime.h"

class TNFeInutilizacao : public TNFeWebService {
 public:
  explicit TNFeInutilizacao(TZOViNFe& AOwner);

  // Empties the answer; the range and the justification stay.
  void Clear() override;

  std::string CNPJ;
  int Modelo = 0;  // 55 or 65
  int Serie = 0;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;

  const std::string& Justificativa() const { return justificativa_; }
  // Stores the text trimmed. An empty text, or one shorter than 15 characters, is
  // reported through the component's error road with its message and leaves no
  // justification, so nothing is sent until a valid one is given.
  void SetJustificativa(const std::string& value);

  // The request's Id ("ID" + 41 digits).
  const std::string& ID() const { return id_; }
  const std::string& Protocolo() const { return protocolo_; }
  const std::string& versao() const { return cabecalho_.versao; }
  pcn::TpcnTipoAmbiente TpAmb() const { return cabecalho_.tpAmb; }
  const std::string& verAplic() const { return cabecalho_.verAplic; }
  int cStat() const { return cabecalho_.cStat; }
  const std::string& xMotivo() const { return cabecalho_.xMotivo; }
  int cUF() const { return cabecalho_.cUF; }
  util::DateTime dhRecbto() const { return dhRecbto_; }
  // The voiding proof, for a range voided now (102) or before (563).
  const std::string& XML_ProcInutNFe() const { return xmlProcInutNFe_; }
  // Where the proof goes: the voiding folder and the digits of ID.
  const std::string& NomeArquivo() const { return nomeArquivo_; }

 protected:
  std::string NomeClasse() const override { return "TNFeInutilizacao"; }
  // The address of the model's voiding service in the configured state (never a virtual
  // SEFAZ); raises EZOViNFeException "Modelo Inválido: " for a model other than 55 or 65.
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  // Writes and signs the request; without a justification nothing is sent.
  void DefinirDadosMsg() override;
  // True for 102 (voided). A range voided now or before (563) gets its proof, saved when
  // the settings say so.
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
  std::string ObterPrefixoArquivo() override;

 private:
  std::string justificativa_;
  std::string id_;
  nfe::AnswerHeader cabecalho_;
  std::string protocolo_;
  util::DateTime dhRecbto_;
  std::string xmlProcInutNFe_;
  std::string nomeArquivo_;
};
