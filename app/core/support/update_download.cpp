/*
 * Fetches a file and its published digest and returns the bytes only when both agree. The URL is
 * settled first, then the file is fetched, then the digest, and the hashes are compared last. A
 * check that fails throws UpdateDownloadError, so a caller never receives bytes that were not
 * compared.
 */
#include "app/core/support/update_download.h"

#include <openssl/evp.h>

#include <cctype>

#include "dfe/base/byte_encoding.h"
#include "dfe/http_curl_engine.h"
#include "util/strings.h"

namespace app {

namespace {

// SHA-256 gives 32 bytes, written as two hexadecimal digits each.
constexpr std::size_t kDigestHexLength = 64;
// A digest file is one short line, so it gets a far smaller limit than the update itself.
constexpr std::size_t kMaxDigestFileBytes = 4096;

// Returns lower case, as PublishedDigest does; the two are compared as plain strings, so both must
// keep to it.
std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw UpdateDownloadError("Falha ao calcular o SHA-256 do arquivo");
  }
  return util::LowerCase(dfe::BytesParaHexa(std::string(reinterpret_cast<const char*>(digest), length)));
}

// The body of a GET of `url`; raises, naming the URL, unless the answer is an HTTP 200.
std::string Get(const UpdateSource& source, const std::string& url, std::size_t maxBytes) {
  TZOViCurlReqResp engine;
  TZOViCurlReqResp::RequestSettings& settings = engine.Settings();
  settings.CABundle = source.caBundle;
  settings.VerifyServer = true;
  settings.TimeOut = source.tempoLimite;
  settings.MaxAnswerBytes = maxBytes;
  settings.MimeType.clear();
  settings.Charsets.clear();
  engine.SetURL(url);
  engine.SetMethod("GET");
  std::string body;
  try {
    engine.Execute(body);
  } catch (const EZOViCurlReqResp& e) {
    // Turns the engine's error into this module's type, so callers have one exception to catch,
    // and adds the URL, which tells a failed file from a failed digest.
    throw UpdateDownloadError(url + ": " + e.what());
  }
  if (engine.HttpResultCode() != 200) {
    throw UpdateDownloadError(url + ": o servidor respondeu HTTP " + std::to_string(engine.HttpResultCode()));
  }
  return body;
}

// The digest of a ".sha256" file: its first word, 64 hexadecimal digits.
std::string PublishedDigest(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  std::size_t end = begin;
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
  // The word must end right after the digits: 64 digits followed by "g" are refused here, and 65
  // digits already by the count.
  const bool endsWord = end == text.size() || std::isspace(static_cast<unsigned char>(text[end]));
  if (end - begin != kDigestHexLength || !endsWord) {
    throw UpdateDownloadError("o resumo SHA-256 publicado é inválido");
  }
  return util::LowerCase(text.substr(begin, kDigestHexLength));
}

// The URL of `path` on the server; raises when the server is empty or not https.
std::string UpdateUrl(const UpdateSource& source, const std::string& path) {
  std::string servidor = util::Trim(source.servidor);
  if (servidor.empty()) throw UpdateDownloadError("servidor de atualização não configurado");
  if (servidor.find("://") == std::string::npos) servidor = "https://" + servidor;
  if (!util::StartsText("https://", servidor)) {
    throw UpdateDownloadError("o servidor de atualização deve usar https: " + servidor);
  }
  while (!servidor.empty() && servidor.back() == '/') servidor.pop_back();
  return servidor + path;
}

}  // namespace

std::string BaixarVerificado(const UpdateSource& source, const std::string& path) {
  const std::string url = UpdateUrl(source, path);
  const std::string arquivo = Get(source, url, source.tamanhoMaximo);
  // Checked before the digest is requested, so an empty file is reported as such and not as a
  // mismatch.
  if (arquivo.empty()) throw UpdateDownloadError(url + ": o servidor não enviou conteúdo");
  const std::string publicado = PublishedDigest(Get(source, url + ".sha256", kMaxDigestFileBytes));
  if (Sha256Hex(arquivo) != publicado) {
    throw UpdateDownloadError("o SHA-256 do arquivo não confere com o publicado");
  }
  return arquivo;
}

}  // namespace app
