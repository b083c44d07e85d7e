/*
 * Turns the text of a request head into a Request and a Reply into the bytes to send. Header
 * lookups go through the list in the order received and ignore case, and the length and connection
 * checks build on them. SerializeReply puts the head before the body, whole or cut into chunks; it
 * does not act on the delay, drop, trickle or flood of a reply.
 */
#include "standins/sefaz/http_message.h"

#include <charconv>

#include "util/strings.h"

namespace sefaz_standin {

std::string Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (util::SameText(key, name)) return value;
  return {};
}

bool Request::HasHeader(std::string_view name) const {
  for (const auto& header : headers)
    if (util::SameText(header.first, name)) return true;
  return false;
}

std::optional<Request> ParseRequestHead(std::string_view head) {
  std::vector<std::string> lines;
  // The bound is inclusive, so an empty head still gives one empty line, which the three-part test
  // below refuses.
  for (std::size_t start = 0; start <= head.size();) {
    std::size_t end = head.find("\r\n", start);
    if (end == std::string_view::npos) end = head.size();
    lines.emplace_back(head.substr(start, end - start));
    start = end + 2;
  }
  if (lines.empty()) return std::nullopt;
  const auto parts = util::Split(lines.front(), ' ');
  if (parts.size() != 3 || !parts[2].starts_with("HTTP/1.")) return std::nullopt;
  Request request;
  request.method = parts[0];
  request.target = parts[1];
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // A head that ends in CR LF leaves an empty last line, which is no error.
    if (lines[i].empty()) continue;
    const std::size_t colon = lines[i].find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    // Only the first colon separates, so "Host: a:80" keeps the value "a:80".
    request.headers.emplace_back(lines[i].substr(0, colon), util::Trim(lines[i].substr(colon + 1)));
  }
  return request;
}

std::optional<std::size_t> ContentLength(const Request& request) {
  const std::string text = request.Header("Content-Length");
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // from_chars stops at the first character that is no digit, so the end is compared too: "12a"
  // and "-1" are refused, as is a number too large, while "0" is a valid length.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return length;
}

std::string ReasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 415: return "Unsupported Media Type";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

std::string SerializeHead(const Reply& reply, std::size_t bodyBytes, bool keepAlive) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += reply.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(bodyBytes) + "\r\n";
  return out + (keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n");
}

bool WantsClose(const Request& request) {
  return util::LowerCase(request.Header("Connection")).find("close") != std::string::npos;
}

std::string Chunk(std::string_view bytes) {
  // A 64-bit size takes at most 16 hexadecimal digits, so the conversion cannot run out of room.
  char size[20];
  const auto [end, error] = std::to_chars(size, size + sizeof size, bytes.size(), 16);
  (void)error;
  return std::string(size, end).append("\r\n").append(bytes).append("\r\n");
}

std::string SerializeReply(const Reply& reply, bool keepAlive) {
  std::string out = SerializeHead(reply, reply.body.size(), keepAlive);
  if (!reply.chunked) return out + reply.body;
  constexpr std::size_t kChunk = 16 * 1024;
  // A body of 40000 bytes goes out as 16384, 16384 and 7232. An empty body gives no piece here,
  // since a piece of size 0 would already end the body before kLastChunk does.
  for (std::size_t start = 0; start < reply.body.size(); start += kChunk)
    out += Chunk(std::string_view(reply.body).substr(start, kChunk));
  return out.append(kLastChunk);
}

}  // namespace sefaz_standin
