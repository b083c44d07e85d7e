#pragma once
// One SEFAZ service of the stand-in: how it checks the layout of its message, how it
// answers a refusal that stops at the message (layout, outage) and how it handles a
// message that passed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "standins/sefaz/service_context.h"

namespace sefaz_standin {

class ServiceHandler {
 public:
  virtual ~ServiceHandler() = default;

  // Why the message breaks its layout; nullopt when it follows it. By default the
  // message is validated against LayoutSchema().
  virtual std::optional<std::string> CheckLayout(const ServiceContext& context, const Exchange& exchange) const;
  // The status answered for a message that breaks its layout.
  virtual int LayoutFailure() const { return 215; }
  // The answer carrying only a status, for a refusal before the message is handled.
  virtual Answer Refuse(const ServiceContext& context, const Exchange& exchange, int cStat) const = 0;
  virtual Answer Handle(ServiceContext& context, Exchange& exchange) const = 0;

 protected:
  virtual std::string_view LayoutSchema() const = 0;
};

std::unique_ptr<ServiceHandler> MakeStatusService();
std::unique_ptr<ServiceHandler> MakeAuthorisationService();
std::unique_ptr<ServiceHandler> MakeReceiptService();
std::unique_ptr<ServiceHandler> MakeConsultService();
std::unique_ptr<ServiceHandler> MakeEventService();
std::unique_ptr<ServiceHandler> MakeVoidingService();
std::unique_ptr<ServiceHandler> MakeRegisterService();
std::unique_ptr<ServiceHandler> MakeCscService();
std::unique_ptr<ServiceHandler> MakeDistributionService();

}  // namespace sefaz_standin
