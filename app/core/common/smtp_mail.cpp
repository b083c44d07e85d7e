/*
 * Composes a mail from the recipients, texts and attachments gathered on SmtpMail and sends it
 * through libcurl. The Add methods check addresses and flatten attachment names on entry, so Send
 * can place them in headers and envelope as they are. Send checks the settings, builds the header
 * and recipient lists once, then makes a new handle and MIME tree for each attempt. Problems found
 * on the way are thrown as MailError. Send does not empty the message, so Clear must come before
 * composing another one, or the old recipients and attachments stay.
 */
#include "app/core/common/smtp_mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "dfe/base/byte_encoding.h"
#include "util/datetime.h"
#include "util/files.h"
#include "util/strings.h"

namespace app {

namespace {

constexpr const char* kPortaImplicita = "465";
// Bytes of UTF-8 text per encoded word: its base64 stays within the 75 characters a word may have.
constexpr std::size_t kBytesPorPalavra = 45;
// The longest outside text an error message repeats.
constexpr std::size_t kTamanhoCitacao = 120;
// Connecting is a part of the attempt, bounded on its own so a dead address fails early.
constexpr long kConexaoMs = 15000;

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using List = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

void IniciarCurl() {
  // The static runs the global start once, even with several threads calling, and remembers its
  // result: after a failure each later call throws too.
  static const CURLcode iniciado = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (iniciado != CURLE_OK) throw MailError("Falha ao iniciar a biblioteca de e-mail");
}

void Adicionar(List& list, const std::string& line) {
  // Null means the append failed and left the old list untouched, still owned by `list`.
  curl_slist* extended = curl_slist_append(list.get(), line.c_str());
  if (!extended) throw MailError("Falha ao montar o e-mail");
  (void)list.release();
  // The result is the head of the same chain, so the old pointer is released first; reset alone
  // would free the nodes just extended.
  list.reset(extended);
}

std::string Citar(const std::string& text) { return "[" + util::Utf8Left(text, kTamanhoCitacao) + "]"; }

// An address alone ("nome@dominio"): no blanks, controls, brackets or list separators.
std::string Endereco(const std::string& email) {
  const std::string endereco = util::Trim(email);
  const std::size_t arroba = endereco.find('@');
  // Exactly one "@" with text on both sides: "a@b" passes, "@b", "a@" and "a@b@c" do not.
  const bool valido = arroba != std::string::npos && arroba > 0 && arroba + 1 < endereco.size() &&
                      endereco.find('@', arroba + 1) == std::string::npos &&
                      std::none_of(endereco.begin(), endereco.end(), [](char c) {
                        // Without the cast, bytes of accented letters could be negative and count
                        // as controls. Refusing CR and LF keeps an address on its own header or
                        // envelope line.
                        return static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == ',' || c == ';' ||
                               c == '"' || c == '\x7f';
                      });
  if (!valido) throw MailError("Endereço de e-mail inválido: " + Citar(endereco));
  return endereco;
}

// A header text on one line: every control character becomes a blank.
std::string UmaLinha(const std::string& text) {
  // A line break left in a subject or name would end the header and start another one.
  std::string linha = text;
  for (char& c : linha) {
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') c = ' ';
  }
  return linha;
}

bool Ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A header text: as it is in ASCII, otherwise UTF-8 encoded words, never cutting a character.
std::string TextoCabecalho(const std::string& text) {
  const std::string linha = UmaLinha(text);
  if (Ascii(linha)) return linha;
  std::string encoded;
  for (std::size_t start = 0; start < linha.size();) {
    // 45 bytes make 60 base64 characters, 72 with the 12 of the wrapping. The cut then steps back
    // over UTF-8 continuation bytes: if a two-byte character fills bytes 44 and 45, end moves from
    // 45 to 44 and the character goes whole into the next word.
    std::size_t end = std::min(linha.size(), start + kBytesPorPalavra);
    while (end < linha.size() && (static_cast<unsigned char>(linha[end]) & 0xC0) == 0x80) --end;
    // Readers drop the blank between two adjacent encoded words, so the text joins up again
    // unchanged.
    if (!encoded.empty()) encoded += ' ';
    encoded += "=?UTF-8?B?" + dfe::CodificarBase64(linha.substr(start, end - start)) + "?=";
    start = end;
  }
  return encoded;
}

// "Nome <endereco>", the name quoted where it holds specials; the address alone without a name.
std::string Caixa(const std::string& email, const std::string& nome) {
  const std::string texto = util::Trim(UmaLinha(nome));
  if (texto.empty()) return email;
  // Encoded words are not recognised inside quotes, so a name with accents is encoded instead of
  // quoted.
  if (!Ascii(texto)) return TextoCabecalho(texto) + " <" + email + ">";
  std::string quoted = "\"";
  for (char c : texto) {
    // Quotes and backslashes inside a quoted name need a backslash, or the name would end early.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\" <" + email + ">";
}

std::string Juntar(const std::vector<std::string>& items) {
  std::string text;
  // Endereco refuses commas and Caixa quotes or encodes names, so a bare comma here can only
  // separate entries.
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// The moment in the form of the Date header, in the machine's time zone.
std::string DataCabecalho(util::DateTime agora) {
  // Fixed English names, as the Date header requires; strftime's own day and month names would
  // follow the locale.
  static const char* const kDias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMeses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = agora.ToTimeT();
  std::tm local{};
  localtime_r(&t, &local);
  char zone[8] = "+0000";
  std::strftime(zone, sizeof zone, "%z", &local);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d %s", kDias[local.tm_wday], local.tm_mday,
                kMeses[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, zone);
  return text;
}

std::string TipoDoAnexo(const std::string& nome) {
  // Lower case first, so "NOTA.PDF" is a PDF too; an unknown extension is sent as plain bytes.
  const std::string ext = util::LowerCase(util::ExtractFileExt(nome));
  if (ext == ".pdf") return "application/pdf";
  if (ext == ".xml") return "application/xml";
  if (ext == ".txt") return "text/plain";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

std::string Porta(const std::string& port) {
  const std::string porta = util::Trim(port);
  // An empty port is allowed: Send leaves it out of the URL and libcurl takes the default of the
  // scheme.
  if (porta.empty()) return porta;
  // The limit of five digits keeps std::stoi within range: "99999" converts and is then refused as
  // above 65535.
  const bool digits =
      porta.size() <= 5 && std::all_of(porta.begin(), porta.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits || std::stoi(porta) < 1 || std::stoi(porta) > 65535) {
    throw MailError("Porta do servidor de e-mail inválida: " + Citar(porta));
  }
  return porta;
}

std::string Servidor(const std::string& host) {
  const std::string servidor = util::Trim(host);
  if (servidor.empty()) throw MailError("Servidor de e-mail não informado");
  // These characters would end the host part of the URL or change its meaning; brackets are
  // refused because they are added below.
  const bool valido = std::all_of(servidor.begin(), servidor.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u != 0x7f && c != '/' && c != '@' && c != '?' && c != '#' && c != '[' && c != ']';
  });
  if (!valido) throw MailError("Servidor de e-mail inválido: " + Citar(servidor));
  // Without brackets the colons of "::1" would be read as the start of a port.
  return servidor.find(':') != std::string::npos ? "[" + servidor + "]" : servidor;  // an IPv6 address
}

// The Portuguese lead of a failure of libcurl.
std::string Motivo(CURLcode code) {
  // Only the lead is chosen here; Send adds the host and libcurl's own detail, which is what tells
  // the default cases apart.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Servidor de e-mail não encontrado";
    case CURLE_COULDNT_CONNECT: return "Não foi possível conectar ao servidor de e-mail";
    case CURLE_OPERATION_TIMEDOUT: return "Tempo esgotado no envio do e-mail";
    case CURLE_LOGIN_DENIED: return "Usuário ou senha recusados pelo servidor de e-mail";
    case CURLE_USE_SSL_FAILED: return "O servidor de e-mail não oferece conexão segura (STARTTLS)";
    case CURLE_PEER_FAILED_VERIFICATION: return "Certificado do servidor de e-mail não confiável";
    case CURLE_SSL_CONNECT_ERROR: return "Falha na conexão segura com o servidor de e-mail";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return "Conexão com o servidor de e-mail interrompida";
    default: return "Falha no envio do e-mail";
  }
}

}  // namespace

SmtpSecurity SegurancaSmtp(bool ssl, bool tls, const std::string& port) {
  // With both flags set the port decides: "465" gives Implicit, "587" or an empty port gives
  // StartTls.
  if (ssl && tls) return util::Trim(port) == kPortaImplicita ? SmtpSecurity::Implicit : SmtpSecurity::StartTls;
  if (ssl) return SmtpSecurity::Implicit;
  return tls ? SmtpSecurity::StartTls : SmtpSecurity::None;
}

void SmtpMail::Clear() {
  to_.clear();
  cc_.clear();
  bcc_.clear();
  replyTo_.clear();
  subject_.clear();
  body_.clear();
  altBody_.clear();
  attachments_.clear();
}

// Endereco throws before anything is added, so a refused address leaves the list as it was.
void SmtpMail::AddAddress(const std::string& email, const std::string& nome) { to_.push_back({Endereco(email), nome}); }
void SmtpMail::AddCC(const std::string& email) { cc_.push_back(Endereco(email)); }
void SmtpMail::AddBCC(const std::string& email) { bcc_.push_back(Endereco(email)); }
void SmtpMail::AddReplyTo(const std::string& email) { replyTo_.push_back(Endereco(email)); }

void SmtpMail::AddAttachment(const std::string& bytes, const std::string& nome) {
  // The empty last field marks an attachment held in memory; Send tells the two kinds apart by it.
  attachments_.push_back({UmaLinha(nome), bytes, {}});
}

void SmtpMail::AddAttachmentFile(const std::string& arquivo) {
  // Only the path is noted; the file is read while sending and must still exist then.
  attachments_.push_back({UmaLinha(util::ExtractFileName(arquivo)), {}, arquivo});
}

void SmtpMail::Send() {
  IniciarCurl();
  const std::string remetente = Endereco(settings_.sender);
  if (to_.empty() && cc_.empty() && bcc_.empty()) throw MailError("Nenhum destinatário informado para o e-mail");
  const std::string porta = Porta(settings_.port);
  const SmtpSecurity seguranca = SegurancaSmtp(settings_.ssl, settings_.tls, porta);
  // smtps speaks TLS from the first byte, while smtp starts in clear text and is upgraded by the
  // CURLOPT_USE_SSL option below.
  const std::string url = std::string(seguranca == SmtpSecurity::Implicit ? "smtps://" : "smtp://") +
                          Servidor(settings_.host) + (porta.empty() ? "" : ":" + porta);
  // Checked before any connection, so a missing file is reported by its path.
  for (const Attachment& anexo : attachments_) {
    if (!anexo.arquivo.empty() && !util::FileExists(anexo.arquivo)) {
      throw MailError("Anexo do e-mail não encontrado: " + Citar(anexo.arquivo));
    }
  }

  List cabecalhos(nullptr, &curl_slist_free_all);
  Adicionar(cabecalhos, "Date: " + DataCabecalho(util::Now()));
  Adicionar(cabecalhos, "From: " + Caixa(remetente, settings_.senderName));
  std::vector<std::string> para;
  for (const Recipient& r : to_) para.push_back(Caixa(r.email, r.nome));
  // A mail with only Cc or Bcc recipients goes without a To header.
  if (!para.empty()) Adicionar(cabecalhos, "To: " + Juntar(para));
  if (!cc_.empty()) Adicionar(cabecalhos, "Cc: " + Juntar(cc_));
  if (!replyTo_.empty()) Adicionar(cabecalhos, "Reply-To: " + Juntar(replyTo_));
  Adicionar(cabecalhos, "Subject: " + TextoCabecalho(subject_));

  // The envelope decides who receives the mail. The Bcc addresses appear here and in no header, so
  // the other recipients do not see them.
  List destinatarios(nullptr, &curl_slist_free_all);
  for (const Recipient& r : to_) Adicionar(destinatarios, "<" + r.email + ">");
  for (const std::string& email : cc_) Adicionar(destinatarios, "<" + email + ">");
  for (const std::string& email : bcc_) Adicionar(destinatarios, "<" + email + ">");

  const std::string de = "<" + remetente + ">";
  for (int tentativa = 1;; ++tentativa) {
    // Declared before the MIME tree and so destroyed after it: the tree is freed while its handle
    // still exists.
    Easy easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) throw MailError("Falha ao iniciar o envio do e-mail");
    CURL* h = easy.get();
    Mime mime(curl_mime_init(h), &curl_mime_free);
    // curl_mime_data copies the text. Quoted-printable keeps accents and long lines within what
    // mail servers accept.
    const auto texto = [](curl_mime* destino, const std::string& conteudo, const char* tipo) {
      curl_mimepart* part = curl_mime_addpart(destino);
      curl_mime_data(part, conteudo.data(), conteudo.size());
      curl_mime_type(part, tipo);
      curl_mime_encoder(part, "quoted-printable");
    };
    if (settings_.html && !body_.empty()) {
      // Owns the inner tree until a part takes it over, so a throw before that still frees it.
      Mime alternativas(curl_mime_init(h), &curl_mime_free);
      // The plain text goes first because mail readers prefer the last alternative they can show.
      if (!altBody_.empty()) texto(alternativas.get(), altBody_, "text/plain; charset=UTF-8");
      texto(alternativas.get(), body_, "text/html; charset=UTF-8");
      curl_mimepart* part = curl_mime_addpart(mime.get());
      if (curl_mime_subparts(part, alternativas.get()) != CURLE_OK) throw MailError("Falha ao montar o e-mail");
      (void)alternativas.release();  // the part owns it now
      curl_mime_type(part, "multipart/alternative");
    } else {
      // Also reached by an HTML mail whose body is empty, which then goes out as its alternative
      // text.
      texto(mime.get(), body_.empty() ? altBody_ : body_, "text/plain; charset=UTF-8");
    }
    for (const Attachment& anexo : attachments_) {
      curl_mimepart* part = curl_mime_addpart(mime.get());
      if (anexo.arquivo.empty()) {
        curl_mime_data(part, anexo.bytes.data(), anexo.bytes.size());
      } else if (curl_mime_filedata(part, anexo.arquivo.c_str()) != CURLE_OK) {
        throw MailError("Falha ao ler o anexo do e-mail: " + Citar(anexo.arquivo));
      }
      // Set after curl_mime_filedata, which puts in a name of its own taken from the path.
      curl_mime_filename(part, anexo.nome.c_str());
      curl_mime_type(part, TipoDoAnexo(anexo.nome).c_str());
      curl_mime_encoder(part, "base64");
    }

    char erro[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // The limit counts for one attempt; a repeated one starts with the full time again.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.timeoutMs));
    // A total of 10000 ms also limits connecting to 10000, while one of 60000 leaves it at 15000.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(kConexaoMs, settings_.timeoutMs));
    // CURLUSESSL_ALL makes the transfer fail when the server offers no STARTTLS, instead of going
    // on in clear text.
    if (seguranca != SmtpSecurity::None) curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host being connected to.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty setting leaves libcurl's default certificate store in use.
    if (!settings_.caBundle.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, settings_.caBundle.c_str());
    // Without a user no login is configured.
    if (!settings_.user.empty()) {
      curl_easy_setopt(h, CURLOPT_USERNAME, settings_.user.c_str());
      curl_easy_setopt(h, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.c_str());
    // libcurl keeps pointers to the recipient list, the headers and the MIME tree without copying
    // them, so all three must outlive curl_easy_perform.
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, destinatarios.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabecalhos.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) return;
    // Only a failed connection is repeated, since no mail can have been handed over yet; after a
    // timeout or a broken transfer the server may already hold it, and a repeat could deliver it
    // twice. With attempts at 3, the third failure is thrown.
    if (code == CURLE_COULDNT_CONNECT && tentativa < settings_.attempts) continue;
    // The buffer stays empty when libcurl has no specific text; the general one for the code is
    // used then.
    std::string detalhe = erro[0] ? erro : curl_easy_strerror(code);
    // Masked before the text is shortened below: a password cut in half would no longer match and
    // its first part would be shown.
    if (!settings_.password.empty()) detalhe = util::ReplaceAll(detalhe, settings_.password, "****");
    throw MailError(Motivo(code) + " " + util::Trim(settings_.host) + (porta.empty() ? "" : ":" + porta) + " (" +
                    util::Utf8Left(detalhe, CURL_ERROR_SIZE) + ")");
  }
}

}  // namespace app
