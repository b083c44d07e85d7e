/*
 * Carries the common work of a fiscal-document component: it hands the settings to the security
 * facade, saves XML, mails documents and turns failures into log lines and exceptions.
 * Construction has two stages: the constructor takes only the facade, and Criar then runs
 * Inicializar, which must come before anything that reads the settings. Gravar sends its failures
 * through GerarException, where the host's log handler decides whether they are raised;
 * EnviarEmail raises directly, without asking it.
 */
#include "dfe/zovidfe.h"

#include "dfe/answer_failure.h"
#include "dfe/base/dfe_exception.h"
#include "dfe/declaracao_xml.h"
#include "dfe/zovimail.h"
#include "util/files.h"
#include "util/strings.h"

TZOViDFe::TZOViDFe(std::unique_ptr<IDFeSSL> ssl) : ssl_(std::move(ssl)) {
  // Tests the member, since the parameter is already empty after the move.
  if (!ssl_) throw EZOViDFeException("Componente sem o objeto de segurança (TDFeSSL)");
}

TZOViDFe::~TZOViDFe() = default;

std::unique_ptr<TConfiguracoes> TZOViDFe::CriarConfiguracoes() { return TConfiguracoes::Criar(this); }

// Runs after construction because CriarConfiguracoes and GetNameSpaceURI are virtual: called from
// this class's constructor, they would not reach a descendant's overrides.
void TZOViDFe::Inicializar() {
  configuracoes_ = CriarConfiguracoes();
  const TCertificadosConf& certificados = configuracoes_->Certificados();
  const TWebServicesConf& webServices = configuracoes_->WebServices();
  const TGeralConf& geral = configuracoes_->Geral();
  ssl_->SetURLPFX(certificados.URLPFX());
  ssl_->SetArquivoPFX(certificados.ArquivoPFX());
  ssl_->SetDadosPFX(certificados.DadosPFX());
  ssl_->SetNameSpaceURI(GetNameSpaceURI());
  ssl_->SetNumeroSerie(certificados.NumeroSerie());
  ssl_->SetSenha(certificados.Senha());
  ssl_->SetProxyHost(webServices.ProxyHost());
  ssl_->SetProxyPass(webServices.ProxyPass());
  ssl_->SetProxyPort(webServices.ProxyPort());
  ssl_->SetProxyUser(webServices.ProxyUser());
  ssl_->SetTimeOut(webServices.TimeOut());
  ssl_->SetTimeOutPorThread(webServices.TimeOutPorThread());
  ssl_->SetSSLCryptLib(geral.SSLCryptLib());
  ssl_->SetSSLHttpLib(geral.SSLHttpLib());
  ssl_->SetSSLXmlSignLib(geral.SSLXmlSignLib());
  // The table and its flag are dropped together: with the flag still set,
  // CarregarParametrosServicos(true) would return early and the lookups would use a null table.
  paramsServicos_.reset();
  paramsCarregados_ = false;
}

std::string TZOViDFe::GetNomeModeloDFe() { return {}; }

std::string TZOViDFe::GetNameSpaceURI() { return {}; }

// With this empty default, LerServicoDeParams skips the schema search and takes the version from
// the address table.
std::string TZOViDFe::ObterNomeSchemaServico(const std::string&) { return {}; }

void TZOViDFe::FazerLog(const std::string& Msg, bool& Tratado) {
  Tratado = false;
  if (!Msg.empty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

void TZOViDFe::GerarException(const std::string& Msg, const std::exception* E) {
  std::string texto = Msg;
  if (E != nullptr) texto += std::string("\r\n") + E->what();
  bool tratado = false;
  FazerLog("ERRO: " + texto, tratado);
  // A handled failure makes this method return, so callers need their own failure result after the
  // call, as Gravar has.
  if (tratado) return;
  // A failure that kept what the transport had keeps it under the text added here.
  if (const auto* falha = dynamic_cast<const dfe::EAnswerFailure*>(E))
    throw dfe::EAnswerFailure(texto, falha->Answer());
  throw EZOViDFeException(texto);
}

bool TZOViDFe::Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath,
                      bool ConteudoEhUTF8) {
  // The name check is inside the try too, so the host's handler can also settle a missing file
  // name.
  try {
    const std::string nome = util::ExtractFileName(NomeArquivo);
    if (nome.empty()) throw EZOViDFeException("Nome de arquivo não informado");
    std::string pasta = util::ExtractFilePath(NomeArquivo);
    if (pasta.empty()) pasta = aPath;
    if (pasta.empty()) pasta = configuracoes_->Arquivos().PathSalvar();
    pasta = util::IncludeTrailingSlash(pasta);

    const std::string conteudo = util::ReplaceAll(ConteudoXML, "<-><->", "");
    const std::string arquivo = pasta + nome;
    util::ForceDirectories(pasta);
    // Empty content creates an empty file only where none exists; a document already saved under
    // that name is kept.
    if (conteudo.empty()) {
      if (!util::FileExists(arquivo)) util::WriteFileAtomic(arquivo, "");
      return true;
    }
    util::WriteFileAtomic(arquivo, dfe::XMLComDeclaracaoUTF8(conteudo, ConteudoEhUTF8));
    return true;
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
    return false;
  }
}

void TZOViDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                           const std::vector<std::string>* Anexos, const std::string* StreamNFe,
                           const std::string& NomeArq, const std::vector<std::string>* sReplyTo,
                           const std::vector<std::string>* sBCC) {
  if (mail_ == nullptr) throw EZOViDFeException("Componente ZOViMail não associado");
  mail_->Clear();
  mail_->AddAddress(sPara, "");
  mail_->SetSubject(sAssunto);
  if (sMensagem != nullptr) {
    std::string corpo;
    for (const std::string& linha : *sMensagem) corpo += linha + "\r\n";
    mail_->SetBody(corpo);
    std::string semMarcacao;
    bool dentroDeTag = false;
    // Drops the tags for the alternative body: "<b>Oi</b>" gives "Oi". The flag is set before the
    // copy test and cleared after it, so both brackets are left out.
    for (const char c : corpo) {
      if (c == '<') dentroDeTag = true;
      if (!dentroDeTag) semMarcacao += c;
      if (c == '>') dentroDeTag = false;
    }
    mail_->SetAltBody(semMarcacao);
  }
  mail_->ClearAttachments();
  if (StreamNFe != nullptr) mail_->AddAttachment(*StreamNFe, NomeArq);
  if (Anexos != nullptr)
    for (const std::string& anexo : *Anexos) mail_->AddAttachmentFile(anexo);
  if (sCC != nullptr)
    for (const std::string& email : *sCC) mail_->AddCC(email);
  if (sBCC != nullptr)
    for (const std::string& email : *sBCC) mail_->AddBCC(email);
  if (sReplyTo != nullptr)
    for (const std::string& email : *sReplyTo) mail_->AddReplyTo(email);
  mail_->Send();
}
