#pragma once
// Scripted answers of the stand-in SEFAZ. A service is one Handler; these build the
// answers and the handlers that tests script.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/sefaz/http_message.h"

namespace sefaz_standin {

using Handler = std::function<Reply(const Request&)>;

Reply Envelope(std::string_view bodyXml);                                       // 200, SOAP 1.2 result envelope
Reply Fault(std::string_view reason, std::string_view code = "soap:Receiver");  // 500, SOAP Fault
Reply Redirect(int status, std::string_view location);                          // 301/302/303/307/308
Reply Delayed(std::chrono::milliseconds delay, Reply reply);                    // the reply, after a wait
Reply Dropped();                                                                // connection closed, no answer
Reply EmptyBody(int status = 200);                                              // a status without content
Reply Chunked(Reply reply);                                                     // the reply, its body in chunks
Reply Trickled(std::chrono::milliseconds interval, Reply reply);  // the reply, its body a byte per interval
Reply Flood(std::size_t bytes);                                   // 200 with a body of `bytes` filler bytes

// Always the same reply.
Handler Always(Reply reply);
// One reply per request in order; the last one repeats.
Handler Sequence(std::vector<Reply> replies);
// The first request gets `failure` (a dropped connection unless told otherwise); every
// later one goes to `then`.
Handler FailOnceThen(Handler then, Reply failure = Dropped());

}  // namespace sefaz_standin
