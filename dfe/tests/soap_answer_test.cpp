// The answer taken out of a SOAP envelope: the Body holds exactly the result element, or the
// operation's answer holding exactly it; anything else there refuses the envelope, saying why.
#include "dfe/soap_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "dfe/base/dfe_exception.h"

namespace {

// The answer element declares this namespace itself, while the nfeResultMsg wrapper built by
// Result carries none, so only the inner element can match it.
constexpr const char* kNFe = "http://www.portalfiscal.inf.br/nfe";
const std::string kAnswer =
    "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><cStat>107</cStat>"
    "</retConsStatServ>";
// Same element as kAnswer but with cStat 109 instead of 107, so a row that picked the wrong result
// would show it in the compared text.
const std::string kOther =
    "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
    "<cStat>109</cStat></retConsStatServ>";

// Builds a SOAP 1.2 envelope. The body goes in raw, which lets a row place text, comments or
// several elements there. The env prefix reappears in the expected refusals, which name the Body
// as it was written.
std::string Soap12(const std::string& body) {
  return "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>" + body +
         "</env:Body></env:Envelope>";
}

// The SOAP 1.1 counterpart, with another envelope namespace and the prefix s, so that rows do not
// depend on one version or one prefix.
std::string Soap11(const std::string& body) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + body + "</s:Body></s:Envelope>";
}

std::string Result(const std::string& content) { return "<nfeResultMsg>" + content + "</nfeResultMsg>"; }

// The reason text sits in Reason/Text, where the refusal takes it from. The content is appended
// after it but still inside the Fault, which is how a row hides a result there.
std::string Fault12(const std::string& content) {
  return "<env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason><env:Text "
         "xml:lang=\"pt-BR\">Servico indisponivel</env:Text></env:Reason>" +
         content + "</env:Fault>";
}

TEST(SoapAnswer, TheBodyHoldsExactlyTheResultOrTheOperationsAnswerHoldingIt) {
  const std::string read = kAnswer;
  // A row has one of three outcomes: an answer, a refusal, or neither when the envelope is well
  // formed but holds no answer. In the cut row a reason of 600 characters keeps its first 500,
  // followed by a note giving the full size of 600 bytes.
  const struct {
    const char* name;
    std::string envelope;
    std::string answer;  // what is read; empty with a refusal
    std::string refusal;
  } rows[] = {
      {"the result element", Soap12(Result(kAnswer)), read, ""},
      {"blanks, a comment and an instruction around it",
       Soap12("\n <!-- resposta --> <?x y?>" + Result(" " + kAnswer + "\n") + " <!-- fim -->\n"), read, ""},
      {"the .NET operation's answer around it",
       Soap11("<nfeStatusServicoNFResponse>" + Result(kAnswer) + "</nfeStatusServicoNFResponse>"), read, ""},
      {"an empty Body: no answer", Soap12(""), "", ""},
      {"an empty operation's answer: no answer", Soap12("<nfeStatusServicoNFResponse/>"), "", ""},
      {"an empty result element: no answer", Soap12(Result(" ")), "", ""},
      {"a result of another operation before it, inside an element",
       Soap12("<x>" + Result(kOther) + "</x>" + Result(kAnswer)), "",
       "Resposta da SEFAZ com mais de um elemento em <env:Body>: <nfeResultMsg>"},
      {"a SOAP Fault beside the result", Soap12(Fault12("") + Result(kAnswer)), "",
       "Resposta da SEFAZ com falha SOAP (Fault): Servico indisponivel"},
      {"the result inside a SOAP Fault", Soap12(Fault12(Result(kAnswer))), "",
       "Resposta da SEFAZ com falha SOAP (Fault): Servico indisponivel"},
      {"the result inside a SOAP 1.1 Fault",
       Soap11("<s:Fault><faultcode>s:Server</faultcode><faultstring>Erro interno</faultstring>" + Result(kAnswer) +
              "</s:Fault>"),
       "", "Resposta da SEFAZ com falha SOAP (Fault): Erro interno"},
      {"a SOAP Fault beside the result in the operation's answer", Soap11("<r><s:Fault/>" + Result(kAnswer) + "</r>"),
       "", "Resposta da SEFAZ com falha SOAP (Fault), sem motivo"},
      {"a SOAP Fault as the answer", Soap12(Result(Fault12(""))), "",
       "Resposta da SEFAZ com falha SOAP (Fault): Servico indisponivel"},
      {"a Fault's reason is cut",
       Soap12("<env:Fault><env:Reason><env:Text>" + std::string(600, 'x') + "</env:Text></env:Reason></env:Fault>"), "",
       "Resposta da SEFAZ com falha SOAP (Fault): " + std::string(500, 'x') + "... (resposta de 600 bytes)"},
      {"text in the Body", Soap12("Autorizado" + Result(kAnswer)), "",
       "Resposta da SEFAZ com texto em <env:Body>, onde só cabe a resposta"},
      {"text in the operation's answer", Soap12("<r>" + Result(kAnswer) + "<![CDATA[x]]></r>"), "",
       "Resposta da SEFAZ com texto em <r>, onde só cabe a resposta"},
      {"a second element in the operation's answer", Soap12("<r>" + Result(kAnswer) + "<x/></r>"), "",
       "Resposta da SEFAZ com mais de um elemento em <r>: <x>"},
      {"two result elements", Soap12(Result(kAnswer) + Result(kOther)), "",
       "Resposta da SEFAZ com mais de um elemento de resultado no Body: <nfeResultMsg>"},
      {"an element that is no result element", Soap12("<r><x>" + kAnswer + "</x></r>"), "",
       "Resposta da SEFAZ sem elemento de resultado no Body: <r>"},
      {"the answer in the Body without a result element", Soap12(kAnswer), "",
       "Resposta da SEFAZ sem elemento de resultado no Body: <retConsStatServ>"},
      {"a result element whose prefix is bound to no namespace",
       Soap12("<p:nfeResultMsg>" + kAnswer + "</p:nfeResultMsg>"), "",
       "Resposta da SEFAZ com prefixo de namespace não permitido: p:nfeResultMsg"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both texts start empty for each row, so nothing read from an earlier envelope can satisfy a
    // later one.
    std::string answer;
    std::string refusal;
    try {
      // Two result names are accepted, though the rows only use nfeResultMsg. The name of the
      // operation's answer is not passed in, which is why a plain <r> serves as that wrapper in
      // several rows.
      answer = dfe::EnvelopeAnswer(row.envelope, {"nfeStatusServicoNF2Result", "nfeResultMsg"}, {kNFe, "NF-e"});
    } catch (const EZOViDFeException& e) {
      refusal = e.what();
    }
    // Comparing both texts on every row also proves the negative side: a refused envelope yields
    // no answer, and an accepted or empty one yields no refusal.
    EXPECT_EQ(refusal, row.refusal);
    EXPECT_EQ(answer, row.answer);
  }
}

}  // namespace
