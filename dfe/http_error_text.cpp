#include "dfe/http_error_text.h"

#include <curl/curl.h>

#include <map>

namespace {

std::string Description(int code) {
  static const std::map<int, std::string> texts = {
      {12002, "TimeOut de Requisição"},
      {12007, "O nome do servidor não pode ser resolvido"},
      {12029, "Conexão com o Servidor falhou"},
      {12030, "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi encontrado"},
      {12031, "A conexão com o servidor foi redefinida"},
      {12045, "Certificado raiz não é confiável pelo provedor de confiança"},
      {12057, "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline"},
      {12157, "Erro relacionado ao Canal Seguro"},
      {12175, "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo servidor"},
      {12185, "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O certificado de "
              "cliente pode ter sido importado para o computador sem a chave privada"},
      {12186, "Falha ao obter a Chave Privada do Certificado para comunicação segura"},
  };
  const auto found = texts.find(code);
  if (found != texts.end()) return found->second;
  if (code > 0 && code < CURL_LAST) return curl_easy_strerror(static_cast<CURLcode>(code));
  return {};
}

}  // namespace

int HttpInternalErrorCode(int curlCode) {
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return 0;
    case CURLE_OPERATION_TIMEDOUT: return 12002;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return 12007;
    case CURLE_COULDNT_CONNECT: return 12029;
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING: return 12030;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return 12031;
    case CURLE_SSL_CONNECT_ERROR: return 12157;
    case CURLE_PEER_FAILED_VERIFICATION: return 12175;
    case CURLE_SSL_CERTPROBLEM: return 12185;
    default: return curlCode;
  }
}

std::string HttpErrorText(int code) {
  const std::string description = Description(code);
  std::string text = code != 0 ? std::to_string(code) + " - " + description : description;
  return text.empty() ? text : "Erro: " + text;
}
