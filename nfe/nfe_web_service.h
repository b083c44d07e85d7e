#pragma once
// TNFeWebService: what every SEFAZ client of the NF-e component adds to the SOAP template:
// the address, namespace, action and version from the address table (with the virtual
// SEFAZ of the emission type), no SOAP header in layout 4.00, the versaoDados header
// element, the component's status while the call runs, and the unwrapping of the answer.
//
// A client sets its status, layout and file-name parts in its Clear (which its
// constructor runs) and overrides the template's steps; its answer fields stay after the
// call until its next Clear, which the next Executar performs first.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dfe/dfe_webservice.h"
#include "nfe/answer_header.h"
#include "nfe/model/nfe_codes.h"
#include "nfe/model/nfe_services.h"
#include "util/datetime.h"

class TConfiguracoesNFe;
class TZOViNFe;

class TNFeWebService : public TDFeWebService {
 public:
  explicit TNFeWebService(TZOViNFe& AOwner);

  // The template's Clear, status stIdle, and the client certificate on for HTTPS.
  void Clear() override;

  pcn::TStatusZOViNFe Status() const { return status_; }
  pcn::TLayOut Layout() const { return layout_; }

 protected:
  // The template's preparation; then the facade's SSL type and the header element are
  // kept, the header is dropped when SemCabecalhoSoap says so, and the component shows
  // this client's status.
  void PrepararServico() override;
  // The address of this client's layout for the configured model, state (or virtual
  // SEFAZ) and environment.
  void DefinirURL() override;
  // Restores what PrepararServico changed and sets the component's status back to stIdle.
  void EncerrarServico() override;
  std::string GerarVersaoDadosSoap() override;

  // Whether the envelope goes without a SOAP header: layout 4.00 of the settings.
  virtual bool SemCabecalhoSoap() const;
  // Puts back the SSL type and the header element kept by PrepararServico.
  void RestaurarServico();

  TZOViNFe& ZOViNFe() const { return zoviNFe_; }
  TConfiguracoesNFe& ConfiguracoesNFe() const;
  void SetLayout(pcn::TLayOut value) { layout_ = value; }
  // What a client's Clear sets: the status it shows, its layout and the file-name parts
  // of its saved request and answer.
  void Identificar(pcn::TStatusZOViNFe status, pcn::TLayOut layout, const std::string& arqEnv,
                   const std::string& arqResp);

  // The answer header a client shows before any answer: the settings' environment and state.
  nfe::AnswerHeader HeaderBeforeAnswer() const;

  // VersaoServico as a number; 0 when it is none.
  double VersaoServicoNumero() const;
  // Whether the settings' layout version is 4.00.
  bool VersaoDF400() const;
  // Whether the call goes to Bahia's NF-e services of layout 3.10 in normal emission, whose
  // service names differ from the other states'. `modeloNFe`: the call is for an NF-e.
  bool UsesBahia310Names(bool modeloNFe) const;
  // URL, Servico, SoapAction and VersaoServico ("0.00") of this client's layout in the
  // section of the model's name, the state part and the environment, starting the version
  // search from `versao`. The national environment ("AN") is looked up in the NF-e's
  // sections whatever the model.
  void LerServico(pcn::TpcnModeloDF modelo, const std::string& secaoUF, pcn::TpcnTipoAmbiente ambiente, double versao);
  // The address table's namespace and action when it gave them; otherwise the service
  // path (the WSDL prefix + `nome`) and that path followed by `acao`.
  void DefinirServicoEActionPadrao(const std::string& nome, const std::string& acao);
  // The service path (WSDL prefix + `nome`) as namespace and as action, whatever the table said.
  void DefinirServicoComoAcao(const std::string& nome);
  // The model named at positions 21-22 of a key; the settings' model for an empty key or
  // one whose model is unknown.
  pcn::TpcnModeloDF ModeloDaChave(const std::string& chave) const;

  // As the service's answer travels, the largest it can legally send (nfe::MaxAnswerBytes).
  std::size_t MaxAnswerBytes() const override;

  // The answer's fiscal XML (dfe::EnvelopeAnswer): RetornoWS, read in its declared encoding,
  // is refused when larger than the largest answer its service can legally send
  // (nfe::MaxAnswerBytes: "Resposta da SEFAZ com N bytes, além dos M que a maior resposta
  // deste serviço pode ter"), then parsed once by libxml2; the answer inside the result element
  // named one of `elementos` (case ignored) that the Body holds alone, or in the operation's
  // answer, as elements or as escaped text, every element of it in the NF-e namespace, becomes
  // RetWS as a text written from libxml2's tree, without prefixes; an empty one raises "Erro ao
  // obter resposta do webservice.". Returns RetWS, the text the answer readers take (they
  // decode each field's entities) and from which the XML pieces that are stored again are cut.
  // An envelope refused raises dfe::EAnswerFailure with the refusal's text, the HTTP status and
  // RetornoWS (TDFeWebService::ReadAnswer).
  std::string ExtrairRetorno(const std::vector<std::string>& elementos);
  // For a body that is no NF-e answer: the content of the first of `elementos` present in
  // RetornoWS (namespace prefixes tolerated, case ignored), as written, becomes RetWS,
  // unescaped once when it comes as escaped text instead of elements; RetornoWS and an escaped
  // body are read only as well-formed XML without a DOCTYPE, and one that is not raises as
  // ExtrairRetorno does.
  void ExtrairCorpo(const std::vector<std::string>& elementos);

  // Reports Msg through LevantarErro and stops the call even when the host handled it.
  [[noreturn]] void Interromper(const std::string& Msg);

  // The log texts: each "%s" of `formato` replaced by the next value, in order, each value
  // cut as a text of the answer (util::AnswerExcerpt).
  static std::string FormatarLog(std::string_view formato, std::initializer_list<std::string> valores);
  // A date-time of the log texts; empty for the empty date.
  static std::string DataHoraLog(util::DateTime valor);

 private:
  TZOViNFe& zoviNFe_;
  TSSLType sslTypeSalvo_ = TSSLType::LT_TLSv1_2;
  std::string headerElementSalvo_;
  pcn::TStatusZOViNFe status_ = pcn::TStatusZOViNFe::stIdle;
  pcn::TLayOut layout_ = pcn::TLayOut::LayNfeStatusServico;
};
