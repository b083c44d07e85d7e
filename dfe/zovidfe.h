#pragma once
// Base of every fiscal-document component: owns the settings tree, the security facade,
// the schema-file list and the in-memory service-address table; saves XML files by the
// folder rules, reports failures through the host's log handler and raises them as
// EZOViDFeException, finds schema files by version and looks up service addresses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dfe/configuracoes.h"
#include "dfe/dfe_ssl_fwd.h"
#include "dfe/layout/codes_identification.h"
#include "util/ini_file.h"

class IZOViMail;

// Receives each log line; setting Tratado tells the component the host handled it.
using TZOViGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;
// Replaces the HTTP send of the SOAP services.
using TZOViDFeOnTransmit = std::function<void(const std::string& Dados, const std::string& URL,
                                              const std::string& SoapAction, const std::string& MimeType,
                                              std::string& Resposta, int& HTTPResultCode, int& InternalErrorCode)>;
// Asked after a failed send: may ask for a retry or mark the failure handled.
using TZOViDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
                       const std::string& SoapAction, bool& Retentar, bool& Tratado)>;

class TZOViDFe {
 public:
  // Builds a component of type T (this class or a descendant) and then fills its
  // settings tree and facade, so that the descendant's own tree and namespace are used.
  template <class T, class... Args>
  static std::unique_ptr<T> Criar(Args&&... args) {
    std::unique_ptr<T> componente(new T(std::forward<Args>(args)...));
    componente->Inicializar();
    return componente;
  }

  // `ssl` is the security facade (a TDFeSSL in the program, any IDFeSSL in tests).
  explicit TZOViDFe(std::unique_ptr<IDFeSSL> ssl);
  virtual ~TZOViDFe();
  TZOViDFe(const TZOViDFe&) = delete;
  TZOViDFe& operator=(const TZOViDFe&) = delete;

  TConfiguracoes& Configuracoes() const { return *configuracoes_; }
  IDFeSSL& SSL() const { return *ssl_; }

  // Optional link, never owned: whoever destroys the mail component first calls SetMAIL(nullptr).
  IZOViMail* MAIL() const { return mail_; }
  void SetMAIL(IZOViMail* mail) { mail_ = mail; }

  TZOViDFeOnTransmit OnTransmit;
  TZOViDFeOnTransmitError OnTransmitError;
  std::function<void()> OnStatusChange;
  TZOViGravarLog OnGerarLog;
  const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return ssl_->AntesDeAssinar(); }
  void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar handler) { ssl_->SetAntesDeAssinar(std::move(handler)); }

  // Saves a document as UTF-8 with exactly one UTF-8 declaration. The folder is the one
  // in NomeArquivo, else aPath, else PathSalvar. A failure is reported through
  // GerarException: false when the host handled it, else EZOViDFeException.
  bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath = {},
              bool ConteudoEhUTF8 = false);
  // Logs "ERRO: " + Msg (+ "\r\n" + E's message) and, unless the log handler marks it
  // handled, raises EZOViDFeException with Msg (+ "\r\n" + E's message).
  void GerarException(const std::string& Msg, const std::exception* E = nullptr);
  void FazerLog(const std::string& Msg, bool& Tratado);

  // Sends a document by e-mail through the linked mail component.
  virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem = nullptr,
                           const std::vector<std::string>* sCC = nullptr,
                           const std::vector<std::string>* Anexos = nullptr, const std::string* StreamNFe = nullptr,
                           const std::string& NomeArq = {}, const std::vector<std::string>* sReplyTo = nullptr,
                           const std::vector<std::string>* sBCC = nullptr);

  // Schema files.
  virtual std::string ObterNomeSchemaServico(const std::string& NomeServico);
  virtual std::string ExtrairVersaoNomeSchema(const std::string& NomeArquivo);
  virtual std::string VersaoParaTexto(double Versao);
  virtual double TextoParaVersao(const std::string& texto);
  // The schema file for a wanted version (the exact one, else the highest one not above
  // it); Versao becomes the version found (0 when none).
  virtual std::string LocalizarArquivoSchema(const std::string& NomeSchema, double& Versao);

  virtual std::string GetNomeModeloDFe();
  virtual std::string GetNameSpaceURI();

  // Service-address table.
  virtual void CarregarParametrosServicos(bool ApenasSeNecessario = true);
  virtual double LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF,
                                   pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                   double VersaoBase);
  virtual std::string LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     pcn::TpcnTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase);
  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, pcn::TpcnTipoAmbiente TipoAmbiente,
                          const std::string& NomeServico, double& Versao, std::string& URL, std::string& Servico,
                          std::string& SoapAction);
  void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, pcn::TpcnTipoAmbiente TipoAmbiente,
                          const std::string& NomeServico, double& Versao, std::string& URL);
  void LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                               std::string& URL);
  void LerDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                   std::string& Servico) {
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
  }

 protected:
  virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();
  void Inicializar();

  std::unique_ptr<util::IniFile> paramsServicos_;
  bool paramsCarregados_ = false;
  std::string separadorVersao_ = "_v";

 private:
  std::unique_ptr<IDFeSSL> ssl_;
  std::unique_ptr<TConfiguracoes> configuracoes_;
  IZOViMail* mail_ = nullptr;
  std::vector<std::string> schemas_;
  std::string pastaSchemas_;
};
