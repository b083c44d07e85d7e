/*
 * Provides the base certificate strategy: it picks the source set in TDFeSSL, loads it and caches
 * the certificate's data for the getters, which load on demand. Decoding the PFX, reading its
 * data, hashing and store access are left to derived classes; here they throw or do nothing.
 * Loading from a file or URL ends in CarregarCertificadoDeDadosPFX, with the bytes handed over
 * through TDFeSSL.
 */
#include "dfe/dfe_ssl_crypt.h"

#include "dfe/dfe_ssl.h"
#include "util/files.h"

#include <sys/stat.h>

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& dfeSSL) : FpDFeSSL(dfeSSL) {}

// Has to throw on every path: the std::string and bool methods below end with this call and have
// no return statement.
void TDFeSSLCryptClass::NaoSuportado(const std::string& operacao) const {
  throw EZOViDFeException("\"" + operacao + "\" não suportado em: " + NomeClasse());
}

const TDFeCertHandle* TDFeSSLCryptClass::GetCertHandle() { return nullptr; }

std::string TDFeSSLCryptClass::GetCertPFXData() { return FpDFeSSL.DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX() {
  // Copied because SetDadosPFX empties ArquivoPFX in the facade.
  const std::string arquivo = FpDFeSSL.ArquivoPFX();
  if (!util::FileExists(arquivo)) throw EZOViDFeException("Arquivo: " + arquivo + " não encontrado");
  FpDFeSSL.SetDadosPFX(util::ReadFileBytes(arquivo));
  CarregarCertificadoDeDadosPFX();
}

// Uses the local file as a cache of the download. It is kept with more than 15 days left or if
// written today: 16 days left keeps it, 15 with yesterday's file downloads again. A local file
// that fails to load throws without trying the URL.
void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
  const std::string url = FpDFeSSL.URLPFX();
  const std::string arquivo = FpDFeSSL.ArquivoPFX();
  std::string cnpjAtual;
  if (!arquivo.empty() && util::FileExists(arquivo)) {
    CarregarCertificadoDeArquivoPFX();
    // Run here because the CNPJ and expiry date are needed next, before CarregarCertificado makes
    // its own call.
    LerInfoCertificadoCarregado();
    cnpjAtual = FpDadosCertificado.CNPJ;
    const double diasValidos = FpDadosCertificado.DataVenc.DatePart().Value() - util::Today().Value();
    struct stat info {};
    const bool escritoHoje =
        ::stat(arquivo.c_str(), &info) == 0 && util::DateTime::FromTimeT(info.st_mtime).DatePart() == util::Today();
    if (diasValidos > 15 || escritoHoje) return;
  }

  // The download goes without a client certificate, as that is what is being fetched. The caller's
  // setting is put back on success and on failure.
  const bool usarCertificado = FpDFeSSL.UseCertificateHTTP();
  FpDFeSSL.SetUseCertificateHTTP(false);
  std::string conteudo;
  try {
    conteudo = FpDFeSSL.HTTPGet(url);
  } catch (...) {
    FpDFeSSL.SetUseCertificateHTTP(usarCertificado);
    throw;
  }
  FpDFeSSL.SetUseCertificateHTTP(usarCertificado);
  const int codigo = FpDFeSSL.HTTPResultCode();
  if (codigo < 200 || codigo > 202)
    throw EZOViDFeException("Http erro " + std::to_string(codigo) + ", baixando Certificado de " + url);
  const std::string mensagem = "Certificado obtido de " + url + " é inválido";
  if (conteudo.empty()) throw EZOViDFeException(mensagem);
  FpDFeSSL.SetDadosPFX(conteudo);
  try {
    // Drops the local file's data, so the CNPJ compared below comes from the download.
    DescarregarCertificado();
    CarregarCertificadoDeDadosPFX();
    LerInfoCertificadoCarregado();
  } catch (const std::exception&) {
    throw EZOViDFeException(mensagem);
  }
  if (!cnpjAtual.empty() && FpDadosCertificado.CNPJ != cnpjAtual)
    throw EZOViDFeException("CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual");
  // Written only after the download has loaded and passed the CNPJ check, so a rejected one never
  // replaces the local copy.
  if (!arquivo.empty()) util::WriteFileAtomic(arquivo, conteudo, true);
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
  throw EZOViDFeException("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + NomeClasse());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { NaoSuportado("CarregarCertificadoDeNumeroSerie"); }

void TDFeSSLCryptClass::LerInfoCertificadoCarregado() {}

void TDFeSSLCryptClass::Clear() {
  FpDadosCertificado.Clear();
  FpListaCertificados.Clear();
}

std::string TDFeSSLCryptClass::Versao() const { return {}; }

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }

bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) { NaoSuportado("ValidarHash"); }

bool TDFeSSLCryptClass::ValidarAssinaturaDoCertificado(std::istream&, TSSLDgst, const std::string&,
                                                       const std::string&) {
  NaoSuportado("ValidarAssinaturaDoCertificado");
}

std::string TDFeSSLCryptClass::SignerFault(const std::string&, const dfe::Emitter&) { NaoSuportado("SignerFault"); }

void TDFeSSLCryptClass::DescarregarCertificado() {
  FpDadosCertificado.Clear();
  FpListaCertificados.Clear();
  FpCertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }

void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) { NaoSuportado("CarregarCertificadoPublico"); }

// The URL comes first because a file may be set beside it as its cache. FpCertificadoLido is set
// last, so a load that throws leaves the certificate marked as unread.
void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  if (!FpDFeSSL.URLPFX().empty()) {
    CarregarCertificadoDeURLPFX();
  } else if (!FpDFeSSL.DadosPFX().empty()) {
    CarregarCertificadoDeDadosPFX();
  } else if (!FpDFeSSL.ArquivoPFX().empty()) {
    CarregarCertificadoDeArquivoPFX();
  } else if (!FpDFeSSL.NumeroSerie().empty()) {
    CarregarCertificadoDeNumeroSerie();
  } else {
    throw EZOViDFeException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  }
  LerInfoCertificadoCarregado();
  FpCertificadoLido = true;
}

// Goes by the cached serial, not by FpCertificadoLido, so a getter loads again for as long as the
// serial is empty.
void TDFeSSLCryptClass::CarregarSeSemNumeroSerie() {
  if (FpDadosCertificado.NumeroSerie.empty()) CarregarCertificado();
}

std::string TDFeSSLCryptClass::CertNumeroSerie() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.NumeroSerie;
}

util::DateTime TDFeSSLCryptClass::CertDataVenc() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.DataVenc;
}

std::string TDFeSSLCryptClass::CertSubjectName() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.SubjectName();
}

std::string TDFeSSLCryptClass::CertIssuerName() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.IssuerName();
}

std::string TDFeSSLCryptClass::CertCertificadora() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.Certificadora;
}

std::string TDFeSSLCryptClass::CertRazaoSocial() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.RazaoSocial;
}

// When filled through SetSubjectName, this holds the number after the colon in the CN, which may
// also be a valid CPF; it is empty if neither check accepts it.
std::string TDFeSSLCryptClass::CertCNPJ() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.CNPJ;
}

TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() {
  CarregarSeSemNumeroSerie();
  return FpDadosCertificado.Tipo;
}
