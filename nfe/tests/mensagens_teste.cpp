/*
 * Builds the inputs of the message tests and checks what comes out of them. Signing and validation
 * go through one facade, loaded on first use and then kept. A cancellation is filled into a batch,
 * written as XML, signed and cut out as text, after which it can be joined to its answer. The zone
 * and clock classes change process-wide state until they are destroyed, so they must outlive the
 * calls that depend on them.
 */
#include "mensagens_teste.h"

#include <cstdlib>
#include <memory>

#include "dfe/base/chave_acesso.h"
#include "testsupport/test_certificates.h"

namespace nfe::teste {

std::string Chave(int modelo, int serie, const std::string& emitente, int tpEmis) {
  dfe::DadosChaveAcesso dados;
  dados.cUF = 35;
  dados.dEmi = util::DateTime::Encode(2024, 5, 10);
  dados.CNPJCPF = emitente;
  dados.modelo = modelo;
  dados.serie = serie;
  dados.nNF = 123;
  dados.tpEmis = tpEmis;
  dados.cNF = 12345678;
  return dfe::MontarChaveAcesso(dados);
}

FusoDoProcesso::FusoDoProcesso(pcn::TTimeZoneModoDeteccao modo, const std::string& offset) {
  // Copied before the two changes below, or the destructor would restore the new setting.
  anterior_.Assign(pcn::ConfiguracaoFusoHorario());
  pcn::ConfiguracaoFusoHorario().SetModoDeteccao(modo);
  pcn::ConfiguracaoFusoHorario().SetTimeZoneStr(offset);
}

FusoDoProcesso::~FusoDoProcesso() { pcn::ConfiguracaoFusoHorario().Assign(anterior_); }

RelogioFixo::RelogioFixo(util::DateTime agora) { util::SetClock(std::make_shared<util::FixedClock>(agora)); }

// No earlier clock is remembered, so two of these objects must not overlap: the end of the inner
// one would also end the outer one's fixed time.
RelogioFixo::~RelogioFixo() { util::SetClock(nullptr); }

std::string Schema(const std::string& nome) {
  const char* pasta = std::getenv("PDV_SCHEMAS_DIR");
  // Without the variable the path is relative, and so depends on the directory the tests run from.
  return std::string(pasta ? pasta : "schemas/PL_009_V4") + "/" + nome;
}

TDFeSSL& Seguranca() {
  static TDFeSSL ssl;
  // The initializer of a static runs once, even with several threads, so later calls skip the
  // loading.
  static const bool carregada = [] {
    constexpr const char* kSenha = "senha-teste";
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(testsupport::TestCertificates::Shared().eCnpj.ToPfx(kSenha));
    ssl.SetSenha(kSenha);
    return true;
  }();
  static_cast<void>(carregada);
  return ssl;
}

std::string ErroDeSchema(const std::string& xml, const std::string& schema) {
  std::string erro;
  if (Seguranca().Validar(xml, Schema(schema), erro)) return "";
  // Empty means valid to the callers, so a failure without a message still needs some text.
  return erro.empty() ? "(inválido)" : erro;
}

std::string Alertas(const pcn::TGerador& gerador) {
  std::string todos;
  for (const std::string& alerta : gerador.ListaDeAlertas) todos += alerta + "\n";
  return todos;
}

std::string DetalheIsolado(const std::string& envEvento) {
  const std::size_t inicio = envEvento.find("<detEvento ");
  const std::size_t fim = envEvento.find("</detEvento>");
  if (inicio == std::string::npos || fim == std::string::npos) return "";
  // The closing tag has 12 characters, which keeps it in the cut. The opening "<detEvento " has
  // 11, so the namespace lands just before the first attribute.
  std::string detalhe = envEvento.substr(inicio, fim + 12 - inicio);
  return detalhe.insert(11, "xmlns=\"http://www.portalfiscal.inf.br/nfe\" ");
}

void PreencherEPEC(TDetEvento& det, const TDestinatario& dest) {
  det.cOrgaoAutor = 35;
  det.tpAutor = pcn::TpcnTipoAutor::taEmpresaEmitente;
  det.verAplic = "PDV 1.0";
  det.dhEmi = util::DateTime::Encode(2024, 5, 10, 13, 59, 0);
  det.tpNF = pcn::TpcnTipoNFe::tnSaida;
  det.IE = "111222333444";
  det.dest = dest;
  det.vNF = util::Currency::Parse("150.25");
  det.vICMS = util::Currency::Parse("18.03");
}

std::string EventoAssinado(const TEventoNFe& lote) {
  const std::string assinado = Seguranca().Assinar(lote.Gerador.ArquivoFormatoXML, "evento", "infEvento");
  const std::size_t inicio = assinado.find("<evento ");
  const std::size_t fim = assinado.find("</evento>");
  if (inicio == std::string::npos || fim == std::string::npos) return "";
  // The 9 is the length of the closing tag, kept in the result.
  return assinado.substr(inicio, fim + 9 - inicio);
}

std::string CancelamentoAssinado(const std::string& chave, int nSeqEvento) {
  // Must stay in scope until GerarXML has run, since the event time is written with the zone in
  // force.
  FusoDoProcesso fuso;
  TEventoNFe lote;
  lote.Versao = "1.00";
  lote.idLote = 1;
  TInfEvento& evento = lote.Evento.New().InfEvento;
  evento.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  evento.chNFe = chave;
  evento.dhEvento = util::DateTime::Encode(2024, 5, 10, 14, 5, 9);
  evento.tpEvento = pcn::TpcnTpEvento::teCancelamento;
  evento.nSeqEvento = nSeqEvento;
  evento.detEvento.nProt = "135240000000001";
  evento.detEvento.xJust = "Venda cancelada a pedido do cliente";
  lote.GerarXML();
  return EventoAssinado(lote);
}

std::string ProcEvento(const std::string& evento, const std::string& retEvento) {
  return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" + evento + retEvento +
         "</procEventoNFe>";
}

}  // namespace nfe::teste
