#pragma once
// A mail server for tests: smtp_sink.py on Debian's Python with aiosmtpd (python3-aiosmtpd),
// listening on 127.0.0.1 at a free port, in the clear, with STARTTLS or with implicit TLS
// (the shared test server certificate, CN localhost, IP 127.0.0.1), and optionally
// requiring a login. Every message it accepted is read back decoded; the server stops
// with the object.
#include <memory>
#include <string>
#include <vector>

#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

namespace testsupport {

class SmtpSink {
 public:
  enum class Tls { None, StartTls, Implicit };
  struct Options {
    Tls tls = Tls::None;
    std::string user;  // empty: no login asked
    std::string password;
  };

  struct Attachment {
    std::string name;
    std::string type;
    std::string bytes;
  };
  struct Mail {
    std::string mailFrom;             // the envelope's sender
    std::vector<std::string> rcptTo;  // the envelope's recipients
    std::string login;                // the user that logged in; empty without a login
    std::string subject, from, to, cc;
    std::string text;  // the plain body
    std::string html;
    std::vector<Attachment> attachments;
    std::string raw;  // the message as received
  };

  explicit SmtpSink(const Options& options);
  SmtpSink() : SmtpSink(Options{}) {}

  int Port() const { return port_; }
  // A PEM file with the authority of the server's certificate, for the client's trust.
  std::string CaFile() const { return folder_.File("ca.pem"); }
  // Every message accepted so far, in the order received.
  std::vector<Mail> Received() const;

 private:
  TempDir folder_;
  std::unique_ptr<ChildProcess> server_;
  int port_ = 0;
};

// A loopback port where no mail server listens, as when the shop's server is down.
int ClosedSmtpPort();

}  // namespace testsupport
