#include "dfe/dfe_ssl_certificate_data.h"

#include "dfe/base/validador.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

// 1-based position of the first "CN=" and the text after it (empty when absent).
std::string TextoAposCN(const std::string& name) {
  size_t cn = util::Pos("CN=", name);
  return cn == 0 ? std::string() : util::CopyFrom(name, static_cast<long long>(cn) + 3);
}

}  // namespace

void TDadosCertificado::SetSubjectName(const std::string& value) {
  if (value == subjectName_) return;
  subjectName_ = value;
  const std::string cn = TextoAposCN(value);
  size_t fim = util::Pos(":", cn);
  if (fim == 0) fim = util::Pos(",", cn);
  RazaoSocial = fim == 0 ? cn : util::Copy(cn, 1, static_cast<long long>(fim) - 1);

  CNPJ.clear();
  size_t doisPontos = util::Pos(":", cn);
  if (doisPontos > 0) {
    std::string numero = util::SomenteDigitos(util::Copy(cn, static_cast<long long>(doisPontos) + 1, 14));
    if (dfe::MensagemValidacaoCNPJ(numero).empty() || dfe::MensagemValidacaoCPF(numero).empty()) CNPJ = numero;
  }
}

void TDadosCertificado::SetIssuerName(const std::string& value) {
  if (value == issuerName_) return;
  issuerName_ = value;
  const std::string cn = TextoAposCN(value);
  // The CN of the ICP-Brasil authorities ends in "RFB ..." ("AC TESTE RFB v5"); a later
  // "RFB" in another field of the name does not count.
  size_t virgula = util::Pos(",", cn);
  size_t rfb = util::Pos("RFB", cn);
  size_t fim = (rfb > 0 && (virgula == 0 || rfb < virgula)) ? rfb : virgula;
  Certificadora = util::Trim(fim == 0 ? cn : util::Copy(cn, 1, static_cast<long long>(fim) - 1));
}

void TDadosCertificado::Clear() {
  NumeroSerie.clear();
  Certificadora.clear();
  DataVenc = util::DateTime();
  RazaoSocial.clear();
  CNPJ.clear();
  Tipo = tpcDesconhecido;
  DERBase64.clear();
  subjectName_.clear();
  issuerName_.clear();
}

TDadosCertificado& TListaCertificados::New() {
  items_.push_back(std::make_unique<TDadosCertificado>());
  return *items_.back();
}

void TListaCertificados::Add(std::unique_ptr<TDadosCertificado> item) { items_.push_back(std::move(item)); }
