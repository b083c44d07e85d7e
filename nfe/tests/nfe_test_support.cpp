/*
 * Builds the component the NF-e tests share and fills in what a tax authority would answer, with
 * no network call of its own. Autorizar comes after signing, because the protocol copies the
 * signature's digest. The recorder notes each print call instead of drawing anything, so tests can
 * compare the calls and their order.
 */
#include "nfe/tests/nfe_test_support.h"

#include <cstdlib>

#include "dfe/dfe_ssl.h"
#include "testsupport/test_certificates.h"

namespace nfe_test {

std::string PastaSchemas() {
  // Unset, the variable gives "schemas/PL_009_V4", relative to the working directory. Set but
  // empty, it is not null and gives "/PL_009_V4".
  const char* pasta = std::getenv("PDV_SCHEMAS");
  return std::string(pasta ? pasta : "schemas") + "/PL_009_V4";
}

void Autorizar(NotaFiscal& nota) {
  pcn::TProcNFe& protocolo = nota.NFe.procNFe;
  protocolo.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  protocolo.verAplic = "SP_NFCE_PL_009_V400";
  // The key and the digest are copied from the document, so it must be signed by now. Only the
  // tree changes here; the caller runs GerarXML to get the text with the protocol.
  protocolo.chNFe = nota.NumID();
  protocolo.dhRecbto = util::DateTime::Encode(2026, 3, 10, 14, 30, 20);
  protocolo.nProt = "135260000000001";
  protocolo.digVal = nota.NFe.signature.DigestValue;
  protocolo.cStat = 100;
  protocolo.xMotivo = "Autorizado o uso da NF-e";
  protocolo.Versao = "4.00";
}

std::unique_ptr<TZOViNFe> ComponenteNFCe(const testsupport::TempDir& pasta) {
  auto componente = TZOViDFe::Criar<TZOViNFe>(std::make_unique<TDFeSSL>());
  TConfiguracoesNFe& conf = componente->Configuracoes();
  conf.Geral().SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  conf.Geral().SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
  conf.Geral().SetModeloDF(pcn::TpcnModeloDF::moNFCe);
  conf.Geral().SetCSC(kCSC);
  conf.Geral().SetIdCSC(kIdCSC);
  conf.Certificados().SetDadosPFX(testsupport::TestCertificates::Shared().eCnpj.ToPfx("senha"));
  conf.Certificados().SetSenha("senha");
  conf.WebServices().SetUF("SP");
  conf.WebServices().Ambiente = pcn::TpcnTipoAmbiente::taHomologacao;
  conf.WebServices().TimeZoneConf.SetModoDeteccao(pcn::TTimeZoneModoDeteccao::tzManual);
  conf.WebServices().TimeZoneConf.SetTimeZoneStr("-03:00");
  conf.WebServices().DefinirParamsDeTexto(kTabelaServicos);
  conf.Arquivos().SetPathSalvar(pasta.File("docs"));
  conf.Arquivos().SetPathSchemas(PastaSchemas());
  conf.Arquivos().PathNFe = pasta.File("nfce");
  return componente;
}

void RelatorioGravador::Gravar(const std::string& operacao, const pcn::TNFe* ANFe) {
  // A null document stands for the whole list.
  chamadas.push_back(operacao + ":" + (ANFe != nullptr ? std::to_string(ANFe->Ide.nNF) : "lista"));
}

void RelatorioGravador::ImprimirDANFE(const pcn::TNFe* ANFe) {
  // Copied during the call because the flag is back to false once ImprimirCancelado returns.
  canceladaDuranteImpressao = Cancelada;
  Gravar("ImprimirDANFE", ANFe);
}

void RelatorioGravador::ImprimirDANFEResumido(const pcn::TNFe* ANFe) { Gravar("ImprimirDANFEResumido", ANFe); }

void RelatorioGravador::ImprimirDANFEPDF(const pcn::TNFe* ANFe) {
  Gravar("ImprimirDANFEPDF", ANFe);
  // Only the path is reported; no file is written there.
  SetArquivoPDF("/tmp/danfe.pdf");
}

void RelatorioGravador::ImprimirDANFEPDF(std::string& AStream, const pcn::TNFe* ANFe) {
  Gravar("ImprimirDANFEPDF(stream)", ANFe);
  AStream += "%PDF";
}

void RelatorioGravador::ImprimirEVENTO(const pcn::TNFe* ANFe) { Gravar("ImprimirEVENTO", ANFe); }

}  // namespace nfe_test
