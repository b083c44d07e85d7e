// Requests written by TEventoNFe, signed by the security facade with a test certificate,
// against the official schemas: the batch as a whole and each event's details.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mensagens_teste.h"
#include "nfe/evento_nfe.h"
#include "nfe/ret_evento_nfe.h"

namespace nfe {
namespace {

using pcn::TpcnTpEvento;

// One event to validate: `preencher` fills the details its type needs, and `schemaDetalhe` is the
// schema for those details alone, which depends on the type.
struct Caso {
  std::string nome;
  int modelo;
  TpcnTpEvento tipo;
  std::function<void(TDetEvento&)> preencher;
  std::string schemaDetalhe;
};

std::vector<Caso> Casos() {
  return {
      {"cancelamento de NFC-e", 65, TpcnTpEvento::teCancelamento,
       [](TDetEvento& d) {
         d.nProt = "135240000000001";
         d.xJust = "Venda cancelada a pedido do cliente";
       },
       "e110111_v1.00.xsd"},
      {"carta de correcao", 55, TpcnTpEvento::teCCe,
       [](TDetEvento& d) {
         d.xCorrecao = "Endereco do destinatario corrigido";
         d.SetxCondUso("");
       },
       "e110110_v1.00.xsd"},
      {"EPEC de NFC-e", 65, TpcnTpEvento::teEPECNFe,
       [](TDetEvento& d) {
         TDestinatario comprador;
         comprador.UF = "SP";
         comprador.CNPJCPF = teste::kCPF;
         teste::PreencherEPEC(d, comprador);
       },
       "e110140NFCe_v1.00.xsd"},
  };
}

// Builds a batch with a single event. The details are filled last, through the reference that
// New() returned, so they land in the batch that is returned.
TEventoNFe Lote(const Caso& caso) {
  TEventoNFe lote;
  lote.idLote = 42;
  lote.Versao = "1.00";
  TInfEvento& evento = lote.Evento.New().InfEvento;
  evento.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
  evento.CNPJ = teste::kCNPJ;
  // An EPEC gets a key built with 4 as the last argument, the other types one built with 1.
  evento.chNFe = teste::Chave(caso.modelo, 1, teste::kCNPJ, caso.tipo == TpcnTpEvento::teEPECNFe ? 4 : 1);
  evento.dhEvento = util::DateTime::Encode(2024, 5, 10, 14, 5, 9);
  evento.tpEvento = caso.tipo;
  evento.nSeqEvento = 1;
  caso.preencher(evento.detEvento);
  return lote;
}

TEST(EventoNFeSchemaTest, SignedRequestsAndTheirDetailsAreValid) {
  // Has to live until the XML is written, since the event date carries a zone offset.
  teste::FusoDoProcesso fuso;
  for (const Caso& caso : Casos()) {
    SCOPED_TRACE(caso.nome);
    TEventoNFe lote = Lote(caso);
    ASSERT_TRUE(lote.GerarXML()) << lote.Gerador.ListaDeAlertas.front();
    const std::string& xml = lote.Gerador.ArquivoFormatoXML;

    // ErroDeSchema gives an empty text for a valid document. Requiring an error before signing
    // shows that the schema check really runs and that the signature is what completes the
    // request.
    EXPECT_NE(teste::ErroDeSchema(xml, "envEvento_v1.00.xsd"), "") << "the layout requires the signature";
    const std::string assinado = teste::Seguranca().Assinar(xml, "evento", "infEvento");
    EXPECT_EQ(teste::ErroDeSchema(assinado, "envEvento_v1.00.xsd"), "") << assinado;
    // The details are taken out of the unsigned XML and validated by themselves, against the
    // schema of the type.
    EXPECT_EQ(teste::ErroDeSchema(teste::DetalheIsolado(xml), caso.schemaDetalhe), "") << teste::DetalheIsolado(xml);
  }
}

// The signature values read back from a signed event and given to the writer make it write
// a Signature element that still verifies.
TEST(EventoNFeSchemaTest, SignatureValuesGivenToTheWriterVerify) {
  teste::FusoDoProcesso fuso;
  TEventoNFe lote = Lote(Casos().front());
  ASSERT_TRUE(lote.GerarXML());
  const std::string assinado = teste::Seguranca().Assinar(lote.Gerador.ArquivoFormatoXML, "evento", "infEvento");

  // The reader is given the signed request itself, just to turn its Signature element into values
  // the writer accepts.
  TRetEventoNFe leitor;
  leitor.Leitor.SetArquivo(assinado);
  ASSERT_TRUE(leitor.LerXml());
  lote.Evento[0].signature = leitor.signature;
  // A fresh writer, so that nothing from the first, unsigned run remains in the second.
  lote.Gerador = pcn::TGerador();
  ASSERT_TRUE(lote.GerarXML()) << lote.Gerador.ListaDeAlertas.front();

  const std::string& reescrito = lote.Gerador.ArquivoFormatoXML;
  // The signature belongs inside evento, after infEvento, hence this order of closing tags.
  EXPECT_TRUE(reescrito.ends_with("</Signature></evento></envEvento>")) << reescrito;
  EXPECT_EQ(teste::ErroDeSchema(reescrito, "envEvento_v1.00.xsd"), "");
  std::string erro;
  // Passes only if the second run writes infEvento with the same content as the one signed: a
  // changed value or date would no longer match the digest.
  EXPECT_TRUE(teste::Seguranca().VerificarAssinatura(reescrito, erro, "infEvento")) << erro;
}

}  // namespace
}  // namespace nfe
