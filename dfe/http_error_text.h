#pragma once
// Error codes and texts of the HTTPS transport. Transfer failures are recorded with the
// codes the fiscal chain has always reported (12002 time-out, 12029 connection failed...),
// so hosts that look at `InternalErrorCode` keep working; other libcurl failures keep
// libcurl's own code.
#include <string>

namespace dfe {

// The transport's own error codes; each has its text in the transport's table.
enum class HttpTransportError : int {
  kTimeOut = 12002,
  kNameNotResolved = 12007,
  kConnectionFailed = 12029,
  kConnectionAborted = 12030,
  kConnectionReset = 12031,
  kUntrustedRoot = 12045,
  kRevocationOffline = 12057,
  kSecureChannel = 12157,
  kInvalidServerCertificate = 12175,
  kClientCertificateWithoutKey = 12185,
  kClientKeyUnavailable = 12186,
  kRedirectOutsideOrigin = 12156,
  // libcurl's own code for an answer over its size limit, kept with a text of ours.
  kAnswerTooLarge = 63,
};

constexpr int ToCode(HttpTransportError error) { return static_cast<int>(error); }

// The code recorded for a libcurl result (a CURLcode); 0 for success.
int HttpInternalErrorCode(int curlCode);

// "Erro: " + code + " - " + description; empty for 0. The description comes from the
// transport's table, or libcurl's text for codes outside it.
std::string HttpErrorText(int code);

}  // namespace dfe
