/*
 * Turns libcurl results into the error numbers the transport records, and those numbers into error
 * messages. A result goes through HttpInternalErrorCode first, and the number it yields can later
 * be given to HttpErrorText, which looks in the local table before it asks libcurl. Both kinds of
 * number travel in one int, so the text can be found without knowing which kind it is. No state is
 * kept between calls.
 */
#include "dfe/http_error_text.h"

#include <curl/curl.h>

#include <string_view>

namespace dfe {
namespace {

// The table's description of a transport code; empty for any other number.
std::string_view Description(HttpTransportError error) {
  using enum HttpTransportError;
  // No default: a code added to the enumeration without its text fails the build.
  switch (error) {
    case kTimeOut: return "TimeOut de Requisição";
    case kNameNotResolved: return "O nome do servidor não pode ser resolvido";
    case kConnectionFailed: return "Conexão com o Servidor falhou";
    case kConnectionAborted:
      return "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado";
    case kConnectionReset: return "A conexão com o servidor foi redefinida";
    case kUntrustedRoot: return "Certificado raiz não é confiável pelo provedor de confiança";
    case kRevocationOffline:
      return "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline";
    case kSecureChannel: return "Erro relacionado ao Canal Seguro";
    case kInvalidServerCertificate:
      return "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor";
    case kClientCertificateWithoutKey:
      return "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado "
             "de cliente pode ter sido importado para o computador sem a chave privada";
    case kClientKeyUnavailable: return "Falha ao obter a Chave Privada do Certificado para comunicação segura";
    case kRedirectOutsideOrigin:
      return "O servidor redirecionou a requisição para outro protocolo, servidor ou porta; o redirecionamento "
             "foi recusado";
    case kAnswerTooLarge: return "A resposta do servidor excede o tamanho máximo permitido";
  }
  // Reached by numbers without an enumerator, such as 0 or 7: the enumeration has int as its fixed
  // base, so casting such a number to it is valid. The empty result sends HttpErrorText on to
  // libcurl's text.
  return {};
}

}  // namespace

// Several results can share one number, so the libcurl code can't be recovered from it: an
// unresolved host (6) and an unresolved proxy (5) both become 12007.
int HttpInternalErrorCode(int curlCode) {
  using enum HttpTransportError;
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return 0;
    case CURLE_OPERATION_TIMEDOUT: return ToCode(kTimeOut);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ToCode(kNameNotResolved);
    case CURLE_COULDNT_CONNECT: return ToCode(kConnectionFailed);
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return ToCode(kConnectionAborted);
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return ToCode(kConnectionReset);
    case CURLE_SSL_CONNECT_ERROR: return ToCode(kSecureChannel);
    case CURLE_PEER_FAILED_VERIFICATION: return ToCode(kInvalidServerCertificate);
    case CURLE_SSL_CERTPROBLEM: return ToCode(kClientCertificateWithoutKey);
    case CURLE_FILESIZE_EXCEEDED: return ToCode(kAnswerTooLarge);
    // The transport's 12xxx numbers lie above libcurl's range, so a code passed through here can't
    // be mistaken for one of them.
    default: return curlCode;
  }
}

std::string HttpErrorText(int code) {
  // The table is asked first so that 63, which libcurl can describe too, gets the transport's
  // text.
  std::string description(Description(static_cast<HttpTransportError>(code)));
  // The bounds keep the cast within libcurl's own list. A number unknown to both sources, such as
  // 20000, ends as "Erro: 20000 - " with nothing after the dash.
  if (description.empty() && code > 0 && code < CURL_LAST)
    description = curl_easy_strerror(static_cast<CURLcode>(code));
  // For 0 neither source is used, so the text stays empty and gets no "Erro: " prefix.
  const std::string text = code != 0 ? std::to_string(code) + " - " + description : description;
  return text.empty() ? text : "Erro: " + text;
}

}  // namespace dfe
