// The one tag rule of the cutters and of the field reader, over the name of every element
// the official schemas declare and of every SOAP wrapper the services unwrap: whatever legal
// form an element's tags take, each cutter finds it, and a longer name never stands for it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dfe/layout/leitor.h"
#include "dfe/layout/tests/schema_fields.h"
#include "util/xml_tag.h"

namespace pcn {
namespace {

std::set<std::string> Nomes() {
  std::set<std::string> nomes = testing::ElementNames();
  for (const char* envelope : {"Body",
                               "NfeConsultaNF2Result",
                               "NfeConsultaNFResult",
                               "NfeStatusServicoNFResult",
                               "consultaCadastro2Result",
                               "consultaCadastro4Result",
                               "cscNFCeResult",
                               "nfeAutorizacaoLoteResult",
                               "nfeAutorizacaoLoteZipResult",
                               "nfeAutorizacaoResult",
                               "nfeDistDFeInteresseResult",
                               "nfeInutilizacaoNF2Result",
                               "nfeInutilizacaoNFResult",
                               "nfeRecepcaoEventoNFResult",
                               "nfeRecepcaoEventoResult",
                               "nfeRecepcaoLote2Result",
                               "nfeResultMsg",
                               "nfeResultMsgZip",
                               "nfeRetAutorizacaoLoteResult",
                               "nfeRetAutorizacaoResult",
                               "nfeRetRecepcao2Result",
                               "nfeStatusServicoNF2Result"})
    nomes.insert(envelope);
  return nomes;
}

struct Forma {
  const char* nome;
  const char* resto;  // what follows the name in the start tag
  const char* fim;    // what follows the name in the end tag
};

const Forma kFormas[] = {
    {"plain", ">", ">"},
    {"attribute", " versao=\"4.00\">", ">"},
    {"line break", "\n versao=\"4.00\">", "\n>"},
    {"carriage return and line feed", "\r\n\tversao='4.00'>", "\r\n>"},
    {"tab", "\t>", "\t>"},
    {"blank before the end", " >", " >"},
};

TEST(TagRule, EveryElementIsFoundWhateverLegalFormItsTagsTake) {
  const std::set<std::string> nomes = Nomes();
  ASSERT_GT(nomes.size(), 400u);
  for (const std::string& nome : nomes) {
    for (const Forma& forma : kFormas) {
      SCOPED_TRACE(nome + " / " + forma.nome);
      const std::string elemento = "<" + nome + forma.resto + "v</" + nome + forma.fim;
      // A longer name comes first, and a second element after.
      const std::string maisLongo = "<" + nome + "x>n</" + nome + "x>";
      const std::string texto = "<r>" + maisLongo + elemento + "<" + nome + ">w</" + nome + "></r>";
      EXPECT_EQ(util::ExtrairConteudoTag(texto, nome, false, false, false), "v");
      EXPECT_EQ(util::ExtrairConteudoTag(texto, nome, true, false, false), elemento);
      EXPECT_EQ(util::ExtrairConteudoTag(texto, nome, false, true, true), "v");
      EXPECT_EQ(util::FindStartTag(texto, nome), maisLongo.size() + 3);

      TLeitor leitor;
      leitor.SetArquivo(texto);
      EXPECT_EQ(leitor.rExtrai(1, nome), elemento);
      EXPECT_EQ(leitor.rExtrai(1, nome, "", 2), "<" + nome + ">w</" + nome + ">");
      EXPECT_EQ(leitor.rExtrai(1, nome, "", 3), "");
      leitor.SetGrupo(texto);
      EXPECT_EQ(leitor.rCampoStr(TpcnTipoCampo::tcStr, nome), "v");
    }
  }
}

TEST(TagRule, AnEmptyElementIsAnElementWithoutContent) {
  for (const std::string& nome : Nomes()) {
    for (const std::string resto : {"/>", " />", "\nversao=\"4.00\"/>"}) {
      SCOPED_TRACE(nome + resto);
      const std::string vazio = "<" + nome + resto;
      const std::string texto = "<r>" + vazio + "<" + nome + ">w</" + nome + "></r>";
      EXPECT_EQ(util::ExtrairConteudoTag(texto, nome, false, false, false), "");
      EXPECT_EQ(util::ExtrairConteudoTag(texto, nome, true, false, false), vazio);
      TLeitor leitor;
      leitor.SetArquivo(texto);
      EXPECT_EQ(leitor.rExtrai(1, nome), vazio);
      EXPECT_EQ(leitor.rExtrai(1, nome, "", 2), "<" + nome + ">w</" + nome + ">");
      leitor.SetGrupo(texto);
      EXPECT_EQ(leitor.rCampoStr(TpcnTipoCampo::tcStr, nome), "");
    }
  }
}

}  // namespace
}  // namespace pcn
