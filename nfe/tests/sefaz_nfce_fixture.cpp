#include "nfe/tests/sefaz_nfce_fixture.h"

#include "dfe/base/chave_acesso.h"
#include "dfe/tests/ssl_test_support.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "testsupport/thrown_message.h"
#include "util/files.h"

namespace nfe_test {

std::unique_ptr<TZOViNFe> ComponenteNoSefaz(const testsupport::TempDir& pasta, const sefaz_standin::SefazServer& server,
                                            TDFeSSL*& ssl) {
  auto facade = std::make_unique<TDFeSSL>();
  // Taken before std::move empties the local pointer. It owns nothing, so it must not be used once
  // the component is gone.
  ssl = facade.get();
  ssl->SetCABundle(dfe_test::WriteCaBundle(pasta));
  auto componente = TZOViDFe::Criar<TZOViNFe>(std::move(facade));
  TConfiguracoesNFe& conf = componente->Configuracoes();
  conf.Geral().SetSSLLib(TSSLLib::libWinCrypt);
  conf.Geral().SetModeloDF(pcn::TpcnModeloDF::moNFCe);
  conf.Geral().SetCSC(dfe_test::kCsc);
  conf.Geral().SetIdCSC(std::to_string(dfe_test::kIdCsc));
  conf.Certificados().SetDadosPFX(dfe_test::Certs().eCnpj.ToPfx("senha"));
  conf.Certificados().SetSenha("senha");
  conf.WebServices().SetUF("SP");
  conf.WebServices().Ambiente = pcn::TpcnTipoAmbiente::taHomologacao;
  conf.WebServices().SetTimeOut(10000);
  // A manual offset of -03:00 keeps the component's times independent of the time zone of the
  // machine running the tests.
  conf.WebServices().TimeZoneConf.SetModoDeteccao(pcn::TTimeZoneModoDeteccao::tzManual);
  conf.WebServices().TimeZoneConf.SetTimeZoneStr("-03:00");
  conf.WebServices().DefinirParamsDeTexto(util::ReadTextFile(dfe_test::WriteServicesTable(pasta, server)));
  conf.Arquivos().SetPathSalvar(pasta.File("docs"));
  conf.Arquivos().SetPathSchemas(PastaSchemas());
  conf.Arquivos().PathNFe = pasta.File("nfce");
  conf.Arquivos().PathEvento = pasta.File("eventos");
  return componente;
}

SefazNFCeTest::SefazNFCeTest(sefaz_standin::SefazOptions options)
    : sefaz(dfe_test::MakeSefaz(std::move(options))), server(dfe_test::StartServer()) {
  sefaz->Mount(*server);
  componente = ComponenteNoSefaz(pasta, *server, ssl);
  componente->SetDANFE(&relatorio);
  // tratarLog is read on each message, so a test can change it midway.
  componente->OnGerarLog = [this](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = tratarLog;
  };
}

SefazNFCeTest::~SefazNFCeTest() {
  // relatorio is declared after componente and so is destroyed first; unlinking it here keeps the
  // component from holding a dangling pointer.
  componente->SetDANFE(nullptr);
  server->Stop();
}

NotaFiscal& SefazNFCeTest::NovaNFCe(int nNF, int cNF) {
  NotaFiscal& nota = componente->NotasFiscais().Add();
  nota.NFe = pcn::testes::NFCeComCPF();
  nota.NFe.Ide.nNF = nNF;
  nota.NFe.Ide.cNF = cNF;
  return nota;
}

std::string SefazNFCeTest::ChaveNaoEnviada(int nNF) {
  dfe::DadosChaveAcesso dados;
  dados.cUF = 35;
  dados.dEmi = util::DateTime::Encode(2024, 5, 10);
  dados.CNPJCPF = "11222333000181";
  dados.modelo = 65;
  dados.serie = 1;
  dados.nNF = nNF;
  dados.tpEmis = 1;
  // Differs from NovaNFCe's default cNF of 12345678, so the key differs from that note's even
  // under the same nNF.
  dados.cNF = 24681357;
  return dfe::MontarChaveAcesso(dados);
}

std::vector<std::string> SefazNFCeTest::Caminhos() const {
  std::vector<std::string> caminhos;
  for (const sefaz_standin::Request& pedido : server->Requests()) caminhos.push_back(pedido.target);
  return caminhos;
}

std::string SefazNFCeTest::UltimoPedido(const std::string& servico) const {
  // Each match overwrites the last, so the newest request wins, and no match leaves "". The match
  // is by substring: "Autorizacao4" would fit both kAutorizacao and kRetAutorizacao.
  std::string corpo;
  for (const sefaz_standin::Request& pedido : server->Requests())
    if (pedido.target.find(servico) != std::string::npos) corpo = pedido.body;
  return corpo;
}

std::string SefazNFCeTest::Erro(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViDFeException>(acao, "(nenhum erro)");
}

int SefazNFCeTest::Rodar(const std::string& comando, std::string& saida) { return dfe_test::Executar(comando, saida); }

// Written on the first call and reused afterwards, since the folder belongs to this fixture.
std::string SefazNFCeTest::CertificadoPem() const {
  const std::string arquivo = pasta.File("ecnpj.pem");
  if (!util::FileExists(arquivo)) dfe_test::Certs().eCnpj.WriteCertPem(arquivo);
  return arquivo;
}

std::string SefazNFCeTest::FalhaDaAssinatura(const std::string& xml, const std::string& elementoAssinado) const {
  const std::string arquivo = pasta.File("assinado.xml");
  util::WriteFileAtomic(arquivo, xml);
  std::string saida;
  // The --id-attr option declares Id as an identifier; without it xmlsec1 could not resolve the
  // "#ID..." reference.
  if (Rodar("xmlsec1 --verify --id-attr:Id " + elementoAssinado + " --pubkey-cert-pem " + CertificadoPem() + " " +
                arquivo,
            saida) == 0)
    return {};
  // A refusal with no output still returns a text, because an empty result means the signature
  // holds.
  return saida.empty() ? "xmlsec1 recusou a assinatura" : saida;
}

std::string SefazNFCeTest::FalhaDoArquivo(const std::string& arquivo, const std::string& elementoAssinado,
                                          const std::string& schema) const {
  // Both tools run even if the first one complains, so the result can list both problems.
  std::string problemas = FalhaDaAssinatura(util::ReadTextFile(arquivo), elementoAssinado);
  std::string saida;
  if (Rodar("xmllint --noout --nonet --schema " + PastaSchemas() + "/" + schema + " " + arquivo, saida) != 0)
    problemas += "xmllint: " + saida;
  return problemas;
}

}  // namespace nfe_test
