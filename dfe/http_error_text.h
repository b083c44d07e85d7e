#pragma once
// Error codes and texts of the HTTPS transport. Transfer failures are recorded with the
// codes the fiscal chain has always reported (12002 time-out, 12029 connection failed...),
// so hosts that look at `InternalErrorCode` keep working; other libcurl failures keep
// libcurl's own code.
#include <string>

// The code recorded for a libcurl result (a CURLcode); 0 for success.
int HttpInternalErrorCode(int curlCode);

// "Erro: " + code + " - " + description; empty for 0. The description comes from the
// transport's table, or libcurl's text for codes outside it.
std::string HttpErrorText(int code);
