/*
 * Stands in for the security facade and turns the setter calls it receives into "name=value"
 * lines, so a test can compare both the values and their order. Nothing is loaded, signed or sent,
 * and the certificate's CNPJ is whatever the test assigned.
 */
#pragma once
// A security facade that records what the component and its settings push into it.
#include <string>
#include <vector>

#include "dfe/base/dfe_exception.h"
#include "dfe/dfe_ssl_fwd.h"

class TSSLEspiao : public IDFeSSL {
 public:
  std::vector<std::string> chamadas;  // "SetTimeOut=5000", in call order
  // Set by the test and returned by CertCNPJ; reading it leaves no line in chamadas.
  std::string certCNPJ;

  void SetURLPFX(const std::string& v) override { Anotar("SetURLPFX", v); }
  void SetArquivoPFX(const std::string& v) override { Anotar("SetArquivoPFX", v); }
  void SetDadosPFX(const std::string& v) override { Anotar("SetDadosPFX", v); }
  void SetNumeroSerie(const std::string& v) override { Anotar("SetNumeroSerie", v); }
  void SetSenha(const std::string& v) override { Anotar("SetSenha", v); }
  void SetNameSpaceURI(const std::string& v) override { Anotar("SetNameSpaceURI", v); }
  void SetProxyHost(const std::string& v) override { Anotar("SetProxyHost", v); }
  void SetProxyPort(const std::string& v) override { Anotar("SetProxyPort", v); }
  void SetProxyUser(const std::string& v) override { Anotar("SetProxyUser", v); }
  void SetProxyPass(const std::string& v) override { Anotar("SetProxyPass", v); }
  void SetTimeOut(int v) override { Anotar("SetTimeOut", std::to_string(v)); }
  // Flags are written as 1 or 0 and enums as their number, so expected lines must use those forms
  // and not the names.
  void SetTimeOutPorThread(bool v) override { Anotar("SetTimeOutPorThread", v ? "1" : "0"); }
  void SetSSLType(TSSLType v) override { Anotar("SetSSLType", std::to_string(static_cast<int>(v))); }
  void SetSSLCryptLib(TSSLCryptLib v) override { Anotar("SetSSLCryptLib", std::to_string(static_cast<int>(v))); }
  void SetSSLHttpLib(TSSLHttpLib v) override { Anotar("SetSSLHttpLib", std::to_string(static_cast<int>(v))); }
  // Refuses the one library this machine cannot offer, as the real facade does.
  void SetSSLXmlSignLib(TSSLXmlSignLib v) override {
    // Throws before the note is taken, so a refused library leaves no trace in chamadas.
    if (v == TSSLXmlSignLib::xsXmlSec) throw EZOViDFeException("xsXmlSec não suportado");
    Anotar("SetSSLXmlSignLib", std::to_string(static_cast<int>(v)));
  }
  // Kept for reading back but not noted, since a callable has no text to compare.
  void SetAntesDeAssinar(TDFeSSLAntesDeAssinar h) override { antesDeAssinar_ = std::move(h); }
  const TDFeSSLAntesDeAssinar& AntesDeAssinar() const override { return antesDeAssinar_; }
  std::string CertCNPJ() override { return certCNPJ; }

 private:
  // The value is added as it is, so an empty one gives a line ending in "=".
  void Anotar(const std::string& nome, const std::string& valor) { chamadas.push_back(nome + "=" + valor); }
  TDFeSSLAntesDeAssinar antesDeAssinar_;
};
