#pragma once
// The data message of a SOAP request to a service: the envelope must name the service's
// SOAP action (when it names one) and carry nfeDadosMsg in the service's WSDL namespace
// (an authorisation batch may come compressed in nfeDadosMsgZip; the distribution and
// Mato Grosso's register may put it inside their operation's element). The message inside is
// taken out as its own document, as the services read and verify it.
#include <string>
#include <variant>
#include <vector>

#include "standins/sefaz/http_message.h"
#include "standins/sefaz/service_table.h"
#include "standins/sefaz/xml_tree.h"

namespace sefaz_standin {

struct DataMessage {
  xml::DocPtr message;            // nullptr when nfeDadosMsg holds no element
  std::vector<std::string> keys;  // access keys the message names (chNFe, infNFe Id)
};

// The data message, or the SOAP Fault that refuses the envelope.
std::variant<DataMessage, Reply> ReadDataMessage(const Request& request, const ServiceRoute& route);

}  // namespace sefaz_standin
