// What the send refuses before anything goes out, and answers that do not fit the batch.
#include <gtest/gtest.h>

#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "nfe/nfe_recepcao.h"
#include "nfe/nfe_web_services.h"
#include "nfe/tests/sefaz_nfce_fixture.h"
#include "util/files.h"
#include "util/strings.h"

namespace nfe_test {
namespace {

using LimitesTest = SefazNFCeTest;

// An NFC-e of `itens` items with long descriptions, for a batch beyond the size limit.
void EncherDeItens(NotaFiscal& nota, int itens) {
  const pcn::TImposto imposto = nota.NFe.Det[1].Imposto;
  nota.NFe.Det.Clear();
  for (int i = 1; i <= itens; ++i)
    pcn::testes::NovoItem(nota.NFe, i, std::to_string(i), "PRODUTO " + std::string(108, 'X') + std::to_string(100 + i),
                          1, 8.5)
        .Imposto = imposto;
}

// The enviNFe the component writes around one signed document.
std::size_t TamanhoDoLote(const std::string& documento) {
  const std::size_t inicio = documento.find("<NFe");
  const std::size_t fim = documento.find("</NFe>");
  const std::string cabecalho =
      "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><idLote>1</idLote><indSinc>1</indSinc>";
  return cabecalho.size() + (fim + 6 - inicio) + std::string("</enviNFe>").size();
}

// Whatever the host's log handler does, a batch that must not go out does not go out; a
// handled refusal ends the send with false.
TEST_F(LimitesTest, EmptyOversizedAndTooLargeBatchesAreRefusedBeforeAnythingIsSent) {
  struct Caso {
    std::string nome;
    std::function<void()> preparar;
    std::function<std::string()> mensagem;
  };
  const std::vector<Caso> casos = {
      {"sem documentos", [] {}, [] { return std::string("ERRO: Nenhuma NF-e adicionada ao Lote"); }},
      {"51 documentos",
       [this] {
         for (int i = 1; i <= 51; ++i) NovaNFCe(i);
       },
       [] {
         return std::string("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: 51");
       }},
      {"mais de 500 Kbytes", [this] { EncherDeItens(NovaNFCe(1), 899); },
       [this] {
         const std::size_t tamanho = TamanhoDoLote(componente->NotasFiscais().Items(0).XMLAssinado());
         EXPECT_GT(tamanho, 512000u);
         return "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(tamanho / 1024) +
                " Kbytes";
       }},
  };
  for (const Caso& caso : casos) {
    for (const bool tratado : {false, true}) {
      SCOPED_TRACE(caso.nome + (tratado ? ", tratado pelo log" : ""));
      componente->NotasFiscais().Clear();
      caso.preparar();
      log.clear();
      tratarLog = tratado;
      bool resultado = true;
      const std::string erro = Erro([&] { resultado = componente->Enviar("1", false, true, false); });
      const std::string esperado = caso.mensagem();
      EXPECT_EQ(erro, tratado ? "(nenhum erro)" : esperado);
      if (tratado) {
        EXPECT_FALSE(resultado);
      }
      EXPECT_EQ(log.empty() ? "" : log.back(), "ERRO: " + esperado);
      EXPECT_EQ(server->RequestCount(), 0);
    }
  }
}

// Answers are changed on their way back: the digest of another signature (Base64 differs
// in case only) and a protocol of a key that is not in the batch.
TEST_F(LimitesTest, AProtocolThatDoesNotMatchTheDocumentAuthorisesNothing) {
  struct Caso {
    std::string nome;
    std::function<std::string(const std::string& resposta, const std::string& chave)> alterar;
    std::function<std::string(const std::string& chave)> mensagem;
  };
  const std::vector<Caso> casos = {
      {"digest com outra caixa",
       [](const std::string& resposta, const std::string&) {
         const std::size_t inicio = resposta.find("<digVal>") + 8;
         const std::size_t fim = resposta.find("</digVal>");
         return resposta.substr(0, inicio) + util::LowerCase(resposta.substr(inicio, fim - inicio)) +
                resposta.substr(fim);
       },
       [](const std::string& chave) { return "DigestValue do documento " + chave + " não confere."; }},
      {"chave fora do lote",
       [](const std::string& resposta, const std::string& chave) {
         return util::ReplaceAll(resposta, chave, ChaveNaoEnviada(999));
       },
       [](const std::string&) { return ChaveNaoEnviada(999); }},
  };
  int numero = 500;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    componente->NotasFiscais().Clear();
    relatorio.chamadas.clear();
    NotaFiscal& nota = NovaNFCe(++numero);
    componente->OnTransmit = [&](const std::string& dados, const std::string& url, const std::string& acao,
                                 const std::string& tipo, std::string& resposta, int&, int&) {
      std::string envelope = dados;
      resposta = caso.alterar(ssl->Enviar(envelope, url, acao, tipo, "", true), nota.NumID());
    };

    const std::string erro = Erro([&] { componente->Enviar("1", true, true, false); });

    EXPECT_NE(erro.find(caso.mensagem(nota.NumID())), std::string::npos) << erro;
    EXPECT_NE(nota.cStat(), 100);
    EXPECT_TRUE(relatorio.chamadas.empty());
    EXPECT_EQ(util::ReadTextFile(pasta.File("nfce/" + nota.NumID() + "-nfe.xml")).find("<nfeProc"), std::string::npos);
  }
}

}  // namespace
}  // namespace nfe_test
