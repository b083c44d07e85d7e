/*
 * Stores the certificate's source and password and passes each change on to the owner's security
 * facade, when there is an owner. A value equal to the stored one stops early, so the facade is
 * not called again for it.
 */
#include "dfe/certificados_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/numero_serie.h"

void TCertificadosConf::SetURLPFX(const std::string& value) {
  if (value == urlPFX_) return;
  urlPFX_ = value;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetURLPFX(value);
}

void TCertificadosConf::SetArquivoPFX(const std::string& value) {
  if (value == arquivoPFX_) return;
  arquivoPFX_ = value;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetArquivoPFX(value);
}

void TCertificadosConf::SetDadosPFX(const std::string& bytes) {
  if (bytes == dadosPFX_) return;
  dadosPFX_ = bytes;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetDadosPFX(bytes);
}

void TCertificadosConf::SetNumeroSerie(const std::string& value) {
  // Normalised before the comparison, so "0a 1b" after "0A1B" counts as no change.
  const std::string normalizado = dfe::NormalizarNumeroSerie(value);
  if (normalizado == numeroSerie_) return;
  numeroSerie_ = normalizado;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetNumeroSerie(normalizado);
}

void TCertificadosConf::SetSenha(const std::string& value) {
  if (!senha_.Definir(value)) return;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetSenha(value);
}

void TCertificadosConf::Assign(const TCertificadosConf& origem) {
  // Copying through the setters makes each changed value reach this tree's facade, not the
  // source's.
  SetDadosPFX(origem.DadosPFX());
  SetSenha(origem.Senha());
  SetNumeroSerie(origem.NumeroSerie());
  SetArquivoPFX(origem.ArquivoPFX());
  SetURLPFX(origem.URLPFX());
  VerificarValidade = origem.VerificarValidade;
}
