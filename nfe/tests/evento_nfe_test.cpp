/*
 * Fills batches of events, has GerarXML write them and compares the resulting text, alerts, ids
 * and file names with the expected ones. The fixture keeps one batch, evento_: NovoCancelamento
 * appends a complete cancellation to it, NovoEvento turns such an event into another type with
 * blank details, and Recomecar empties the batch and replaces the writer. Events and alerts pile
 * up in evento_ until then, so a loop over cases has to clear what the previous case left.
 * GerarXML returns false when it raises alerts but still writes the text, which is why tests with
 * invalid data can check both.
 */
#include "nfe/evento_nfe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dfe/base/chave_acesso.h"
#include "mensagens_teste.h"
#include "nfe/evento_exception.h"
#include "testsupport/thrown_message.h"

namespace nfe {
namespace {

using pcn::TpcnTpEvento;

constexpr const char* kProtocolo = "135240000000001";
constexpr const char* kJustificativa = "Venda cancelada a pedido do cliente";

bool Contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

std::string Alertas(const TEventoNFe& evento) { return teste::Alertas(evento.Gerador); }

// Four strings in a row: swapping two of them compiles, so keep to the order state, CNPJ or CPF,
// foreign id, IE.
TDestinatario Destinatario(const std::string& UF, const std::string& CNPJCPF, const std::string& idEstrangeiro,
                           const std::string& IE) {
  TDestinatario dest;
  dest.UF = UF;
  dest.CNPJCPF = CNPJCPF;
  dest.idEstrangeiro = idEstrangeiro;
  dest.IE = IE;
  return dest;
}

class EventoNFeTest : public ::testing::Test {
 protected:
  // A cancellation of an NFC-e as the checkout fills it.
  TInfEvento& NovoCancelamento(const std::string& chave = teste::Chave(65, 1)) {
    // Two calls without a clear in between give a batch of two events; the batch id and version
    // are simply set again.
    evento_.idLote = 42;
    evento_.Versao = "1.00";
    // The returned reference points into evento_, so a test can go on changing the event, but it
    // must not be used after the batch is cleared.
    TInfEvento& infEvento = evento_.Evento.New().InfEvento;
    infEvento.tpAmb = pcn::TpcnTipoAmbiente::taHomologacao;
    // Punctuated on purpose: the XML must carry the bare digits, 11222333000181.
    infEvento.CNPJ = "11.222.333/0001-81";
    infEvento.chNFe = chave;
    infEvento.dhEvento = util::DateTime::Encode(2024, 5, 10, 14, 5, 9);
    infEvento.tpEvento = TpcnTpEvento::teCancelamento;
    infEvento.nSeqEvento = 1;
    infEvento.detEvento.nProt = kProtocolo;
    infEvento.detEvento.xJust = kJustificativa;
    return infEvento;
  }

  // The event of the given type with its details filled by `preencher`.
  TInfEvento& NovoEvento(TpcnTpEvento tipo, const std::string& chave) {
    // Reuses the common fields of the cancellation, then changes the type and discards the
    // details, so that its protocol and justification cannot show up in another type. The caller
    // fills the new details through the returned reference.
    TInfEvento& infEvento = NovoCancelamento(chave);
    infEvento.tpEvento = tipo;
    infEvento.detEvento = TDetEvento();
    return infEvento;
  }

  // An empty batch with a fresh writer, as the event service uses for every request.
  void Recomecar() {
    evento_.Evento.Clear();
    // Clearing the events is not enough, because alerts stay in the writer from one GerarXML to
    // the next. The batch id and version are kept.
    evento_.Gerador = pcn::TGerador();
  }

  // Declared before evento_, so the zone is set up first and is still in place when the batch is
  // destroyed.
  teste::FusoDoProcesso fuso_;
  TEventoNFe evento_;
};

TEST_F(EventoNFeTest, CancellationIsWrittenInTheLayoutOrder) {
  // A literal key, so that the whole expected text can be written out below.
  TInfEvento& infEvento = NovoCancelamento("35240511222333000181650010000001231123456788");

  EXPECT_TRUE(evento_.GerarXML()) << Alertas(evento_);
  // Compares the complete text, so order, namespaces and absence of extra elements are covered at
  // once. The Id is "ID", the type 110111, the 44 digits of the key and the sequence 01. No
  // receiving body was set, so cOrgao 35 comes from the first two digits of the key.
  EXPECT_EQ(evento_.Gerador.ArquivoFormatoXML,
            "<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>42</idLote>"
            "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<infEvento Id=\"ID1101113524051122233300018165001000000123112345678801\">"
            "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ>"
            "<chNFe>35240511222333000181650010000001231123456788</chNFe>"
            "<dhEvento>2024-05-10T14:05:09-03:00</dhEvento><tpEvento>110111</tpEvento>"
            "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
            "<descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"
            "<xJust>Venda cancelada a pedido do cliente</xJust></detEvento></infEvento></evento></envEvento>");
  // GerarXML also stores the id in the event, where the caller can read it.
  EXPECT_EQ(infEvento.id, "ID1101113524051122233300018165001000000123112345678801");
}

TEST_F(EventoNFeTest, IdEndsWithTheSequenceOfAtLeastTwoDigits) {
  struct Caso {
    int nSeqEvento;
    std::string final;
    std::size_t tamanho;
  };
  // With two digits the id has 2 + 6 + 44 + 2 = 54 characters. Sequence 100 is neither cut nor
  // refused: it takes three digits and the id grows to 55.
  for (const Caso& caso : std::vector<Caso>{{0, "00", 54}, {1, "01", 54}, {100, "100", 55}}) {
    SCOPED_TRACE(caso.nSeqEvento);
    // The events go but the writer stays, so the check after the loop sees the alerts of the three
    // runs together.
    evento_.Evento.Clear();
    NovoCancelamento().nSeqEvento = caso.nSeqEvento;
    evento_.GerarXML();
    const std::string& id = evento_.Evento[0].InfEvento.id;
    EXPECT_EQ(id.size(), caso.tamanho);
    EXPECT_TRUE(id.ends_with(caso.final)) << id;
  }
  EXPECT_FALSE(Contem(Alertas(evento_), "ID de Evento inválido"));
}

TEST_F(EventoNFeTest, KeyWithSeparatorsGivesADigitIdAndIsWrittenAsGivenWithAnAlert) {
  const std::string chave = teste::Chave(65, 1);
  const std::string agrupada = dfe::AgruparChaveAcesso(chave);
  NovoCancelamento(agrupada);

  // The two uses of the key differ: the id is built from its digits and is valid, while chNFe
  // repeats the text with its separators, and that is what raises the alert and the false result.
  EXPECT_FALSE(evento_.GerarXML());
  EXPECT_EQ(evento_.Evento[0].InfEvento.id, "ID110111" + chave + "01");
  EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML, "<chNFe>" + agrupada + "</chNFe>"));
  EXPECT_TRUE(Contem(Alertas(evento_), "Chave de NFe inválida"));
  EXPECT_FALSE(Contem(Alertas(evento_), "ID de Evento inválido"));
}

TEST_F(EventoNFeTest, ShortKeyGivesAnInvalidIdAlert) {
  // With 4 digits instead of 44 in the key, the alert falls on the id built from it, identified as
  // HP07.
  NovoCancelamento("3524");
  EXPECT_FALSE(evento_.GerarXML());
  EXPECT_TRUE(Contem(Alertas(evento_), "ID:HP07/ID() - ID de Evento inválido"));
}

TEST_F(EventoNFeTest, AuthorComesFromTheDocumentOrTheKey) {
  // The key reserves 14 digits for the issuer, so an 11-digit CPF is padded with three zeros:
  // 00052998224725.
  const std::string cpfEmitente = std::string("000") + teste::kCPF;
  struct Caso {
    std::string nome;
    std::string CNPJ;
    std::string chave;
    TpcnTpEvento tipo;
    std::string autor;  // the element written; empty: neither CNPJ nor CPF
  };
  // The number of digits decides the element: 14 give CNPJ, 11 give CPF and 12 give neither. In a
  // key of series 920 the issuer is a natural person, so its 14 digits lose the leading zeros and
  // become the CPF 52998224725. A recipient's manifestation is exempt from this, since its author
  // is not the issuer of the key: the CNPJ given is kept even with series 920.
  const std::vector<Caso> casos = {
      {"CNPJ com pontuacao", "11.222.333/0001-81", teste::Chave(55, 1), TpcnTpEvento::teCancelamento,
       "<CNPJ>11222333000181</CNPJ>"},
      {"CPF informado", "529.982.247-25", teste::Chave(55, 1), TpcnTpEvento::teCancelamento, "<CPF>52998224725</CPF>"},
      {"vazio: emitente da chave", "", teste::Chave(55, 1), TpcnTpEvento::teCancelamento,
       "<CNPJ>11222333000181</CNPJ>"},
      {"vazio: pessoa fisica na serie 920", "", teste::Chave(55, 920, cpfEmitente), TpcnTpEvento::teCancelamento,
       "<CPF>52998224725</CPF>"},
      {"14 digitos na serie 920 viram CPF", cpfEmitente, teste::Chave(55, 920, cpfEmitente),
       TpcnTpEvento::teCancelamento, "<CPF>52998224725</CPF>"},
      {"manifestacao mantem o CNPJ", teste::kCNPJ, teste::Chave(55, 920, cpfEmitente), TpcnTpEvento::teManifDestCiencia,
       "<CNPJ>11222333000181</CNPJ>"},
      {"12 digitos: nenhum", "123456789012", teste::Chave(55, 1), TpcnTpEvento::teCancelamento, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A batch of its own for each case, with just the fields that affect the author. Other fields
    // stay unset, so the result of GerarXML is not checked.
    TEventoNFe evento;
    evento.Versao = "1.00";
    TInfEvento& infEvento = evento.Evento.New().InfEvento;
    infEvento.CNPJ = caso.CNPJ;
    infEvento.chNFe = caso.chave;
    infEvento.tpEvento = caso.tipo;
    evento.GerarXML();
    const std::string& xml = evento.Gerador.ArquivoFormatoXML;
    if (caso.autor.empty()) {
      EXPECT_FALSE(Contem(xml, "<CNPJ>") || Contem(xml, "<CPF>")) << xml;
    } else {
      // Including the neighbouring tags proves the position of the element and that no second
      // author was written beside it.
      EXPECT_TRUE(Contem(xml, "</tpAmb>" + caso.autor + "<chNFe>")) << xml;
    }
  }
}

TEST_F(EventoNFeTest, InvalidAuthorDocumentIsAnAlert) {
  // The check digits 81 are replaced by 00. The length is still that of a CNPJ, so the alert is
  // about the content of that field.
  NovoCancelamento().CNPJ = "11222333000100";
  EXPECT_FALSE(evento_.GerarXML());
  EXPECT_TRUE(Contem(Alertas(evento_), "ID:HP10/CNPJ(CNPJ(MF)) - Conteúdo inválido")) << Alertas(evento_);
}

TEST_F(EventoNFeTest, ReceivingBodyAndZoneFollowTheStateCode) {
  // Switches to detection by state for this test. Being local, it ends before the fixture's own
  // fuso_, so the two are undone in reverse order.
  teste::FusoDoProcesso porEstado(pcn::TTimeZoneModoDeteccao::tzPCN);
  struct Caso {
    int cOrgao;
    std::string esperado;
  };
  // 0 means that no body was set, so the 35 of the key is used; 13 and 91 override the key.
  for (const Caso& caso : std::vector<Caso>{
           {0, "<cOrgao>35</cOrgao>"},
           {13, "<cOrgao>13</cOrgao>"},
           {91, "<cOrgao>91</cOrgao>"},
       }) {
    SCOPED_TRACE(caso.cOrgao);
    Recomecar();
    NovoCancelamento().SetcOrgao(caso.cOrgao);
    evento_.GerarXML();
    EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML, caso.esperado));
  }
  // Amazonas is one hour behind Brasília; the national body 91 takes the default zone.
  Recomecar();
  NovoCancelamento().SetcOrgao(13);
  // Two events in the same batch show that the zone is chosen per event. The clock time stays
  // 14:05:09 in both; only the offset differs.
  NovoCancelamento().SetcOrgao(91);
  evento_.GerarXML();
  EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML, "<dhEvento>2024-05-10T14:05:09-04:00</dhEvento>"));
  EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML, "<dhEvento>2024-05-10T14:05:09-03:00</dhEvento>"));
}

TEST(InfEventoTest, ReceivingBodyFallsBackToTheKeyPrefix) {
  TInfEvento evento;
  evento.chNFe = "35240511222333000181650010000001231123456788";
  EXPECT_EQ(evento.cOrgao(), 35);
  evento.SetcOrgao(91);
  EXPECT_EQ(evento.cOrgao(), 91);
  // Setting 0 removes the explicit body, so the key is consulted again. Its prefix "A5" is not a
  // number, and the answer is 0 instead of an exception.
  evento.SetcOrgao(0);
  evento.chNFe = "A5240511222333000181650010000001231123456788";
  EXPECT_EQ(evento.cOrgao(), 0);
}

TEST(InfEventoTest, DescriptionsByType) {
  struct Caso {
    TpcnTpEvento tipo;
    std::string desc;
    std::string descricao;
  };
  // DescEvento gives the unaccented text that goes into the descEvento element, and
  // DescricaoTipoEvento gives a separate description that may have accents. The two coincide for
  // some types, so a change to one must not be assumed to reach the other. The last two types have
  // no mapping and yield "Não Definido".
  for (const Caso& caso : std::vector<Caso>{
           {TpcnTpEvento::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
           {TpcnTpEvento::teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
           {TpcnTpEvento::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
           {TpcnTpEvento::teCancSubst, "Cancelamento por substituicao", "Cancelamento por substituicao"},
           {TpcnTpEvento::teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
           {TpcnTpEvento::teAtorInteressadoNFe, "Ator interessado na NF-e", "Ator interessado na NF-e"},
           {TpcnTpEvento::teNaoMapeado, "", "Não Definido"},
           {TpcnTpEvento::teGTV, "", "Não Definido"},
       }) {
    SCOPED_TRACE(caso.desc);
    TInfEvento evento;
    evento.tpEvento = caso.tipo;
    EXPECT_EQ(evento.DescEvento(), caso.desc);
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(caso.tipo), caso.descricao);
  }
}

TEST_F(EventoNFeTest, CorrectionLetterWithoutConditionsWritesTheFixedText) {
  TInfEvento& cce = NovoEvento(TpcnTpEvento::teCCe, teste::Chave(55, 1));
  cce.detEvento.xCorrecao = "Endereco do destinatario corrigido";
  cce.detEvento.SetxCondUso("");

  EXPECT_TRUE(evento_.GerarXML()) << Alertas(evento_);
  // The fragment runs from the description to the end of detEvento, so an element added or moved
  // between them fails the test.
  EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML,
                     "<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereco do destinatario corrigido"
                     "</xCorrecao><xCondUso>" +
                         std::string(kCondicaoUsoCCe) + "</xCondUso></detEvento>"));
}

TEST_F(EventoNFeTest, EpecRecipientGroupDependsOnTheModel) {
  struct Caso {
    std::string nome;
    int modelo;
    TDestinatario dest;
    std::string esperado;  // from the recipient on
  };
  // For model 65 the totals follow the recipient group, which disappears when there is no
  // recipient. For model 55 the totals go inside dest, after the IE, and vST is added. A recipient
  // abroad is identified by idEstrangeiro in place of CNPJ or CPF.
  const std::vector<Caso> casos = {
      {"NFC-e sem destinatario", 65, {}, "<vNF>150.25</vNF><vICMS>18.03</vICMS></detEvento>"},
      {"NFC-e com CPF", 65, Destinatario("SP", "529.982.247-25", "", ""),
       "<dest><UF>SP</UF><CPF>52998224725</CPF></dest><vNF>150.25</vNF><vICMS>18.03</vICMS></detEvento>"},
      {"NF-e com CNPJ e IE", 55, Destinatario("RJ", teste::kCNPJ, "", "12345678"),
       "<dest><UF>RJ</UF><CNPJ>11222333000181</CNPJ><IE>12345678</IE><vNF>150.25</vNF><vICMS>18.03</vICMS>"
       "<vST>0.00</vST></dest></detEvento>"},
      {"NF-e no exterior", 55, Destinatario("EX", "", "AB12345", ""),
       "<dest><UF>EX</UF><idEstrangeiro>AB12345</idEstrangeiro><vNF>150.25</vNF><vICMS>18.03</vICMS>"
       "<vST>0.00</vST></dest></detEvento>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Recomecar();
    // The model reaches the event only inside the key, so the key is what selects between the two
    // layouts.
    teste::PreencherEPEC(NovoEvento(TpcnTpEvento::teEPECNFe, teste::Chave(caso.modelo, 1, teste::kCNPJ, 4)).detEvento,
                         caso.dest);
    evento_.GerarXML();
    // The part before the recipient is the same for both models, so it is joined here with the
    // ending of the case.
    EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML,
                       "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>PDV 1.0</verAplic>"
                       "<dhEmi>2024-05-10T13:59:00-03:00</dhEmi><tpNF>1</tpNF><IE>111222333444</IE>" +
                           caso.esperado))
        << evento_.Gerador.ArquivoFormatoXML;
  }
}

TEST_F(EventoNFeTest, InterestedActorWritesEveryAuthorisedParty) {
  TInfEvento& ator = NovoEvento(TpcnTpEvento::teAtorInteressadoNFe, teste::Chave(55, 1));
  TDetEvento& det = ator.detEvento;
  det.cOrgaoAutor = 35;
  det.verAplic = "PDV 1.0";
  // The parties are written in the order they were added, and the number of digits, counted
  // without punctuation, selects CNPJ or CPF for each.
  det.autXML.New().CNPJCPF = teste::kCNPJ;
  det.autXML.New().CNPJCPF = teste::kCPF;
  det.autXML.New().CNPJCPF = "34.028.316/0001-03";
  det.tpAutorizacao = pcn::TAutorizacao::taPermite;

  EXPECT_TRUE(evento_.GerarXML()) << Alertas(evento_);
  // Stops at the beginning of xCondUso: the rest of the fixed text is not compared here.
  EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML,
                     "<verAplic>PDV 1.0</verAplic><autXML><CNPJ>11222333000181</CNPJ></autXML>"
                     "<autXML><CPF>52998224725</CPF></autXML><autXML><CNPJ>34028316000103</CNPJ></autXML>"
                     "<tpAutorizacao>1</tpAutorizacao><xCondUso>O emitente ou destinatario da NF-e, declara"))
      << evento_.Gerador.ArquivoFormatoXML;
}

// The details written by type, from descEvento's end to detEvento's end.
TEST_F(EventoNFeTest, DetailsByType) {
  struct Caso {
    std::string nome;
    TpcnTpEvento tipo;
    std::function<void(TDetEvento&)> preencher;
    std::string detalhes;
  };
  // Captured by reference in one of the cases below, so it has to outlive the list. Its series
  // differs from that of the event's key.
  const std::string chaveSubstituta = teste::Chave(65, 2);
  const std::vector<Caso> casos = {
      {"manifestacao: ciencia", TpcnTpEvento::teManifDestCiencia, [](TDetEvento&) {}, ""},
      {"operacao nao realizada", TpcnTpEvento::teManifDestOperNaoRealizada,
       [](TDetEvento& d) { d.xJust = kJustificativa; }, "<xJust>Venda cancelada a pedido do cliente</xJust>"},
      {"pedido de prorrogacao", TpcnTpEvento::tePedProrrog1,
       [](TDetEvento& d) {
         d.nProt = kProtocolo;
         TitemPedidoCollectionItem& item = d.itemPedido.New();
         // The item number is written as an attribute of itemPedido and the quantity as an element
         // with two decimals: 2.5 becomes 2.50.
         item.numItem = 3;
         item.qtdeItem = util::Currency::Parse("2.5");
       },
       "<nProt>135240000000001</nProt><itemPedido numItem=\"3\"><qtdeItem>2.50</qtdeItem></itemPedido>"},
      {"cancelamento do pedido", TpcnTpEvento::teCanPedProrrog2,
       [](TDetEvento& d) {
         // The id of the request being cancelled has the same form as an event id: "ID", a type of
         // 6 digits, the key and a sequence of two digits.
         d.idPedidoCancelado = "ID111500" + teste::Chave(55, 1) + "01";
         d.nProt = kProtocolo;
       },
       "<idPedidoCancelado>ID111500" + teste::Chave(55, 1) + "01</idPedidoCancelado><nProt>135240000000001</nProt>"},
      {"cancelamento por substituicao", TpcnTpEvento::teCancSubst,
       [&](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.tpAutor = pcn::TpcnTipoAutor::taFisco;
         d.verAplic = "PDV 1.0";
         d.nProt = kProtocolo;
         d.xJust = kJustificativa;
         d.chNFeRef = chaveSubstituta;
       },
       "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>PDV 1.0</verAplic><nProt>135240000000001</nProt>"
       "<xJust>Venda cancelada a pedido do cliente</xJust><chNFeRef>" +
           chaveSubstituta + "</chNFeRef>"},
      {"comprovante de entrega", TpcnTpEvento::teComprEntregaNFe,
       [](TDetEvento& d) {
         // tpAutor is not set in the two delivery receipt cases, and 1 is written all the same.
         d.cOrgaoAutor = 35;
         d.verAplic = "PDV 1.0";
         d.dhEntrega = util::DateTime::Encode(2024, 5, 11, 9, 30, 0);
         d.nDoc = "52998224725";
         d.xNome = "Fulano de Tal";
         d.hashComprovante = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
         d.dhHashComprovante = util::DateTime::Encode(2024, 5, 11, 9, 31, 0);
       },
       "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>PDV 1.0</verAplic>"
       "<dhEntrega>2024-05-11T09:30:00-03:00</dhEntrega><nDoc>52998224725</nDoc><xNome>Fulano de Tal</xNome>"
       "<hashComprovante>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</hashComprovante>"
       "<dhHashComprovante>2024-05-11T09:31:00-03:00</dhHashComprovante>"},
      {"cancelamento do comprovante", TpcnTpEvento::teCancComprEntregaNFe,
       [](TDetEvento& d) {
         d.cOrgaoAutor = 35;
         d.verAplic = "PDV 1.0";
         d.nProtEvento = kProtocolo;
       },
       "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor><verAplic>PDV 1.0</verAplic>"
       "<nProtEvento>135240000000001</nProtEvento>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The alerts of one case would otherwise make GerarXML return false in the next.
    Recomecar();
    TInfEvento& infEvento = NovoEvento(caso.tipo, teste::Chave(55, 1));
    caso.preencher(infEvento.detEvento);
    EXPECT_TRUE(evento_.GerarXML()) << Alertas(evento_);
    // The details must fill the whole space between the description and the end of detEvento, so
    // an extra element fails too. The description is asked from the event itself; its wording is
    // tested in DescriptionsByType.
    EXPECT_TRUE(Contem(evento_.Gerador.ArquivoFormatoXML,
                       "<descEvento>" + infEvento.DescEvento() + "</descEvento>" + caso.detalhes + "</detEvento>"))
        << evento_.Gerador.ArquivoFormatoXML;
  }
}

TEST_F(EventoNFeTest, InvalidReferencedKeyIsAnAlert) {
  TInfEvento& subst = NovoEvento(TpcnTpEvento::teCancSubst, teste::Chave(65, 1));
  std::string digitoErrado = teste::Chave(65, 2);
  // Moves the check digit to the next one, with 9 wrapping to 0. It remains a digit but is sure to
  // be wrong, while the other 43 digits stay correct, so the check digit is the sole cause of the
  // alert.
  digitoErrado.back() = digitoErrado.back() == '9' ? '0' : static_cast<char>(digitoErrado.back() + 1);
  subst.detEvento.chNFeRef = digitoErrado;
  EXPECT_FALSE(evento_.GerarXML());
  EXPECT_TRUE(Contem(Alertas(evento_), "ID:HP31/chNFeRef(Chave do DFe) - Chave de NFe Refenciada inválida"))
      << Alertas(evento_);
}

TEST_F(EventoNFeTest, AlertsAccumulateOverCallsWhileTheTextIsRewritten) {
  // Five characters are too few for a justification, which gives exactly one alert.
  NovoCancelamento().detEvento.xJust = "curta";
  EXPECT_FALSE(evento_.GerarXML());
  const std::string primeiro = evento_.Gerador.ArquivoFormatoXML;
  const std::size_t alertas = evento_.Gerador.ListaDeAlertas.size();
  EXPECT_EQ(alertas, 1u) << Alertas(evento_);

  EXPECT_FALSE(evento_.GerarXML());
  // The second run replaces the text, which stays identical, but adds its alert to the first: 1
  // becomes 2. Code that reuses a writer must therefore not take the alerts in the list as
  // belonging to the last call.
  EXPECT_EQ(evento_.Gerador.ArquivoFormatoXML, primeiro);
  EXPECT_EQ(evento_.Gerador.ListaDeAlertas.size(), 2 * alertas);
}

TEST_F(EventoNFeTest, RequestFileNameByType) {
  const std::string chave = teste::Chave(55, 1);
  // The names are derived from the batch as filled, without GerarXML having run. The grouped key
  // shows that separators are removed before it becomes part of a file name.
  NovoCancelamento(dfe::AgruparChaveAcesso(chave));
  struct Caso {
    TpcnTpEvento tipo;
    std::string nome;
  };
  // The type passed in decides the name; the event in the batch stays a cancellation throughout.
  // Correction, cancellation and manifestation use the batch id 42, while EPEC and the extension
  // requests use the key.
  for (const Caso& caso : std::vector<Caso>{
           {TpcnTpEvento::teCCe, "42-cce.xml"},
           {TpcnTpEvento::teCancelamento, "42-can-eve.xml"},
           {TpcnTpEvento::teCancSubst, "42-can-eve.xml"},
           {TpcnTpEvento::teManifDestConfirmacao, "42-man-des.xml"},
           {TpcnTpEvento::teManifDestOperNaoRealizada, "42-man-des.xml"},
           {TpcnTpEvento::teEPECNFe, chave + "-ped-epec.xml"},
           {TpcnTpEvento::tePedProrrog2, chave + "-ped-prorr.xml"},
           {TpcnTpEvento::teCanPedProrrog1, chave + "-can-prorr.xml"},
       }) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(evento_.ObterNomeArquivo(caso.tipo), caso.nome);
  }
  // A type without a file name raises an exception instead of returning a default one, so a new
  // type that needs a name has to be added there.
  EXPECT_EQ(testsupport::ThrownMessage<EventoException>(
                [&] { evento_.ObterNomeArquivo(TpcnTpEvento::teComprEntregaNFe); }, "(nada)"),
            "Obter nome do arquivo de Evento não Implementado!");
}

}  // namespace
}  // namespace nfe
