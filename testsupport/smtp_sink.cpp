/*
 * Runs a Python mail server as a child process and reads its mail back from a shared folder. The
 * constructor prepares the folder, the TLS files if asked for and the command line, then takes the
 * port from the child's first line. Received parses the stored files anew on each call. The folder
 * is declared before the child process, so it is destroyed after it.
 */
#include "testsupport/smtp_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "testsupport/test_certificates.h"
#include "util/files.h"
#include "util/strings.h"

namespace testsupport {

namespace {

// Debian's interpreter, which has python3-aiosmtpd, whatever else is first on PATH.
constexpr const char* kPython = "/usr/bin/python3";

// The value of the first line that begins with `name`; empty when there is none.
std::string Field(const std::vector<std::string>& lines, const std::string& name) {
  for (const std::string& line : lines) {
    if (line.rfind(name, 0) == 0) return line.substr(name.size());
  }
  return "";
}

}  // namespace

SmtpSink::SmtpSink(const Options& options) {
  if (!std::filesystem::exists(kPython)) throw std::runtime_error("python3 not installed: scripts/install-deps");
  const std::string mail = folder_.File("mail");
  util::ForceDirectories(mail);
  std::vector<std::string> argv{kPython, PDV_SMTP_SINK_SCRIPT, "--dir", mail};
  // The files are written before the child starts, as their paths go on its command line. Without
  // TLS the constructor writes nothing at CaFile().
  if (options.tls != Tls::None) {
    const TestCertificates& certificates = TestCertificates::Shared();
    certificates.ca.Certificate().WriteCertPem(CaFile());
    certificates.server.WriteCertPem(folder_.File("server.pem"));
    certificates.server.WriteKeyPem(folder_.File("server.key"));
    argv.insert(argv.end(), {"--tls", options.tls == Tls::StartTls ? "starttls" : "smtps", "--cert",
                             folder_.File("server.pem"), "--key", folder_.File("server.key")});
  }
  if (!options.user.empty()) argv.insert(argv.end(), {"--user", options.user, "--password", options.password});
  server_ = std::make_unique<ChildProcess>(argv);
  const std::string line = server_->ReadLine();
  // The first line must give the port: "PORT 40123" yields 40123, and any other line ends up in
  // the error text.
  if (line.rfind("PORT ", 0) != 0) throw std::runtime_error("smtp_sink.py did not start: " + line);
  port_ = std::stoi(line.substr(5));
}

// Messages lie in folders numbered from 1, and the first missing number ends the list: with 1, 2
// and 4 present, two are returned.
std::vector<SmtpSink::Mail> SmtpSink::Received() const {
  std::vector<Mail> received;
  for (int n = 1;; ++n) {
    const std::string folder = folder_.File("mail/" + std::to_string(n));
    if (!util::DirectoryExists(folder)) return received;
    Mail mail;
    const std::vector<std::string> envelope = util::Split(util::ReadTextFile(folder + "/envelope.txt"), '\n');
    mail.mailFrom = Field(envelope, "MAIL FROM: ");
    mail.login = Field(envelope, "LOGIN: ");
    // Each recipient has a line of its own, and Field would return just the first.
    for (const std::string& line : envelope) {
      if (line.rfind("RCPT TO: ", 0) == 0) mail.rcptTo.push_back(line.substr(9));
    }
    const std::vector<std::string> headers = util::Split(util::ReadTextFile(folder + "/headers.txt"), '\n');
    mail.subject = Field(headers, "Subject: ");
    mail.from = Field(headers, "From: ");
    mail.to = Field(headers, "To: ");
    mail.cc = Field(headers, "Cc: ");
    for (const std::string& line : headers) {
      if (line.rfind("Attachment: ", 0) != 0) continue;
      // The last "; " splits the line, so a name may hold one too. In "Attachment: nota.xml;
      // application/xml" it is at 20: the name is the 8 characters from 12, and the type starts at
      // 22.
      const std::size_t separator = line.rfind("; ");
      Attachment attachment{line.substr(12, separator - 12), line.substr(separator + 2), {}};
      attachment.bytes = util::ReadFileBytes(folder + "/attachments/" + attachment.name);
      mail.attachments.push_back(std::move(attachment));
    }
    mail.text = util::ReadFileBytes(folder + "/text.txt");
    mail.html = util::ReadFileBytes(folder + "/html.txt");
    mail.raw = util::ReadFileBytes(folder + "/message.eml");
    received.push_back(std::move(mail));
  }
}

// Bound, read and let go.
int ClosedSmtpPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 in the zeroed address lets the kernel pick a free one, which getsockname reads back.
  // The socket never listens, and once closed it no longer reserves the number.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("no free loopback port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace testsupport
