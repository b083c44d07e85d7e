#pragma once
// The HTTP/1.1 messages the stand-in SEFAZ reads and writes.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sefaz_standin {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;
  std::string target;  // path with its query, as sent
  HeaderList headers;  // in the order received, names as sent
  std::string body;
  std::string clientSubject;  // subject of the client certificate, one line
  std::string clientCnpj;     // CNPJ the client certificate names; empty when none
  std::string tlsVersion;     // protocol negotiated, e.g. "TLSv1.2"
  // Filled once answered: what the handler noted of its answer (service and statuses)
  // and the time it took, from the request read whole to the answer ready (a scripted
  // delay not counted).
  std::string outcome;
  std::chrono::microseconds handlingTime{0};

  // Value of the first header of that name (case-insensitive); empty when absent.
  std::string Header(std::string_view name) const;
  bool HasHeader(std::string_view name) const;
};

// An answer, or a misbehaviour standing in for a faulty server.
struct Reply {
  int status = 200;
  HeaderList headers;
  std::string body;
  std::chrono::milliseconds delay{0};    // waited before answering
  bool drop = false;                     // close the connection without answering
  bool chunked = false;                  // body sent with Transfer-Encoding: chunked
  std::chrono::milliseconds trickle{0};  // the body sent one byte at a time, this apart
  std::size_t flood = 0;                 // a body of this many filler bytes, sent as fast as taken
  std::string note;                      // what the handler tells the request log
};

// Parses the head ("request line + headers", without the blank line); nullopt when malformed.
std::optional<Request> ParseRequestHead(std::string_view head);
// Content-Length of a parsed head; nullopt when absent or not a number.
std::optional<std::size_t> ContentLength(const Request& request);
// The bytes of a reply: status line, its headers, Content-Length (or Transfer-Encoding:
// chunked), Connection: keep-alive (the connection stays open for the next request) or
// close, body.
std::string SerializeReply(const Reply& reply, bool keepAlive = false);
// The head alone, for a body of `bodyBytes` (ignored when chunked), up to the blank line.
std::string SerializeHead(const Reply& reply, std::size_t bodyBytes, bool keepAlive = false);
// Whether the client asked to close the connection after this request (Connection: close).
bool WantsClose(const Request& request);
// One piece of a chunked body: its size in hexadecimal, the bytes, CR LF.
std::string Chunk(std::string_view bytes);
inline constexpr std::string_view kLastChunk = "0\r\n\r\n";
std::string ReasonPhrase(int status);

}  // namespace sefaz_standin
