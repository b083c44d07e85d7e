/*
 * Puts both facade interfaces in front of a single TDFeSSLPonte, so what a component configures
 * through IDFeSSL is in force when it signs or sends through IDFeSSLEnvio. Calls pass straight
 * through and results come back unchanged. Only the hook that runs before signing is held in this
 * object.
 */
#pragma once
// The component's security facade for tests that send for real: IDFeSSL and IDFeSSLEnvio
// over a TDFeSSL (through TDFeSSLPonte).
#include <string>

#include "dfe/dfe_ssl_envio.h"
#include "dfe/dfe_ssl_fwd.h"
#include "dfe/tests/ssl_ponte.h"

class TSSLComponente : public IDFeSSL, public IDFeSSLEnvio {
 public:
  // Public, so a test can also reach the bridge directly; both interfaces share its state.
  TDFeSSLPonte ponte;

  void SetURLPFX(const std::string& v) override { ponte.SetURLPFX(v); }
  void SetArquivoPFX(const std::string& v) override { ponte.SetArquivoPFX(v); }
  void SetDadosPFX(const std::string& v) override { ponte.SetDadosPFX(v); }
  void SetNumeroSerie(const std::string& v) override { ponte.SetNumeroSerie(v); }
  void SetSenha(const std::string& v) override { ponte.SetSenha(v); }
  void SetNameSpaceURI(const std::string& v) override { ponte.SetNameSpaceURI(v); }
  void SetProxyHost(const std::string& v) override { ponte.SetProxyHost(v); }
  void SetProxyPort(const std::string& v) override { ponte.SetProxyPort(v); }
  void SetProxyUser(const std::string& v) override { ponte.SetProxyUser(v); }
  void SetProxyPass(const std::string& v) override { ponte.SetProxyPass(v); }
  void SetTimeOut(int v) override { ponte.SetTimeOut(v); }
  void SetTimeOutPorThread(bool v) override { ponte.SetTimeOutPorThread(v); }
  // The bridge takes the library and protocol choices as int, so the numeric value is what crosses
  // over. The enum values on its other side must keep the same numbers.
  void SetSSLType(TSSLType v) override { ponte.SetSSLType(static_cast<int>(v)); }
  void SetSSLCryptLib(TSSLCryptLib v) override { ponte.SetSSLCryptLib(static_cast<int>(v)); }
  void SetSSLHttpLib(TSSLHttpLib v) override { ponte.SetSSLHttpLib(static_cast<int>(v)); }
  void SetSSLXmlSignLib(TSSLXmlSignLib v) override { ponte.SetSSLXmlSignLib(static_cast<int>(v)); }
  // The hook stays here and is not passed to ponte, so Assinar below does not run it. Code that
  // wants it reads it back through AntesDeAssinar.
  void SetAntesDeAssinar(TDFeSSLAntesDeAssinar h) override { antesDeAssinar_ = std::move(h); }
  const TDFeSSLAntesDeAssinar& AntesDeAssinar() const override { return antesDeAssinar_; }
  std::string CertCNPJ() override { return ponte.CertCNPJ(); }

  // ConteudoXML is handed on by reference, so a change made to it while sending is visible to the
  // caller.
  std::string Enviar(std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                     const std::string& AMimeType, const std::string& AAuthorizationHeader,
                     bool AValidateReturnCode) override {
    return ponte.Enviar(ConteudoXML, AURL, ASoapAction, AMimeType, AAuthorizationHeader, AValidateReturnCode);
  }
  int HTTPResultCode() const override { return ponte.HTTPResultCode(); }
  int InternalErrorCode() const override { return ponte.InternalErrorCode(); }
  util::DateTime CertDataVenc() override { return ponte.CertDataVenc(); }
  std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                      const std::string& SignatureNode, const std::string& SelectionNamespaces,
                      const std::string& IdSignature, const std::string& IdAttr) override {
    return ponte.Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr);
  }

 private:
  TDFeSSLAntesDeAssinar antesDeAssinar_;
};
