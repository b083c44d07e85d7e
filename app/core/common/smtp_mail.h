#pragma once
// The checkout's e-mail component (ZOViMail1): one message, its recipients, subject,
// bodies and attachments, sent over SMTP with libcurl on the caller's thread.
//
// Security follows the two flags of the settings: SSL alone is implicit TLS ("smtps"),
// TLS alone is STARTTLS, required before anything else is said; with both, implicit TLS
// on port 465 and STARTTLS on any other port; with neither the dialogue is in the clear.
// The server's certificate and name are always checked (against the system's trust, or
// the CA bundle given). The password goes to the server only: it is in no message, no
// log and no error text. A send is bounded by a time-out; a server that refuses the
// connection is tried again up to the number of attempts, any other failure is raised at
// once (a message the server may have taken is never sent twice).
//
// The message: the text body is the body, or the alternative body when there is no body;
// as HTML, the body is the HTML part with the alternative body as its plain part. Texts
// are UTF-8; header texts outside ASCII are encoded words, and line breaks in them are
// blanked, so no text can add a header. Attachments are base64, typed by extension.
#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/zovimail.h"

namespace app {

// A failure of the mail component, with its Portuguese message.
class MailError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SmtpSettings {
  std::string sender;  // the sender's address
  std::string senderName;
  std::string host = "127.0.0.1";
  std::string port = "25";  // empty: the default port of the chosen security
  std::string user;         // empty: no login
  std::string password;
  bool ssl = false;
  bool tls = false;
  bool html = false;
  int attempts = 3;
  int timeoutMs = 60000;  // the whole dialogue of one attempt
  std::string caBundle;   // a PEM file of trusted authorities; empty: the system's
};

enum class SmtpSecurity { None, StartTls, Implicit };

// The security the flags ask for on `port` (empty: the protocol's default).
SmtpSecurity SegurancaSmtp(bool ssl, bool tls, const std::string& port);

class SmtpMail : public IZOViMail {
 public:
  SmtpSettings& Settings() { return settings_; }

  // Forgets the message (recipients, subject, bodies, attachments); the settings stay.
  void Clear() override;
  void AddAddress(const std::string& email, const std::string& nome) override;
  void SetSubject(const std::string& assunto) override { subject_ = assunto; }
  void SetBody(const std::string& corpo) override { body_ = corpo; }
  void SetAltBody(const std::string& corpoTexto) override { altBody_ = corpoTexto; }
  void ClearAttachments() override { attachments_.clear(); }
  void AddAttachment(const std::string& bytes, const std::string& nome) override;
  // The file is read when the message is sent.
  void AddAttachmentFile(const std::string& arquivo) override;
  void AddCC(const std::string& email) override;
  void AddBCC(const std::string& email) override;
  void AddReplyTo(const std::string& email) override;
  // Raises MailError when the message was not sent.
  void Send() override;

 private:
  struct Recipient {
    std::string email;
    std::string nome;
  };
  struct Attachment {
    std::string nome;
    std::string bytes;    // given in memory, or
    std::string arquivo;  // read from this file
  };

  SmtpSettings settings_;
  std::vector<Recipient> to_;
  std::vector<std::string> cc_;
  std::vector<std::string> bcc_;
  std::vector<std::string> replyTo_;
  std::string subject_;
  std::string body_;
  std::string altBody_;
  std::vector<Attachment> attachments_;
};

}  // namespace app
