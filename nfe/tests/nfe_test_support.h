#pragma once
// The NF-e component set up the way the checkout sets it, over a real facade with the test
// e-CNPJ, and recording stand-ins for the report and the mail component.
#include <memory>
#include <string>
#include <vector>

#include "dfe/zovimail.h"
#include "nfe/dfe_report.h"
#include "nfe/nfe_component.h"
#include "nfe/nota_fiscal.h"
#include "testsupport/temp_dir.h"

namespace nfe_test {

inline constexpr const char* kCSC = "0123456789ABCDEF0123456789ABCDEF";
inline constexpr const char* kIdCSC = "000001";

// The service-address table of the tests: NFC-e QR and consult addresses of SP, RS, PR
// and MS (RS's QR address already ends in "?p=", RS has no version-2 consult address),
// and NF-e authorisation addresses of SP and of both virtual SEFAZ.
inline constexpr const char* kTabelaServicos = R"([NFCe_SP_H]
URL-QRCode=https://qrcode.teste.sp/qrcode
URL-ConsultaNFCe=https://consulta.teste.sp/consulta
URL-ConsultaNFCe_2.00=https://consulta.teste.sp/v2
[NFCe_RS_H]
URL-QRCode=https://qrcode.teste.rs/NFCE-COM.aspx?p=
URL-ConsultaNFCe=https://consulta.teste.rs/consulta
[NFCe_PR_H]
URL-QRCode=https://qrcode.teste.pr/qrcode
URL-ConsultaNFCe=https://consulta.teste.pr/consulta
[NFCe_MS_H]
URL-QRCode=https://qrcode.teste.ms/qrcode
URL-ConsultaNFCe=https://consulta.teste.ms/consulta
[NFe_SP_H]
NfeAutorizacao_4.00=https://nfe.teste.sp/autorizacao
NfeStatusServico_4.00=https://nfe.teste.sp/status
[NFe_SVC-AN_H]
NfeAutorizacao_4.00=https://svc-an.teste/autorizacao
[NFe_SVC-RS_H]
NfeAutorizacao_4.00=https://svc-rs.teste/autorizacao
)";

// The folder of the official layout schemas (PDV_SCHEMAS + "/PL_009_V4").
std::string PastaSchemas();

// An NFC-e component of SP in homologation: certificate from PFX bytes, libxml2 signer,
// files under `pasta`, the official schemas, the CSC and its identifier, offsets fixed
// at -03:00 and the tests' address table.
std::unique_ptr<TZOViNFe> ComponenteNFCe(const testsupport::TempDir& pasta);

// Gives the signed `nota` the protocol of its authorisation in homologation (status 100,
// protocol 135260000000001 received on 2026-03-10 14:30:20), so its XML is an nfeProc.
void Autorizar(NotaFiscal& nota);

// Records every print call as "<operation>:<nNF>" ("<operation>:lista" for the whole list).
class RelatorioGravador : public TZOViDFeDANFeReport {
 public:
  std::string NomeClasse() const override { return "RelatorioGravador"; }
  void ImprimirDANFE(const pcn::TNFe* ANFe) override;
  void ImprimirDANFEResumido(const pcn::TNFe* ANFe) override;
  using TZOViDFeDANFeReport::ImprimirDANFEPDF;
  void ImprimirDANFEPDF(const pcn::TNFe* ANFe) override;
  void ImprimirDANFEPDF(std::string& AStream, const pcn::TNFe* ANFe) override;
  void ImprimirEVENTO(const pcn::TNFe* ANFe) override;

  std::vector<std::string> chamadas;
  bool canceladaDuranteImpressao = false;

 private:
  void Gravar(const std::string& operacao, const pcn::TNFe* ANFe);
};

// Keeps what would be sent.
class CorreioGravador : public IZOViMail {
 public:
  void Clear() override { *this = CorreioGravador(); }
  void AddAddress(const std::string& email, const std::string&) override { para = email; }
  void SetSubject(const std::string& texto) override { assunto = texto; }
  void SetBody(const std::string&) override {}
  void SetAltBody(const std::string&) override {}
  void ClearAttachments() override { anexos.clear(); }
  void AddAttachment(const std::string& bytes, const std::string& nome) override {
    anexos.push_back(nome + "=" + bytes);
  }
  void AddAttachmentFile(const std::string& arquivo) override { anexos.push_back(arquivo); }
  void AddCC(const std::string&) override {}
  void AddBCC(const std::string&) override {}
  void AddReplyTo(const std::string&) override {}
  void Send() override { enviados++; }

  std::string para, assunto;
  std::vector<std::string> anexos;
  int enviados = 0;
};

}  // namespace nfe_test
