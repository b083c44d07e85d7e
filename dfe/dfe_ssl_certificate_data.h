#pragma once
// Data of one certificate as the fiscal chain sees it, and an owning list of them.

#include "dfe/dfe_ssl_types.h"
#include "util/datetime.h"

#include <memory>
#include <string>
#include <vector>

class TDadosCertificado {
 public:
  std::string NumeroSerie;
  std::string Certificadora;
  util::DateTime DataVenc;
  std::string RazaoSocial;
  std::string CNPJ;
  TSSLTipoCertificado Tipo = tpcDesconhecido;
  std::string DERBase64;
  std::string ThumbPrint;

  const std::string& SubjectName() const { return subjectName_; }
  // Also sets RazaoSocial and CNPJ from the subject's CN ("NAME:NUMBER").
  void SetSubjectName(const std::string& value);
  const std::string& IssuerName() const { return issuerName_; }
  // Also sets Certificadora from the issuer's CN.
  void SetIssuerName(const std::string& value);

  // Empties everything but ThumbPrint.
  void Clear();

 private:
  std::string subjectName_;
  std::string issuerName_;
};

class TListaCertificados {
 public:
  TDadosCertificado& New();
  void Add(std::unique_ptr<TDadosCertificado> item);
  TDadosCertificado& Items(size_t index) const { return *items_.at(index); }
  void SetItems(size_t index, std::unique_ptr<TDadosCertificado> item) { items_.at(index) = std::move(item); }
  size_t Count() const { return items_.size(); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TDadosCertificado>> items_;
};
