/*
 * Joins the service table, the handlers, the recorded state and the scripts into one request path.
 * Serve reads the data message, takes a matching script, then has the service's handler refuse or
 * handle the message and wraps the result in a SOAP envelope. Handling and the public state calls
 * share mutex_, while the scripts have a lock of their own and can be changed meanwhile.
 */
#include "standins/sefaz/sefaz.h"

#include <stdexcept>
#include <variant>

#include "standins/sefaz/data_message.h"
#include "standins/sefaz/replies.h"

namespace sefaz_standin {
namespace {

Reply ScriptedFailure(const Script& script, const ServiceRoute& route) {
  Reply reply;
  switch (script.what) {
    case Scripted::Empty: reply = Envelope("<nfeResultMsg xmlns=\"" + route.wsdl + "\"/>"); break;
    case Scripted::Malformed:
      // The elements stay unclosed, which is what makes the answer unreadable as XML.
      reply = Envelope("<nfeResultMsg xmlns=\"" + route.wsdl + "\"><retConsStatServ><cStat>1");
      break;
    default: reply = Fault("Erro interno do servidor ao processar a mensagem");
  }
  reply.note = route.service + " falha programada";
  return reply;
}

bool FailsBeforeHandling(const std::optional<Script>& script) {
  return script &&
         (script->what == Scripted::Fault || script->what == Scripted::Empty || script->what == Scripted::Malformed);
}

}  // namespace

Sefaz::Sefaz(SefazOptions options)
    : options_(std::move(options)),
      schemas_(options_.schemaFolder),
      signatures_(options_.trustedCaPem),
      state_(options_.dataFolder) {
  // Serve finds the handler by the route's service name, so a service in the table needs an entry
  // here. Events and EPEC get separate handlers from the same factory.
  handlers_.emplace(service::kStatus, MakeStatusService());
  handlers_.emplace(service::kAuthorisation, MakeAuthorisationService());
  handlers_.emplace(service::kReceipt, MakeReceiptService());
  handlers_.emplace(service::kConsult, MakeConsultService());
  handlers_.emplace(service::kEvents, MakeEventService());
  handlers_.emplace(service::kEpec, MakeEventService());
  handlers_.emplace(service::kVoiding, MakeVoidingService());
  handlers_.emplace(service::kRegister, MakeRegisterService());
  handlers_.emplace(service::kCsc, MakeCscService());
  handlers_.emplace(service::kDistribution, MakeDistributionService());
}

Sefaz::~Sefaz() = default;

void Sefaz::Mount(SefazServer& server) {
  for (const auto& entry : ServedPaths()) {
    const ServiceRoute& route = entry.second;
    // The route is captured by reference, so the table entry must live as long as the handler.
    server.Handle(entry.first, [this, &route](const Request& request) { return Serve(route, request); });
  }
}

void Sefaz::AddScript(Script script) { scripts_.Add(std::move(script)); }

void Sefaz::ClearScripts() { scripts_.Clear(); }

void Sefaz::RegisterCsc(const std::string& cnpjBase, int idCsc, const std::string& code) {
  std::lock_guard lock(mutex_);
  state_.RegisterCsc(cnpjBase, {idCsc, code, true});
}

void Sefaz::RegisterTaxpayer(Taxpayer taxpayer) {
  std::lock_guard lock(mutex_);
  state_.RegisterTaxpayer(std::move(taxpayer));
}

std::optional<IssuedDocument> Sefaz::Document(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const IssuedDocument* document = state_.Document(key);
  // Copied while the lock is held, so the caller keeps no pointer into state that a later request
  // may change.
  return document ? std::optional<IssuedDocument>(*document) : std::nullopt;
}

Reply Sefaz::Serve(const ServiceRoute& route, const Request& request) {
  auto read = ReadDataMessage(request, route);
  if (auto* refusal = std::get_if<Reply>(&read)) {
    refusal->note = route.service + " envelope recusado";
    return *refusal;
  }
  DataMessage& data = std::get<DataMessage>(read);
  // The use is counted here, even when the layout check then refuses the message.
  const std::optional<Script> script = scripts_.TakeForRequest(route.service, data.keys);
  // Returns before the handler is reached, so these failures record nothing.
  if (FailsBeforeHandling(script)) return ScriptedFailure(*script, route);

  // Held until the reply is built, because the context passes the handler references to the shared
  // state.
  std::lock_guard lock(mutex_);
  Exchange exchange;
  exchange.message = std::move(data.message);
  exchange.transmitterCnpj = request.clientCnpj;
  exchange.now = NowSeconds();
  const ServiceHandler& handler = *handlers_.at(route.service);
  ServiceContext context{options_, state_, schemas_, signatures_, scripts_};
  Answer answer;
  // Comes before the layout check: a service that is out answers its status even to a message that
  // breaks the schema.
  if (script && script->what == Scripted::OutOfService) {
    answer = handler.Refuse(context, exchange, script->cStat);
  } else if (const auto broken = handler.CheckLayout(context, exchange)) {
    answer = handler.Refuse(context, exchange, handler.LayoutFailure());
    answer.summary += " (" + *broken + ")";
  } else {
    exchange.byReceipt = script && script->what == Scripted::ByReceipt;
    answer = handler.Handle(context, exchange);
  }
  // Edits are applied in two passes: EditAnswer on the service's XML before it is wrapped, then
  // EditEnvelope on the finished body.
  if (script && script->what == Scripted::Forge) {
    answer.xml = EditAnswer(answer.xml, script->edits);
    answer.summary += " (resposta alterada)";
  }
  Reply reply = Envelope("<nfeResultMsg xmlns=\"" + route.wsdl + "\">" + answer.xml + "</nfeResultMsg>");
  if (script && script->what == Scripted::Forge) reply.body = EditEnvelope(std::move(reply.body), script->edits);
  // The handler has already run, so what it recorded stands although the client gets its answer
  // late or not at all.
  if (script && script->what == Scripted::TimeOut) reply.delay = script->delay;
  if (script && script->what == Scripted::Drop) reply.drop = true;
  reply.note = route.service + " " + answer.summary;
  return reply;
}

}  // namespace sefaz_standin
