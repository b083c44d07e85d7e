#include <gtest/gtest.h>

#include "dfe/http_curl_engine.h"
#include "dfe/http_url.h"

TEST(HttpUrl, SplitsProtocolHostPortAndUri) {
  struct Case {
    const char* url;
    const char* prot;
    const char* host;
    const char* port;
    uint16_t number;
    const char* uri;
  };
  const Case cases[] = {
      {"https://nfce.sefaz.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx", "https", "nfce.sefaz.rs.gov.br",
       "443", 443, "/ws/NfeStatusServico/NfeStatusServico4.asmx"},
      {"https://h.example:8443/a?b=1", "https", "h.example", "8443", 8443, "/a?b=1"},
      {"http://h.example", "http", "h.example", "80", 80, "/"},
      {"HTTPS://h.example?x", "https", "h.example", "443", 443, "/?x"},
      {"https://h.example:abc/p", "https", "h.example", "abc", 443, "/p"},
      {"h.example/p", "http", "h.example", "80", 80, "/p"},
  };
  for (const auto& c : cases) {
    const THttpUrlParts parts = SplitUrl(c.url);
    EXPECT_EQ(parts.Prot, c.prot) << c.url;
    EXPECT_EQ(parts.Host, c.host) << c.url;
    EXPECT_EQ(parts.Port, c.port) << c.url;
    EXPECT_EQ(parts.PortNumber(), c.number) << c.url;
    EXPECT_EQ(parts.URI, c.uri) << c.url;
  }
}

TEST(HttpUrl, ResolvesRedirectionLocations) {
  struct Case {
    const char* current;
    const char* location;
    const char* want;
  };
  const Case cases[] = {
      {"https://h:8443/ws/a/Servico.asmx", "Outro.asmx", "https://h:8443/ws/a/Outro.asmx"},
      {"https://h:8443/ws/a/Servico.asmx?x=1", "b?y=2", "https://h:8443/ws/a/b?y=2"},
      {"https://h:8443/ws/a/Servico.asmx", "/raiz", "https://h:8443/raiz"},
      {"https://h/ws/a", "https://outro:9/x", "https://outro:9/x"},
      {"https://h/ws/a", "//outro/x", "https://outro/x"},
      {"http://h/ws/a", "www.outro.com/x", "http://www.outro.com/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveRedirection(c.current, c.location), c.want) << c.location;
}

TEST(HttpUrl, CredentialsAreLeftOutOfTheLoggedAddress) {
  struct Case {
    const char* url;
    const char* want;
  };
  const Case cases[] = {
      {"http://caixa:segredo@proxy.local:3128", "http://proxy.local:3128"},
      {"caixa:segredo@proxy.local:3128", "proxy.local:3128"},
      {"https://u:p@h/ws?x=a@b", "https://h/ws?x=a@b"},
      {"https://h/ws?x=a@b", "https://h/ws?x=a@b"},
      {"proxy.local:3128", "proxy.local:3128"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlWithoutCredentials(c.url), c.want) << c.url;
}

TEST(HttpHeaders, ComposesTheRequestHeaderText) {
  struct Case {
    const char* url;
    const char* mime;
    const char* charsets;
    const char* action;
    const char* want;
  };
  const Case cases[] = {
      {"https://h/ws", "application/soap+xml", "utf-8", "urn:Status",
       "Host: h\r\nContent-Type: application/soap+xml; charset=utf-8\r\nAccept-Charset: utf-8\r\n"
       "SOAPAction: \"urn:Status\""},
      {"https://h:8443/ws", "application/soap+xml; charset=utf-8", "utf-8", "",
       "Host: h:8443\r\nContent-Type: application/soap+xml; charset=utf-8\r\nAccept-Charset: utf-8"},
      {"http://h:80/ws", "text/xml", "", "a\"b", "Host: h\r\nContent-Type: text/xml\r\nSOAPAction: \"a\"\"b\""},
      {"http://h:8080/ws", "", "", "", "Host: h:8080"},
  };
  for (const auto& c : cases) {
    TZOViCurlReqResp engine;
    engine.SetURL(c.url);
    engine.Settings().MimeType = c.mime;
    engine.Settings().Charsets = c.charsets;
    engine.Settings().SOAPAction = c.action;
    EXPECT_EQ(engine.HeaderText(), c.want) << c.url;
  }
}

TEST(HttpHeaders, AddedHeaderOfTheSameNameReplacesTheLine) {
  TZOViCurlReqResp engine;
  engine.SetURL("https://h/ws");
  engine.Settings().MimeType = "";
  engine.Settings().Charsets = "";
  engine.AddHeader("Authorization: Basic um");
  engine.AddHeader("X-Outro: 1");
  engine.AddHeader("authorization: Basic dois");
  EXPECT_EQ(engine.HeaderText(), "Host: h\r\nauthorization: Basic dois\r\nX-Outro: 1");
}

TEST(HttpErrorTexts, GiveCodeAndDescription) {
  struct Case {
    int code;
    const char* want;
  };
  const Case cases[] = {
      {0, ""},
      {12002, "Erro: 12002 - TimeOut de Requisição"},
      {12029, "Erro: 12029 - Conexão com o Servidor falhou"},
      {12175,
       "Erro: 12175 - Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo "
       "servidor"},
      {12156,
       "Erro: 12156 - O servidor redirecionou a requisição para outro protocolo, servidor ou porta; o "
       "redirecionamento foi recusado"},
      {63, "Erro: 63 - A resposta do servidor excede o tamanho máximo permitido"},
      {99999, "Erro: 99999 - "},
  };
  for (const auto& c : cases) EXPECT_EQ(TZOViCurlReqResp::GetErrorText(c.code), c.want) << c.code;
}

TEST(HttpEngine, MethodIsUpperCasedAndClearKeepsProxyAndUrl) {
  TZOViCurlReqResp engine;
  engine.SetMethod("post");
  EXPECT_EQ(engine.Method(), "POST");
  engine.SetURL("https://h/x");
  engine.Settings().ProxyHost = "proxy";
  engine.Settings().ProxyPort = "3128";
  engine.Settings().Data = "abc";
  engine.Settings().SOAPAction = "x";
  engine.Clear();
  EXPECT_EQ(engine.Method(), "GET");
  EXPECT_EQ(engine.URL(), "https://h/x");
  EXPECT_EQ(engine.ProxyHostAndPort(), "proxy:3128");
  EXPECT_EQ(engine.Settings().Data, "");
  EXPECT_EQ(engine.Settings().SOAPAction, "");
  EXPECT_EQ(engine.Settings().MimeType, "text/html");
  EXPECT_EQ(engine.Settings().TimeOut, 10000);
  engine.Settings().ProxyPort = "0";
  EXPECT_EQ(engine.ProxyHostAndPort(), "proxy");
}
