// The event service over TLS: cancellations, correction letters and EPEC are registered
// and kept with their documents, and each check SEFAZ makes refuses the event that
// fails it.
#include <gtest/gtest.h>

#include "standins/sefaz/sefaz_time.h"
#include "standins/sefaz/tests/sefaz_fixture.h"

namespace sefaz_test {
namespace {

// An answer has two levels of status: that of the batch at its root, and that of each event under
// `retEvento/infEvento`. `Send` returns the whole answer for tests that look at both. `Registered`
// sends one signed event, checks the batch and returns only the event's own status.
class EventsTest : public SefazFixture {
 protected:
  ServiceAnswer Send(const std::vector<std::string>& events) {
    return client.Call(service::kEvents, EnvEvento(events));
  }

  // The status of the one event of the batch.
  int Registered(const EventFields& fields) {
    const ServiceAnswer answer = Send({SignedEvent(fields)});
    // 128 says only that the batch was processed, and a refused event comes back inside such a
    // batch as well. A mismatch is reported without leaving the method, so the event's status is
    // still returned.
    EXPECT_EQ(answer.Status(), 128) << answer.body;
    return answer.Status("retEvento/infEvento/cStat");
  }
};

TEST_F(EventsTest, ACancellationOnTimeIsRegisteredAndTheConsultShowsIt) {
  std::string nProt;
  const std::string key = Authorise(DocumentFields{}, &nProt);
  const ServiceAnswer answer = Send({SignedEvent(Cancellation(key, nProt))});

  EXPECT_EQ(answer.Status(), 128);
  EXPECT_EQ(answer.Motive(), "Lote de Evento Processado");
  EXPECT_EQ(answer.Text("idLote"), "42");
  EXPECT_EQ(answer.Status("retEvento/infEvento/cStat"), 135);
  EXPECT_EQ(answer.Motive("retEvento/infEvento/xMotivo"), "Evento registrado e vinculado a NF-e");
  EXPECT_EQ(answer.Text("retEvento/infEvento/chNFe"), key);
  EXPECT_EQ(answer.Text("retEvento/infEvento/nProt").size(), 15u);
  // `Check` gives back no value when the element fits the schema, so `std::nullopt` is the passing
  // result.
  EXPECT_EQ(Schemas().Check(answer.Root(), "retEnvEvento_v1.00.xsd"), std::nullopt);

  const ServiceAnswer consult = client.Call(service::kConsult, ConsSitNFe(key));
  EXPECT_EQ(consult.Status(), 101);
  EXPECT_EQ(consult.Motive(), "Cancelamento de NF-e homologado");
  // The cancellation changes the status of the consult from 100 to 101, but the document keeps the
  // protocol of its authorisation. The event carries a protocol of its own, checked on the next
  // line against the one the event service answered.
  EXPECT_EQ(consult.Text("protNFe/infProt/nProt"), nProt);
  EXPECT_EQ(consult.Text("procEventoNFe/retEvento/infEvento/nProt"), answer.Text("retEvento/infEvento/nProt"));
  EXPECT_EQ(Schemas().Check(consult.Root(), "retConsSitNFe_v4.00.xsd"), std::nullopt);
  // The event record inside the consult's answer has a schema of its own, so that child is checked
  // separately from the root.
  EXPECT_EQ(Schemas().Check(xml::Child(consult.Root(), "procEventoNFe"), "procEventoNFe_v1.00.xsd"), std::nullopt);
}

TEST_F(EventsTest, EachCheckOfAnEventRefusesWhatFailsIt) {
  std::string nProt;
  const std::string key = Authorise(DocumentFields{}, &nProt);
  DocumentFields denied;
  denied.nNF = 2;
  // The script is tied to the key of document 2, so only that one is denied, with 301. It is on
  // record as denied when the case expecting 580 tries to cancel it.
  Script deny;
  deny.what = Scripted::Deny;
  deny.cStat = 301;
  deny.key = AccessKey(denied);
  sefaz->AddScript(deny);
  client.Call(service::kAuthorisation, EnviNFe({SignedDocument(denied)}));
  // Document 3 is never sent. Only its key is used, for the case that expects 217.
  DocumentFields unknown;
  unknown.nNF = 3;
  const EventFields base = Cancellation(key, nProt);
  struct Case {
    const char* name;
    EventFields fields;
    std::string signedEvent;  // when not empty, sent instead of the fields's
    int cStat;
  };
  const Case cases[] = {
      {"environment", With(base, [](EventFields& s) { s.tpAmb = 1; }), {}, 252},
      {"Id not made of type, key and sequence",
       With(base, [&](EventFields& s) { s.id = "ID110111" + key + "02"; }),
       {},
       572},
      {"type it does not know", With(base, [](EventFields& s) { s.tpEvento = "110112"; }), {}, 491},
      {"justification too short",
       With(base, [&](EventFields& s) { s.detail = "<nProt>" + nProt + "</nProt><xJust>curta</xJust>"; }),
       {},
       493},
      {"content changed after signing", base, Replaced(SignedEvent(base), "a pedido do cliente", "a pedido do gerente"),
       297},
      {"author other than the certificate's", With(base, [](EventFields& s) { s.author = "99888777000161"; }), {}, 213},
      {"author other than the issuer", With(base, [](EventFields& s) { s.author = "11222333000262"; }), {}, 574},
      {"dated six minutes ahead of the service's clock",
       With(base,
            [](EventFields& s) {
              // Six minutes is 360 seconds, and the offset of -180 minutes writes the time as
              // UTC-3. Six minutes is refused here while four minutes is accepted after the loop,
              // so the tolerance lies between the two.
              s.dhEvento = sefaz_standin::FormatDateTime(sefaz_standin::NowSeconds() + 6 * 60, -180);
            }),
       {},
       578},
      {"dated six minutes ahead on the clock of another zone",
       With(base,
            [](EventFields& s) {
              // This is the same instant as in the case before, written at UTC+9. Its clock reads
              // 720 minutes, or 12 hours, later than at UTC-3, yet the answer is the same 578,
              // because the offset has to be taken into account.
              s.dhEvento = sefaz_standin::FormatDateTime(sefaz_standin::NowSeconds() + 6 * 60, 540);
            }),
       {},
       578},
      // The document was issued at 2024-05-10T10:00:00-03:00 (13:00 UTC).
      {"dated a second before the document's emission",
       With(base, [](EventFields& s) { s.dhEvento = "2024-05-10T09:59:59-03:00"; }),
       {},
       577},
      {"dated before the emission though later on the clock of another zone",
       With(base, [](EventFields& s) { s.dhEvento = "2024-05-10T10:30:00-02:00"; }),
       {},
       577},
      {"key never authorised", Cancellation(AccessKey(unknown), nProt), {}, 217},
      {"document denied", Cancellation(AccessKey(denied), nProt), {}, 580},
      {"protocol other than the document's", Cancellation(key, "135240000000999"), {}, 222},
      {"correction letter of an NFC-e", Correction(key), {}, 784},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Signing `fields` afresh would give changed content a valid signature. The case of content
    // altered after signing therefore brings its own finished event, which is sent as it stands.
    const ServiceAnswer answer = Send({c.signedEvent.empty() ? SignedEvent(c.fields) : c.signedEvent});
    EXPECT_EQ(answer.Status(), 128) << answer.body;
    EXPECT_EQ(answer.Status("retEvento/infEvento/cStat"), c.cStat) << answer.Motive("retEvento/infEvento/xMotivo");
    // `Text` yields an empty string here because a refused event gets no protocol number.
    EXPECT_EQ(answer.Text("retEvento/infEvento/nProt"), "");
    EXPECT_EQ(Schemas().Check(answer.Root(), "retEnvEvento_v1.00.xsd"), std::nullopt);
  }
  EXPECT_TRUE(sefaz->Document(key)->events.empty());
  // This has to follow the table, since it is the first event that is registered for `key`. The
  // offset 0 writes the time in UTC.
  const EventFields aheadWithinTolerance = With(base, [](EventFields& s) {
    s.dhEvento = sefaz_standin::FormatDateTime(sefaz_standin::NowSeconds() + 4 * 60, 0);
  });
  EXPECT_EQ(Registered(aheadWithinTolerance), 135) << "a clock four minutes ahead";
  // The cancellation just registered has the same type, key and sequence, so this one is a
  // duplicate and gets 573 rather than 135.
  EXPECT_EQ(Registered(Cancellation(key, nProt)), 573) << "the same event again";
}

TEST_F(EventsTest, ABatchThatBreaksItsSchemaIsRefusedWhole) {
  // The batch holds no event and also loses its `idLote`. The refusal stands at the root of the
  // answer as 215, and no `retEvento` follows, unlike a processed batch, whose events are each
  // answered.
  const ServiceAnswer answer = client.Call(service::kEvents, Replaced(EnvEvento({}), "<idLote>42</idLote>", ""));
  EXPECT_EQ(answer.Status(), 215);
  EXPECT_EQ(answer.Motive(), "Rejeição: Falha no schema XML");
  EXPECT_EQ(answer.Text("retEvento"), "");
}

TEST_F(EventsTest, ACancellationFromItsDeadlineOnIsRegisteredLate) {
  sefaz_standin::SefazOptions options;
  options.cancelDeadlineNFCe = std::chrono::minutes(0);
  auto late = dfe_test::MakeSefaz(options);
  auto lateServer = StartMounted(*late);
  SefazClient lateClient(lateServer->Url(""));
  const DocumentFields fields;
  const ServiceAnswer authorised = lateClient.Call(service::kAuthorisation, EnviNFe({SignedDocument(fields)}));
  const std::string nProt = authorised.Text("protNFe/infProt/nProt");

  const ServiceAnswer answer =
      lateClient.Call(service::kEvents, EnvEvento({SignedEvent(Cancellation(AccessKey(fields), nProt))}));
  EXPECT_EQ(answer.Status("retEvento/infEvento/cStat"), 155);
  EXPECT_EQ(answer.Motive("retEvento/infEvento/xMotivo"), "Cancelamento homologado fora de prazo");
  EXPECT_EQ(lateClient.Call(service::kConsult, ConsSitNFe(AccessKey(fields))).Status(), 151);
}

TEST_F(EventsTest, CorrectionLettersOfAnNFeAndAnEpecAreRegisteredOncePerSequence) {
  DocumentFields nfe;
  // Model 55 is an NF-e. The default document is an NFC-e, whose correction letter is refused with
  // 784 in the table of checks above.
  nfe.model = 55;
  const std::string key = Authorise(nfe);
  EXPECT_EQ(Registered(Correction(key, 1)), 135);
  EXPECT_EQ(Registered(Correction(key, 2)), 135);
  EXPECT_EQ(Registered(Correction(key, 2)), 573);
  // Sequences 1 and 2 are both kept, and the repeated sequence 2 leaves no third event.
  EXPECT_EQ(sefaz->Document(key)->events.size(), 2u);

  // This document is never authorised: the EPEC announces it by its key alone. Its status is
  // therefore 136, registered without being linked to an NF-e, and not 135.
  DocumentFields contingency;
  contingency.nNF = 9;
  const ServiceAnswer epec =
      client.Call(service::kEpec, EnvEvento({SignedEvent(Epec(AccessKey(contingency)))}), "NFCe_SP_H");
  EXPECT_EQ(epec.Status("retEvento/infEvento/cStat"), 136) << epec.body;
  // The first EPEC went through the service at `kEpec`, this one goes through `kEvents`. The
  // answer 573 shows that both look at the same register of events.
  EXPECT_EQ(Registered(Epec(AccessKey(contingency))), 573) << "the same EPEC through the event service";
}

// The second cancellation names the protocol of the first document, so it fails with 222 while the
// first is registered with 135. One refusal in a batch neither undoes nor stops the other event.
TEST_F(EventsTest, EveryEventOfABatchHasItsOwnAnswerInOrder) {
  std::string firstProt, secondProt;
  const std::string first = Authorise(DocumentFields{}, &firstProt);
  DocumentFields secondFields;
  secondFields.nNF = 2;
  const std::string second = Authorise(secondFields, &secondProt);
  const ServiceAnswer answer =
      Send({SignedEvent(Cancellation(first, firstProt)), SignedEvent(Cancellation(second, firstProt))});
  const auto answers = xml::Children(answer.Root(), "retEvento");
  // An `ASSERT`, because the lines below index both answers.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(xml::TextAt(answers[0], "infEvento/chNFe"), first);
  EXPECT_EQ(xml::TextAt(answers[0], "infEvento/cStat"), "135");
  EXPECT_EQ(xml::TextAt(answers[1], "infEvento/chNFe"), second);
  EXPECT_EQ(xml::TextAt(answers[1], "infEvento/cStat"), "222");
}

}  // namespace
}  // namespace sefaz_test
