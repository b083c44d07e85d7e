/*
 * Builds Reply values and wraps them in handlers that decide which one a request gets. The
 * builders only set fields, and those that take a Reply change their own copy, so they can be
 * nested, as in a delayed chunked envelope. Sequence and FailOnceThen remember earlier requests in
 * state shared by all copies of the handler.
 */
#include "standins/sefaz/replies.h"

#include <memory>
#include <mutex>

#include "standins/sefaz/soap.h"

namespace sefaz_standin {
namespace {

const std::pair<std::string, std::string> kSoapContentType{"Content-Type",
                                                           std::string(kSoapMediaType) + "; charset=utf-8"};

}  // namespace

Reply Envelope(std::string_view bodyXml) {
  Reply reply;
  reply.headers.push_back(kSoapContentType);
  reply.body = MakeEnvelope(bodyXml);
  return reply;
}

Reply Fault(std::string_view reason, std::string_view code) {
  // Envelope is called just for its content type; its body is replaced below.
  Reply reply = Envelope({});
  reply.status = 500;
  reply.body = MakeFault(code, reason);
  return reply;
}

Reply Redirect(int status, std::string_view location) {
  Reply reply;
  reply.status = status;
  reply.headers.emplace_back("Location", std::string(location));
  return reply;
}

Reply Delayed(std::chrono::milliseconds delay, Reply reply) {
  reply.delay = delay;
  return reply;
}

Reply Chunked(Reply reply) {
  reply.chunked = true;
  return reply;
}

Reply Trickled(std::chrono::milliseconds interval, Reply reply) {
  reply.trickle = interval;
  return reply;
}

Reply Flood(std::size_t bytes) {
  Reply reply;
  reply.flood = bytes;
  return reply;
}

Reply Dropped() {
  Reply reply;
  reply.drop = true;
  return reply;
}

Reply EmptyBody(int status) {
  Reply reply;
  reply.status = status;
  return reply;
}

Handler Always(Reply reply) {
  return [reply](const Request&) { return reply; };
}

Handler Sequence(std::vector<Reply> replies) {
  struct State {
    std::mutex mutex;
    std::vector<Reply> replies;
    std::size_t next = 0;
  };
  // std::function copies its target, so the position lives behind a shared pointer; otherwise each
  // copy would start from the first reply.
  auto state = std::make_shared<State>();
  state->replies = std::move(replies);
  return [state](const Request&) {
    std::lock_guard lock(state->mutex);
    if (state->replies.empty()) return EmptyBody(404);
    const Reply& reply = state->replies[state->next];
    // The index stops at the last reply: three replies are given as 1, 2, 3, 3 and so on. The
    // reference above stays valid because the list itself does not change, and the reply is copied
    // out under the lock.
    if (state->next + 1 < state->replies.size()) ++state->next;
    return reply;
  };
}

Handler FailOnceThen(Handler then, Reply failure) {
  auto failed = std::make_shared<std::once_flag>();
  return [then = std::move(then), failure = std::move(failure), failed](const Request& request) {
    bool first = false;
    // With simultaneous requests exactly one runs the lambda and gets the failure. `then` is
    // called outside call_once, so later requests can run in it at the same time.
    std::call_once(*failed, [&] { first = true; });
    return first ? failure : then(request);
  };
}

}  // namespace sefaz_standin
