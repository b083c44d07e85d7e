#pragma once
// What a tax service's request may get from outside that the checkout shows or logs: answers
// that bring nothing to read (a web server's or a proxy's page, a SOAP Fault, no byte, bytes no
// reader takes), each with the one line a dialog names it by and what the error log keeps of it
// (the HTTP status and the answer's bytes, escaped); and reasons (xMotivo) SEFAZ may write,
// each with the one line a dialog shows of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/sefaz/http_message.h"
#include "standins/sefaz/replies.h"
#include "standins/sefaz/sefaz_server.h"
#include "standins/sefaz/service_table.h"
#include "util/cp1252.h"
#include "util/files.h"

namespace demo_test {

struct AnswerWithoutReading {
  const char* name;
  // The answer, from its service's route.
  std::function<sefaz_standin::Reply(const sefaz_standin::ServiceRoute&)> reply;
  std::string cause;                // the one line the operator reads
  std::vector<std::string> logged;  // each in the error log's line
  bool queryOnly = false;           // an answer only the query's reader refuses so
};

inline std::vector<AnswerWithoutReading> AnswersWithoutReading() {
  using sefaz_standin::Reply;
  using sefaz_standin::ServiceRoute;
  const auto page = [](int status, std::string html) {
    return [status, html](const ServiceRoute&) {
      Reply reply;
      reply.status = status;
      reply.headers = {{"Content-Type", "text/html"}};
      reply.body = html;
      return reply;
    };
  };
  const auto fault = [](int status, std::string reason) {
    return [status, reason](const ServiceRoute&) {
      Reply reply = sefaz_standin::Fault(reason);
      reply.status = status;
      return reply;
    };
  };
  // The query's answer that the NF-e is authorised, in its envelope, cut after its status.
  const auto cutShort = [](const ServiceRoute& route) {
    Reply reply = sefaz_standin::Envelope(
        "<nfeResultMsg xmlns=\"" + route.wsdl +
        "\"><retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
        "<verAplic>SP</verAplic><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></retConsSitNFe>"
        "</nfeResultMsg>");
    reply.body.resize(reply.body.find("</cStat>"));
    return reply;
  };
  // The service's own answer, well-formed, with a status of no three digits.
  const auto statusOneXOne = [](const ServiceRoute& route) {
    const std::string root = route.service == sefaz_standin::service::kAuthorisation ? "retEnviNFe" : "retConsSitNFe";
    return sefaz_standin::Envelope("<nfeResultMsg xmlns=\"" + route.wsdl + "\"><" + root +
                                   " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                                   "<verAplic>SP</verAplic><cStat>1x1</cStat><xMotivo>Lote recebido</xMotivo>"
                                   "<cUF>35</cUF></" +
                                   root + "></nfeResultMsg>");
  };
  const std::string badGateway =
      "<html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>";
  const std::string maintenance =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Manutenção</title></head>"
      "<body>Sistema em manutenção<br>Volte mais tarde</body></html>";
  // A right-to-left mark between the first two bytes and the last of U+202E, and a
  // right-to-left override between the two bytes of NEL.
  const std::string strayBytes =
      "<p>\xE2\x80\xE2\x80\x8F\xAE"
      "abc \xC2\xE2\x80\xAE\x85</p>";
  const std::string strayBytesEscaped = "<p>\\xE2\\x80\\xE2\\x80\\x8F\\xAEabc \\xC2\\xE2\\x80\\xAE\\x85</p>";
  const std::string terminal =
      std::string("<html>\x1B[2J\x1B]0;pdv\x07", 18) + "erro" + std::string(1, '\0') + "depois do NUL</html>";
  return {
      {"HTTP 500 with a web page",
       page(500, "<html>erro</html>"),
       "a SEFAZ respondeu HTTP 500",
       {"Erro HTTP: 500", "<html>erro</html>"}},
      {"HTTP 503 without content",
       [](const ServiceRoute&) { return sefaz_standin::EmptyBody(503); },
       "a SEFAZ respondeu HTTP 503 sem conteúdo (resposta vazia)",
       {"Erro HTTP: 503", "resposta de 0 bytes"}},
      {"HTTP 500 with a SOAP Fault of two lines",
       fault(500, "Servico\nindisponivel"),
       "a SEFAZ respondeu HTTP 500 com falha SOAP (Fault): Servico indisponivel",
       {"Erro HTTP: 500", "<soap:Fault>", "Servico\\x0Aindisponivel"}},
      {"an empty result",
       [](const ServiceRoute& route) {
         return sefaz_standin::Envelope("<nfeResultMsg xmlns=\"" + route.wsdl + "\"/>");
       },
       "a SEFAZ respondeu HTTP 200 sem conteúdo (resposta vazia)",
       {"Erro HTTP: 200", "<nfeResultMsg"}},
      {"HTTP 200 without a byte",
       [](const ServiceRoute&) { return sefaz_standin::EmptyBody(200); },
       "a SEFAZ respondeu HTTP 200 sem conteúdo (resposta vazia)",
       {"Erro HTTP: 200", "resposta de 0 bytes"}},
      {"HTTP 200 with three NUL bytes",
       page(200, std::string(3, '\0')),
       "a SEFAZ respondeu HTTP 200 com uma resposta que não é XML",
       {"Erro HTTP: 200", "resposta de 3 bytes: \\x00\\x00\\x00"}},
      {"HTTP 200 with a web page",
       page(200, maintenance),
       "a SEFAZ respondeu HTTP 200 com uma resposta que não é XML",
       {"Erro HTTP: 200", maintenance}},
      {"HTTP 200 with a web page that is well-formed XML",
       page(200, badGateway),
       "a SEFAZ respondeu HTTP 200 - Resposta da SEFAZ não é um envelope SOAP: <html>",
       {"Erro HTTP: 200", badGateway}},
      {"HTTP 500 with a web page that is well-formed XML",
       page(500, badGateway),
       "a SEFAZ respondeu HTTP 500",
       {"Erro HTTP: 500", badGateway}},
      {"HTTP 200 with an answer cut short",
       cutShort,
       "a SEFAZ respondeu HTTP 200 com uma resposta que não é XML",
       {"Erro HTTP: 200", "<cStat>100"}},
      {"HTTP 502 with a page holding terminal escapes, a bell and a NUL",
       page(502, terminal),
       "a SEFAZ respondeu HTTP 502",
       {"Erro HTTP: 502", "resposta de 43 bytes: <html>\\x1B[2J\\x1B]0;pdv\\x07erro\\x00depois do NUL</html>"}},
      {"HTTP 500 with stray bytes around direction controls",
       page(500, strayBytes),
       "a SEFAZ respondeu HTTP 500",
       {"Erro HTTP: 500", strayBytesEscaped}},
      {"HTTP 200 with stray bytes around direction controls",
       page(200, strayBytes),
       "a SEFAZ respondeu HTTP 200 com uma resposta que não é XML",
       {"Erro HTTP: 200", strayBytesEscaped}},
      {"HTTP 502 with a SOAP Fault whose reason is a web page",
       fault(502, badGateway),
       "a SEFAZ respondeu HTTP 502 com falha SOAP (Fault): " + badGateway,
       {"Erro HTTP: 502", "&lt;title&gt;502 Bad Gateway&lt;/title&gt;"}},
      {"HTTP 500 with a SOAP Fault whose reason holds line and paragraph separators and direction controls",
       fault(500, "Servico\u2028indisponivel\u2029\u202Eagora\u202C\u0085tente\u200F mais tarde"),
       "a SEFAZ respondeu HTTP 500 com falha SOAP (Fault): Servico indisponivel agora tente mais tarde",
       {"Erro HTTP: 500", "Servico\\xE2\\x80\\xA8indisponivel\\xE2\\x80\\xA9\\xE2\\x80\\xAEagora"}},
      {"HTTP 500 with a SOAP Fault whose reason holds C1 controls, a TAB and markup",
       fault(500, "<b>Servico</b>\u0085\u009B31m\tindisponivel"),
       "a SEFAZ respondeu HTTP 500 com falha SOAP (Fault): <b>Servico</b>  31m indisponivel",
       {"Erro HTTP: 500", "\\xC2\\x85\\xC2\\x9B31m\\x09indisponivel"}},
      {"HTTP 500 with a SOAP Fault whose reason is only direction controls",
       fault(500, "\u202E\u200F\u2066\u202C"),
       "a SEFAZ respondeu HTTP 500 com falha SOAP (Fault), sem motivo",
       {"Erro HTTP: 500", "\\xE2\\x80\\xAE\\xE2\\x80\\x8F\\xE2\\x81\\xA6\\xE2\\x80\\xAC"}},
      {"HTTP 500 with a SOAP Fault whose reason is only Unicode blanks",
       fault(500, "\u00A0\u2003\u3000\uFEFF\u200B"),
       "a SEFAZ respondeu HTTP 500 com falha SOAP (Fault), sem motivo",
       {"Erro HTTP: 500", "\\xC2\\xA0\\xE2\\x80\\x83\\xE3\\x80\\x80"}},
      {"HTTP 200 with the service's answer whose status its reader refuses",
       statusOneXOne,
       "a SEFAZ respondeu HTTP 200 - Resposta da SEFAZ ilegível: cStat inválido na resposta da SEFAZ: \"1x1\"",
       {"Erro HTTP: 200", "<cStat>1x1</cStat>"},
       true},
  };
}

// Every request of the `services` the stand-in serves on `server` gets `answer`, until its
// services are mounted again.
inline void AnswerAs(sefaz_standin::SefazServer& server, const std::vector<std::string_view>& services,
                     const AnswerWithoutReading& answer) {
  for (const auto& [path, route] : sefaz_standin::ServedPaths()) {
    if (std::find(services.begin(), services.end(), route.service) == services.end()) continue;
    server.Handle(path, [&answer, &route](const sefaz_standin::Request&) { return answer.reply(route); });
  }
}

struct ReasonFromOutside {
  const char* name;
  std::string xMotivo;
  std::string shown;  // the reason as a dialog shows it; empty: the answer gives none
  // Whether a protocol may carry it: the layout's xMotivo takes Latin-1 characters only, so a
  // protocol with any other is no authorisation or denial, whatever it says.
  bool inLayout = false;
};

inline std::vector<ReasonFromOutside> ReasonsFromOutside() {
  return {
      {"line and paragraph separators", "Rejeicao:\u2028CNPJ do emitente\u2029invalido",
       "Rejeicao: CNPJ do emitente invalido"},
      {"a right-to-left override", "Rejeicao: \u202Eodilavni\u202C CNPJ", "Rejeicao: odilavni CNPJ"},
      {"C1 controls: NEL and CSI", "Rejeicao:\u0085CNPJ\u009B31m invalido", "Rejeicao: CNPJ 31m invalido", true},
      {"a TAB", "Rejeicao:\tCNPJ invalido", "Rejeicao: CNPJ invalido"},
      {"markup", "<b>Rejeicao</b>: <font color=\"red\">CNPJ invalido</font>",
       "<b>Rejeicao</b>: <font color=\"red\">CNPJ invalido</font>", true},
      {"only direction controls", "\u202E\u200F\u2066\u202C", ""},
      {"only Unicode blanks", "\u00A0\u2003\u3000\uFEFF\u200B", ""},
      {"only no-break spaces", "\u00A0\u00A0\u00A0", "", true},
  };
}

// The last line of the error log `logFile` holding `start` holds each of `logged`, and is one
// line whole: valid UTF-8, its CR LF at its end, and no other control (C0, DEL, C1), line break
// or format character (the direction controls among them).
inline void ExpectLoggedInOneLine(const std::string& logFile, const std::string& start,
                                  const std::vector<std::string>& logged) {
  const std::string log = util::FileExists(logFile) ? util::ReadFileBytes(logFile) : std::string();
  const std::size_t at = log.rfind(start);
  ASSERT_NE(at, std::string::npos) << start << "\n" << log;
  const std::size_t begin = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
  const std::size_t end = log.find("\r\n", at);
  ASSERT_NE(end, std::string::npos) << log.substr(begin);
  const std::string line = log.substr(begin, end - begin);
  for (const std::string& piece : logged) EXPECT_NE(line.find(piece), std::string::npos) << piece << "\n" << line;
  EXPECT_TRUE(util::IsValidUtf8(line)) << line;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const bool c1 = byte == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F;
    EXPECT_FALSE(byte < 0x20 || byte == 0x7F || c1) << "byte " << int(byte) << " at " << i << " of " << line;
  }
  for (std::string_view invisible : {"\u2028", "\u2029", "\u202E", "\u200F", "\u2066", "\uFEFF"})
    EXPECT_EQ(line.find(invisible), std::string::npos) << line;
}

}  // namespace demo_test
