// The e-mail component against a real SMTP server on loopback (aiosmtpd): the message as
// the server decodes it (envelope, encoded headers, bodies, attachments), TLS by the
// settings' flags with the server's certificate checked, the login, and the failures
// with their messages, none of which repeats the password.
#include "app/core/common/smtp_mail.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testsupport/smtp_sink.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace {

using testsupport::SmtpSink;

// A mail component aimed at `port` of loopback, from the shop's address, timing out fast.
app::SmtpMail Mail(int port) {
  app::SmtpMail mail;
  app::SmtpSettings& s = mail.Settings();
  s.sender = "loja@boavista.example";
  s.senderName = "Mercadinho Boa Vista";
  s.port = std::to_string(port);
  s.timeoutMs = 20000;
  return mail;
}

// Turns the outcome of Send into a text to compare: the MailError's message, or "sent" when
// nothing was raised. Any other exception type passes through and fails the test.
std::string SendFailure(app::SmtpMail& mail) {
  try {
    mail.Send();
  } catch (const app::MailError& e) {
    return e.what();
  }
  return "sent";
}

TEST(SmtpMail, TheServerReceivesTheWholeMessage) {
  SmtpSink sink;
  testsupport::TempDir folder;
  // The length is needed because the text holds a zero byte: 9 bytes up to the line feed, then \0,
  // \xff, \x80 and the 7 of " binary" make 19. Without it the string would end after 9.
  const std::string pdf = std::string("%PDF-1.4\n\0\xff\x80 binary", 19);
  util::WriteFileAtomic(folder.File("FECHA140326.pdf"), pdf);

  app::SmtpMail mail = Mail(sink.Port());
  mail.AddAddress("gerente@boavista.example", "José Gerente");
  mail.AddCC("contador@boavista.example");
  mail.AddBCC("dono@boavista.example");
  mail.AddReplyTo("caixa@boavista.example");
  mail.SetSubject("FECHAMENTO [14/03/26] – Caixa Único");
  // SetBody is not called, so this text has to arrive as the plain part, with no HTML part beside
  // it.
  mail.SetAltBody("Segue o fechamento do caixa.\nAté amanhã.");
  // The file is opened only at Send, so the folder must live until then.
  mail.AddAttachmentFile(folder.File("FECHA140326.pdf"));
  mail.AddAttachment("a;b\n", "dados.txt");
  mail.Send();

  const std::vector<SmtpSink::Mail> received = sink.Received();
  ASSERT_EQ(received.size(), 1u);
  const SmtpSink::Mail& m = received[0];
  EXPECT_EQ(m.mailFrom, "loja@boavista.example");
  // The envelope lists To, then Cc, then Bcc; the comparison depends on that order.
  EXPECT_EQ(m.rcptTo, (std::vector<std::string>{"gerente@boavista.example", "contador@boavista.example",
                                                "dono@boavista.example"}));
  EXPECT_EQ(m.subject, "FECHAMENTO [14/03/26] – Caixa Único");
  EXPECT_EQ(m.from, "Mercadinho Boa Vista <loja@boavista.example>");
  EXPECT_EQ(m.to, "José Gerente <gerente@boavista.example>");
  EXPECT_EQ(m.cc, "contador@boavista.example");
  EXPECT_EQ(m.raw.find("dono@"), std::string::npos) << "a blind copy is in the envelope only";
  EXPECT_NE(m.raw.find("Date: "), std::string::npos);
  EXPECT_EQ(m.text, "Segue o fechamento do caixa.\nAté amanhã.");
  EXPECT_TRUE(m.html.empty());
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_EQ(m.attachments[0].name, "FECHA140326.pdf");
  EXPECT_EQ(m.attachments[0].type, "application/pdf");
  EXPECT_EQ(m.attachments[0].bytes, pdf);
  EXPECT_EQ(m.attachments[1].name, "dados.txt");
  EXPECT_EQ(m.attachments[1].bytes, "a;b\n");

  // Cleared, the component sends a new message with the same settings.
  mail.Clear();
  // Clear dropped the recipients too, so one must be added again or Send would raise. The empty
  // name makes the To header the bare address.
  mail.AddAddress("gerente@boavista.example", "");
  mail.Settings().html = true;
  mail.SetBody("<p>Olá</p>");
  mail.SetAltBody("Olá");
  mail.Send();
  ASSERT_EQ(sink.Received().size(), 2u);
  const SmtpSink::Mail second = sink.Received().at(1);
  // The empty subject shows that the first message's subject did not survive Clear.
  EXPECT_EQ((std::vector<std::string>{second.to, second.subject, second.html, second.text}),
            (std::vector<std::string>{"gerente@boavista.example", "", "<p>Olá</p>", "Olá"}));
  EXPECT_TRUE(second.attachments.empty());
}

TEST(SmtpMail, ALineBreakInAHeaderTextAddsNoHeaderNorRecipient) {
  SmtpSink sink;
  app::SmtpMail mail = Mail(sink.Port());
  // Three header texts carry a line break here: the sender's name, the recipient's name and the
  // subject.
  mail.Settings().senderName = "Loja\r\nBcc: intruso@example.com";
  mail.AddAddress("gerente@boavista.example", "Gerente\nX-Injetado: sim");
  mail.SetSubject("FECHAMENTO\r\nBcc: intruso@example.com");
  mail.Send();
  const SmtpSink::Mail m = sink.Received().at(0);
  EXPECT_EQ(m.rcptTo, std::vector<std::string>{"gerente@boavista.example"});
  // CR and LF become one blank each, hence the two spaces before "Bcc".
  EXPECT_EQ(m.subject, "FECHAMENTO  Bcc: intruso@example.com");
  // The injected words may still stand inside a header's text; the leading line feed in the search
  // finds them only where they would begin a header of their own.
  EXPECT_EQ(m.raw.find("\nBcc:"), std::string::npos);
  EXPECT_EQ(m.raw.find("\nX-Injetado:"), std::string::npos);
}

TEST(SmtpMail, TheFlagsChooseTheSecurity) {
  struct Case {
    bool ssl, tls;
    const char* port;
    app::SmtpSecurity expected;
  };
  // The port decides only when both flags are on: SSL alone stays implicit on 587 and TLS alone
  // stays STARTTLS on 465. With both, " 465 " counts as 465 despite its blanks, and an empty port
  // gives STARTTLS.
  const Case cases[] = {
      {false, false, "25", app::SmtpSecurity::None},      {true, false, "587", app::SmtpSecurity::Implicit},
      {false, true, "465", app::SmtpSecurity::StartTls},  {true, true, "465", app::SmtpSecurity::Implicit},
      {true, true, " 465 ", app::SmtpSecurity::Implicit}, {true, true, "587", app::SmtpSecurity::StartTls},
      {true, true, "", app::SmtpSecurity::StartTls},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ssl ") + (c.ssl ? "on" : "off") + ", tls " + (c.tls ? "on" : "off") + ", port " + c.port);
    EXPECT_EQ(app::SegurancaSmtp(c.ssl, c.tls, c.port), c.expected);
  }
}

TEST(SmtpMail, TlsAsTheFlagsAskWithTheServersCertificateCheckedAndTheLogin) {
  struct Case {
    const char* name;
    SmtpSink::Tls server;
    bool ssl, tls;
  };
  const Case cases[] = {
      {"STARTTLS", SmtpSink::Tls::StartTls, false, true},
      {"implicit TLS", SmtpSink::Tls::Implicit, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts its own server, with its TLS mode and the one login it accepts.
    SmtpSink sink({c.server, "loja", "s3gr3d0!"});
    app::SmtpMail mail = Mail(sink.Port());
    mail.Settings().ssl = c.ssl;
    mail.Settings().tls = c.tls;
    mail.Settings().user = "loja";
    mail.Settings().password = "s3gr3d0!";
    mail.AddAddress("gerente@boavista.example", "");
    mail.SetSubject("seguro");
    // The CA file comes from the sink itself; with it the certificate passes, so the next failure
    // can only be about the login.
    mail.Settings().caBundle = sink.CaFile();

    // The wrong password goes first. The same component then sends with the right one, which shows
    // that a failed Send keeps the message and its recipients for another try.
    mail.Settings().password = "errada-123";
    const std::string denied = SendFailure(mail);
    EXPECT_NE(denied.find("Usuário ou senha recusados"), std::string::npos) << denied;
    EXPECT_EQ(denied.find("errada-123"), std::string::npos);
    EXPECT_TRUE(sink.Received().empty());

    mail.Settings().password = "s3gr3d0!";
    mail.Send();
    ASSERT_EQ(sink.Received().size(), 1u);
    EXPECT_EQ(sink.Received()[0].login, "loja");
    EXPECT_EQ(sink.Received()[0].subject, "seguro");

    // The system's trust does not know the test authority.
    mail.Settings().caBundle.clear();
    // Only the trust has changed since the successful send. The count staying at 1 below shows
    // that the refusal came before the server took a second message.
    const std::string untrusted = SendFailure(mail);
    EXPECT_NE(untrusted.find("Certificado do servidor de e-mail não confiável"), std::string::npos) << untrusted;
    EXPECT_EQ(sink.Received().size(), 1u);
  }
}

TEST(SmtpMail, StartTlsAskedOfAServerInTheClearSendsNothing) {
  SmtpSink sink;
  app::SmtpMail mail = Mail(sink.Port());
  // The sink is built without TLS, so the STARTTLS demand cannot be met. Send has to give up
  // rather than go on in the clear with the login and the message.
  mail.Settings().tls = true;
  mail.Settings().user = "loja";
  mail.Settings().password = "s3gr3d0!";
  mail.AddAddress("gerente@boavista.example", "");
  const std::string failure = SendFailure(mail);
  EXPECT_NE(failure.find("não oferece conexão segura"), std::string::npos) << failure;
  EXPECT_EQ(failure.find("s3gr3d0!"), std::string::npos);
  EXPECT_TRUE(sink.Received().empty());
}

TEST(SmtpMail, FailuresAreRaisedWithTheirMessages) {
  testsupport::TempDir folder;
  struct Case {
    const char* name;
    std::function<void(app::SmtpMail&)> prepare;
    const char* message;
  };
  // "server down" changes nothing, since the closed port is enough. Each other case spoils one
  // thing in a message that is otherwise complete.
  const Case cases[] = {
      {"server down", [](app::SmtpMail&) {}, "Não foi possível conectar ao servidor de e-mail 127.0.0.1:"},
      {"no recipient", [](app::SmtpMail& m) { m.Clear(); }, "Nenhum destinatário informado para o e-mail"},
      {"no sender", [](app::SmtpMail& m) { m.Settings().sender = ""; }, "Endereço de e-mail inválido: []"},
      {"no host", [](app::SmtpMail& m) { m.Settings().host = " "; }, "Servidor de e-mail não informado"},
      {"a port that is no number", [](app::SmtpMail& m) { m.Settings().port = "25a"; },
       "Porta do servidor de e-mail inválida: [25a]"},
      {"a port out of range", [](app::SmtpMail& m) { m.Settings().port = "70000"; },
       "Porta do servidor de e-mail inválida: [70000]"},
      {"a missing attachment", [&](app::SmtpMail& m) { m.AddAttachmentFile(folder.File("nao-existe.pdf")); },
       "Anexo do e-mail não encontrado: ["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case has a server to talk to. A check made only after connecting would yield the
    // connection message instead, so the other messages also prove that those checks come first.
    app::SmtpMail mail = Mail(testsupport::ClosedSmtpPort());
    mail.Settings().password = "s3gr3d0!";
    mail.AddAddress("gerente@boavista.example", "");
    // This runs after the valid recipient was added, so that the "no recipient" case can take it
    // away with Clear.
    c.prepare(mail);
    const std::string failure = SendFailure(mail);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows, such as the port number or the file path, is left open.
    EXPECT_EQ(failure.rfind(c.message, 0), 0u) << failure;
    EXPECT_EQ(failure.find("s3gr3d0!"), std::string::npos);
  }
}

TEST(SmtpMail, AnAddressThatIsNotOneIsRefusedWhenGiven) {
  app::SmtpMail mail;
  // The list covers a missing part on either side of the @, a second @, two addresses in one text,
  // a line break, angle brackets and an inner blank.
  for (const char* address : {"", "sem-arroba", "@dominio", "nome@", "a@b@c", "dois@a.b, tres@c.d", "a@b.c\r\nBcc: x@y",
                              "<a@b.c>", "com espaco@a.b"}) {
    SCOPED_TRACE(address);
    // The refusal comes from the Add call itself, so a bad address never waits in the message
    // until Send.
    EXPECT_THROW(mail.AddAddress(address, ""), app::MailError);
    EXPECT_THROW(mail.AddCC(address), app::MailError);
  }
  EXPECT_NO_THROW(mail.AddAddress("  gerente@boavista.example ", ""));
}

}  // namespace
