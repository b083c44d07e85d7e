/*
 * Gives callers one object for certificates, hashing, XML signing and HTTP, and forwards the work
 * to three replaceable strategies that refer back to it. Clear creates base strategies and the
 * SetSSL...Lib methods swap them. The certificate source is kept as four settings; changing one
 * clears those it excludes and unloads a certificate already read, so the next use loads from the
 * new source. Enviar loads the certificate if HTTP needs it, then sends under secaoEnvio_ or
 * through a worker thread bounded by timeOut_.
 */
#include "dfe/dfe_ssl.h"

#include "dfe/base/byte_encoding.h"
#include "dfe/base/dfe_exception.h"
#include "dfe/base/validador.h"
#include "dfe/http_curl.h"
#include "dfe/numero_serie.h"
#include "dfe/ssl_openssl_crypt.h"
#include "dfe/xml_sign_libxml2.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_text.h"

#include <openssl/hmac.h>

#include <fstream>
#include <sstream>

namespace {

const char kMimeSoap[] = "application/soap+xml; charset=utf-8";

// Both list overloads must build their text here to agree: {"a", "b"} gives "a\r\nb\r\n", 6 bytes.
// A list without lines gives an empty text, which they reject as "Stream vazio".
std::string TextoDaLista(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const auto& linha : linhas) texto += linha + "\r\n";
  return texto;
}

const EVP_MD* DigestHMAC(TSSLDgst digest) {
  switch (digest) {
    case dgstMD5: return EVP_md5();
    case dgstSHA:
    case dgstSHA1: return EVP_sha1();
    case dgstSHA256: return EVP_sha256();
    case dgstSHA512: return EVP_sha512();
    default: throw EZOViDFeException(std::string("Digest ") + NomeDgst(digest) + " não suportado em CalcHMAC");
  }
}

}  // namespace

TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL() {
  // Every abandoned worker is told to abort before the first is destroyed. The list is emptied
  // while secaoEnvio_, which the workers were given by reference, still exists.
  for (auto& envio : enviosAbandonados_) envio->Abort();
  enviosAbandonados_.clear();
  if (cryptClass_) cryptClass_->DescarregarCertificado();
}

// Replaces all three strategies, so whatever the old ones held, such as a loaded certificate, goes
// with them. caBundle_, antesDeAssinar_, QuandoSelecionarCertificado and the abandoned sends are
// left as they are.
void TDFeSSL::Clear() {
  sslCryptLib_ = TSSLCryptLib::cryNone;
  sslHttpLib_ = TSSLHttpLib::httpNone;
  sslXmlSignLib_ = TSSLXmlSignLib::xsNone;
  sslType_ = TSSLType::LT_TLSv1_2;
  SSLDgst = dgstSHA1;
  StoreLocation = slCurrentUser;
  StoreName = "My";
  StorePath.clear();
  arquivoPFX_.clear();
  dadosPFX_.clear();
  urlPFX_.clear();
  numeroSerie_.clear();
  senha_ = {};
  proxyHost_.clear();
  proxyPort_.clear();
  proxyUser_.clear();
  proxyPass_.clear();
  timeOut_ = 5000;
  timeOutPorThread_ = false;
  nameSpaceURI_.clear();
  useCertificateHTTP_ = true;
  cryptClass_ = std::make_unique<TDFeSSLCryptClass>(*this);
  httpClass_ = std::make_unique<TDFeSSLHttpClass>(*this);
  xmlSignClass_ = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

// A reference taken earlier from SSLCryptClass() dangles after a swap. cryWinCrypt and cryOpenSSL
// share one class, yet changing between them still creates a new object that has to load the
// certificate again.
void TDFeSSL::SetSSLCryptLib(TSSLCryptLib value) {
  if (value == sslCryptLib_) return;
  switch (value) {
    case TSSLCryptLib::cryCapicom:
      throw EZOViDFeException("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
    case TSSLCryptLib::cryWinCrypt:
    case TSSLCryptLib::cryOpenSSL: cryptClass_ = std::make_unique<TDFeOpenSSLCrypt>(*this); break;
    default: cryptClass_ = std::make_unique<TDFeSSLCryptClass>(*this); break;
  }
  // Stored last, so a refused value leaves the old strategy and the old enumeration in force.
  sslCryptLib_ = value;
}

// Setting the value already in force returns early and so keeps a transport installed through
// DefinirSSLHttpClass, which does not touch sslHttpLib_. A different accepted value replaces that
// transport.
void TDFeSSL::SetSSLHttpLib(TSSLHttpLib value) {
  if (value == sslHttpLib_) return;
  if (value == TSSLHttpLib::httpIndy) {
    throw EZOViDFeException("Suporte a \"httpIndy\" não disponível nesta plataforma");
  }
  if (value == TSSLHttpLib::httpWinINet || value == TSSLHttpLib::httpWinHttp || value == TSSLHttpLib::httpOpenSSL)
    httpClass_ = std::make_unique<TDFeHttpCurl>(*this);
  else
    httpClass_ = std::make_unique<TDFeSSLHttpClass>(*this);
  sslHttpLib_ = value;
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib value) {
  if (value == sslXmlSignLib_) return;
  switch (value) {
    case TSSLXmlSignLib::xsXmlSec:
      throw EZOViDFeException(
          "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}");
    case TSSLXmlSignLib::xsMsXmlCapicom:
      throw EZOViDFeException(
          "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação {$DEFINE "
          "DFE_SEM_CAPICOM}");
    case TSSLXmlSignLib::xsMsXml: throw EZOViDFeException("Suporte a \"xsMsXml\" disponível apenas em MSWINDOWS");
    case TSSLXmlSignLib::xsLibXml2: xmlSignClass_ = std::make_unique<TDFeSSLXmlSignLibXml2>(*this); break;
    default: xmlSignClass_ = std::make_unique<TDFeSSLXmlSignClass>(*this); break;
  }
  sslXmlSignLib_ = value;
}

void TDFeSSL::DescarregarSeLido() {
  if (cryptClass_->CertificadoLido()) DescarregarCertificado();
}

// urlPFX_ stays set, and SetURLPFX likewise keeps the file, because the crypt class uses the two
// together: the file is the local copy of what the URL delivers. An empty value clears only its
// own setting.
void TDFeSSL::SetArquivoPFX(const std::string& value) {
  if (value == arquivoPFX_) return;
  arquivoPFX_ = value;
  if (!value.empty()) {
    numeroSerie_.clear();
    dadosPFX_.clear();
  }
  DescarregarSeLido();
}

// The bytes exclude all other sources. The crypt class also calls this while loading from a file
// or URL, so those settings are then emptied and the bytes become the source of the next load.
void TDFeSSL::SetDadosPFX(const std::string& value) {
  if (value == dadosPFX_) return;
  dadosPFX_ = value;
  if (!value.empty()) {
    arquivoPFX_.clear();
    urlPFX_.clear();
    numeroSerie_.clear();
  }
  DescarregarSeLido();
}

void TDFeSSL::SetURLPFX(const std::string& value) {
  if (value == urlPFX_) return;
  urlPFX_ = value;
  if (!value.empty()) {
    numeroSerie_.clear();
    dadosPFX_.clear();
  }
  DescarregarSeLido();
}

// Compares the normalised form, so the same serial written with blanks or in lower case does not
// unload the certificate.
void TDFeSSL::SetNumeroSerie(const std::string& value) {
  const std::string normalizado = dfe::NormalizarNumeroSerie(value);
  if (normalizado == numeroSerie_) return;
  numeroSerie_ = normalizado;
  if (!normalizado.empty()) {
    arquivoPFX_.clear();
    dadosPFX_.clear();
    urlPFX_.clear();
  }
  DescarregarSeLido();
}

std::string TDFeSSL::Senha() const { return senha_.Senha(); }

void TDFeSSL::SetSenha(const std::string& value) {
  if (senha_.Definir(value)) DescarregarSeLido();
}

bool TDFeSSL::CertificadoLido() const { return cryptClass_->CertificadoLido(); }

const TDFeCertHandle* TDFeSSL::CertHandle() { return cryptClass_->GetCertHandle(); }
std::string TDFeSSL::CertNumeroSerie() { return cryptClass_->CertNumeroSerie(); }
util::DateTime TDFeSSL::CertDataVenc() { return cryptClass_->CertDataVenc(); }
std::string TDFeSSL::CertCertificadora() { return cryptClass_->CertCertificadora(); }
std::string TDFeSSL::CertIssuerName() { return cryptClass_->CertIssuerName(); }
std::string TDFeSSL::CertSubjectName() { return cryptClass_->CertSubjectName(); }
std::string TDFeSSL::CertRazaoSocial() { return cryptClass_->CertRazaoSocial(); }
std::string TDFeSSL::CertCNPJ() { return cryptClass_->CertCNPJ(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return cryptClass_->CertTipo(); }
TDadosCertificado& TDFeSSL::DadosCertificado() { return cryptClass_->DadosCertificado(); }
TListaCertificados& TDFeSSL::ListaCertificados() { return cryptClass_->ListaCertificados(); }
int TDFeSSL::HTTPResultCode() const { return httpClass_->HTTPResultCode; }
int TDFeSSL::InternalErrorCode() const { return httpClass_->InternalErrorCode; }

std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr) {
  // Noted before signing, since the signed text may come back without the declaration or with
  // another one. When this stays empty, the signed text is returned untouched.
  const std::string declaracao =
      util::DeclaracaoIndicaUTF8(ConteudoXML) ? util::LocalizarDeclaracaoXML(ConteudoXML) : std::string();
  // The handler works on a copy. Any change to it counts as the finished signature: the copy is
  // returned as it is, skipping the strategy and the declaration step below. An unchanged copy
  // lets normal signing go on.
  if (antesDeAssinar_) {
    std::string copia = ConteudoXML;
    antesDeAssinar_(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
    if (copia != ConteudoXML) return copia;
  }
  std::string assinado = xmlSignClass_->Assinar(
      ConteudoXML, {docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr});
  if (!declaracao.empty()) {
    const std::string atual = util::LocalizarDeclaracaoXML(assinado);
    // rfind with position 0 tests only the start of the text. Without a declaration there the
    // original is put in front; a different one is overwritten in place rather than doubled.
    if (atual.empty() || assinado.rfind("<?", 0) != 0) {
      assinado = declaracao + assinado;
    } else if (atual != declaracao) {
      assinado.replace(assinado.find(atual), atual.size(), declaracao);
    }
  }
  return assinado;
}

bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) {
  MsgErro.clear();
  if (ArqSchema.empty()) throw EZOViDFeException("Arquivo de Schema não especificado");
  if (!util::FileExists(ArqSchema)) throw EZOViDFeException("Arquivo \r\n" + ArqSchema + "\r\nNão encontrado");
  return xmlSignClass_->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                                  const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr) {
  MsgErro.clear();
  // The empty first field is the docElement position that Assinar fills.
  return xmlSignClass_->VerificarAssinatura(ConteudoXML, MsgErro,
                                            {"", infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr});
}

bool TDFeSSL::VerificarAssinaturaDoCertificado(const std::string& ConteudoXML, std::string& MsgErro,
                                               const std::string& infElement, const dfe::Emitter& emitente) {
  MsgErro.clear();
  // Only a loading failure becomes false with a reason in MsgErro; an exception from the
  // verification itself still reaches the caller.
  try {
    CarregarCertificadoSeNecessario();
  } catch (const std::exception& e) {
    MsgErro = std::string("Certificado digital que assina os documentos não carregado: ") + e.what();
    return false;
  }
  return xmlSignClass_->VerificarAssinaturaDoCertificado(ConteudoXML, MsgErro, {"", infElement, "", "", "", ""},
                                                         emitente);
}

std::string TDFeSSL::Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                            const std::string& AMimeType, const std::string& AAuthorizationHeader,
                            bool AValidateReturnCode, std::size_t AMaxAnswerBytes) {
  // Done before the lock is taken and before EnviarPorThread fixes its deadline, so reading the
  // certificate does not use up the time-out.
  if (UseCertificateHTTP()) CarregarCertificadoSeNecessario();
  const std::string mime = AMimeType.empty() ? std::string(kMimeSoap) : AMimeType;
  if (timeOutPorThread_) return EnviarPorThread(ConteudoXML, AURL, ASoapAction, mime, AMaxAnswerBytes);
  // httpClass_ is shared, so the answer limit and the request it applies to stay under one lock;
  // otherwise another Enviar could change the limit in between.
  std::lock_guard<std::mutex> secao(secaoEnvio_);
  httpClass_->RequestMaxAnswerBytes = AMaxAnswerBytes;
  return httpClass_->Enviar(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader, AValidateReturnCode);
}

// Waits for a worker until the deadline at most. One still running then is aborted and kept in
// enviosAbandonados_, because its thread may go on using its objects after this method ends.
std::string TDFeSSL::EnviarPorThread(const std::string& ConteudoXML, const std::string& AURL,
                                     const std::string& ASoapAction, const std::string& AMimeType,
                                     std::size_t AMaxAnswerBytes) {
  // Abandoned workers that have finished are released here, on the next threaded send; the
  // destructor handles the rest.
  std::erase_if(enviosAbandonados_, [](const auto& envio) { return envio->Done(); });
  // Fixed before the transport and worker exist, so their set-up counts too: a timeOut_ of 5000
  // allows 5 seconds from this line.
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeOut_);
  // The worker gets its own transport, since it may outlive this call while httpClass_ serves
  // another request or is replaced.
  std::unique_ptr<TDFeSSLHttpClass> http = httpClass_->NovaInstancia();
  http->RequestMaxAnswerBytes = AMaxAnswerBytes;
  auto envio =
      std::make_unique<TDFeSendThread>(std::move(http), secaoEnvio_, ConteudoXML, AURL, ASoapAction, AMimeType);
  envio->AguardarAte(prazo);
  // Both are copied out now because envio is null once moved into the abandoned list.
  const std::string resposta = envio->Response();
  const std::string erro = envio->ExceptMessage();
  if (!envio->Done()) {
    envio->Abort();
    enviosAbandonados_.push_back(std::move(envio));
  }
  // An error takes precedence over any answer; without one, an empty answer is reported as a
  // time-out.
  if (!erro.empty()) throw EZOViDFeException("Erro na thread de envio: " + erro);
  if (resposta.empty()) throw EZOViDFeException("Timeout - Não foi possível obter a resposta do servidor");
  return resposta;
}

void TDFeSSL::HTTPMethod(const std::string& AMethod, const std::string& AURL) {
  httpClass_->RequestMaxAnswerBytes = TDFeSSLHttpClass::kNoAnswerLimit;
  httpClass_->HTTPMethod(AMethod, AURL);
}

std::string TDFeSSL::HTTPGet(const std::string& AURL) {
  httpClass_->Clear();
  httpClass_->HTTPMethod("GET", AURL);
  return httpClass_->DataResp;
}

std::string TDFeSSL::HTTPPost(const std::string& ADataToSend, const std::string& AURL) {
  httpClass_->Clear();
  httpClass_->DataReq = ADataToSend;
  httpClass_->HTTPMethod("POST", AURL);
  return httpClass_->DataResp;
}

// ModoSaida changes only the rendering: an unsigned SHA-1 has 20 bytes, giving 40 characters as
// outHexa, 28 as outBase64 and the raw 20 bytes otherwise.
std::string TDFeSSL::CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  if (AStream == nullptr) throw EZOViDFeException("Stream inválido");
  // At the end, tellg gives 0 for an empty stream and -1 after a failure, and both are refused.
  // The position stays there, so the strategy has to rewind before reading.
  AStream->seekg(0, std::ios::end);
  if (AStream->tellg() <= 0) throw EZOViDFeException("Stream vazio");
  const std::string hash = cryptClass_->CalcHash(*AStream, Digest, Assina);
  switch (ModoSaida) {
    case outHexa: return dfe::BytesParaHexa(hash);
    case outBase64: return util::Trim(dfe::CodificarBase64(hash));
    default: return hash;
  }
}

std::string TDFeSSL::CalcHash(const std::string& AString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina) {
  std::istringstream stream(AString);
  return CalcHash(&stream, Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                              bool Assina) {
  return CalcHash(TextoDaLista(AStringList), Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                     bool Assina) {
  std::ifstream arquivo(NomeArquivo, std::ios::binary);
  // A file that cannot be opened goes on as null and ends in "Stream inválido", while an empty one
  // gives "Stream vazio".
  return CalcHash(arquivo ? &arquivo : nullptr, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  if (AStream == nullptr) throw EZOViDFeException("Stream inválido");
  AStream->seekg(0, std::ios::end);
  if (AStream->tellg() <= 0) throw EZOViDFeException("Stream vazio");
  // An empty Hash throws, so it cannot be confused with a failed comparison.
  if (Hash.empty()) throw EZOViDFeException("Hash vazio");
  return cryptClass_->ValidarHash(*AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::string& AString, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  std::istringstream stream(AString);
  return ValidarHash(&stream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado) {
  return ValidarHash(TextoDaLista(AStringList), Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarAssinaturaDoCertificado(const std::string& AString, TSSLDgst Digest, const std::string& Assinatura,
                                             const std::string& DadosX509Base64) {
  if (AString.empty()) throw EZOViDFeException("Stream vazio");
  if (Assinatura.empty()) throw EZOViDFeException("Hash vazio");
  std::istringstream stream(AString);
  return cryptClass_->ValidarAssinaturaDoCertificado(stream, Digest, Assinatura, DadosX509Base64);
}

std::string TDFeSSL::SignerFault(const std::string& DadosX509Base64, const dfe::Emitter& emitente) {
  return cryptClass_->SignerFault(DadosX509Base64, emitente);
}

// Returns raw bytes, 32 for dgstSHA256 and 64 for dgstSHA512. The buffer fits OpenSSL's largest
// digest and tamanho gives the used part; the string needs that length because the bytes may
// include zeros.
std::string TDFeSSL::CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest) {
  unsigned char resultado[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  if (HMAC(DigestHMAC(Digest), AKey.data(), static_cast<int>(AKey.size()),
           reinterpret_cast<const unsigned char*>(BinaryString.data()), BinaryString.size(), resultado,
           &tamanho) == nullptr) {
    throw EZOViDFeException("CalcHMAC");
  }
  return std::string(reinterpret_cast<char*>(resultado), tamanho);
}

void TDFeSSL::CarregarCertificado() { cryptClass_->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario() {
  if (!CertificadoLido()) CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado() {
  if (cryptClass_) cryptClass_->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { cryptClass_->LerCertificadosStore(); }

std::string TDFeSSL::SelecionarCertificado() { return cryptClass_->SelecionarCertificado(); }

// Unloads first, so even an empty argument, which returns false, leaves no certificate loaded.
bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  if (DadosX509Base64.empty()) return false;
  return cryptClass_->CarregarCertificadoPublico(DadosX509Base64);
}

// Compares the first eight digits, which all branches of a company share: 12.345.678/0001-95
// matches any certificate number starting with 12345678. A number without 14 digits on either
// side, such as an 11-digit CPF, ends the check silently. The document is measured first, so a CPF
// document does not make CertCNPJ load a certificate.
void TDFeSSL::ValidarCNPJCertificado(const std::string& CNPJDocumento) {
  const std::string documento = util::SomenteDigitos(CNPJDocumento);
  if (documento.size() != 14) return;
  const std::string certificado = util::SomenteDigitos(CertCNPJ());
  if (certificado.size() != 14) return;
  const std::string mensagem = dfe::MensagemValidacaoCNPJ(documento);
  if (!mensagem.empty()) throw EZOViDFeException("Erro CNPJ Documento: " + mensagem);
  if (documento.substr(0, 8) != certificado.substr(0, 8)) {
    throw EZOViDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
  }
}
