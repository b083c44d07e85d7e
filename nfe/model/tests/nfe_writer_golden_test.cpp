// Whole documents compared byte for byte with reviewed files, parsed, regenerated and
// validated against the official layout schema.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "nfe/model/tests/fixtures/nfe_writer_full_documents.h"
#include "nfe/model/tests/fixtures/schema_check.h"
#include "util/files.h"

namespace pcn::testes {
namespace {

std::string LerBytes(const std::string& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << arquivo.rdbuf();
  return conteudo.str();
}

std::string Trecho(const std::string& texto, std::size_t posicao) {
  const std::size_t inicio = posicao > 40 ? posicao - 40 : 0;
  return texto.substr(inicio, 80);
}

// Compares with the file of the golden folder; REGOLDEN=1 rewrites the file for review
// instead. On a mismatch the first differing offset is reported and the text produced is
// left beside the test program as <nome>.atual.
void CompararComGolden(const std::string& nome, const std::string& atual) {
  const char* pasta = std::getenv("NFE_GOLDEN_DIR");
  ASSERT_NE(pasta, nullptr) << "NFE_GOLDEN_DIR não definido";
  const std::string caminho = std::string(pasta) + "/" + nome;
  if (std::getenv("REGOLDEN") != nullptr) {
    util::WriteFileAtomic(caminho, atual);
    return;
  }
  const std::string esperado = LerBytes(caminho);
  if (esperado == atual) return;
  std::size_t diferenca = 0;
  while (diferenca < esperado.size() && diferenca < atual.size() && esperado[diferenca] == atual[diferenca])
    ++diferenca;
  util::WriteFileAtomic(nome + ".atual", atual);
  ADD_FAILURE() << nome << " difere a partir do byte " << diferenca << "\n esperado: ..." << Trecho(esperado, diferenca)
                << "...\n    atual: ..." << Trecho(atual, diferenca) << "...\n texto produzido em " << nome << ".atual";
}

std::string Juntar(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const auto& linha : linhas) texto += linha + "\n";
  return texto;
}

struct CasoGolden {
  const char* arquivo;
  std::function<TNFe()> documento;
  const char* schema;
};

const CasoGolden kCasos[] = {
    {"nfce_sem_comprador.xml", NFCeSemComprador, "nfe_v4.00.xsd"},
    {"nfce_com_cpf.xml", NFCeComCPF, "nfe_v4.00.xsd"},
    {"nfce_cartao_autorizada.xml", NFCeCartaoAutorizada, "procNFe_v4.00.xsd"},
    {"nfce_completa.xml", NFCeCompleta, "nfe_v4.00.xsd"},
    {"nfe55_completa.xml", NFe55Completa, "nfe_v4.00.xsd"},
};

class GoldenNFe : public EscritorNFeTeste, public ::testing::WithParamInterface<CasoGolden> {};

TEST_P(GoldenNFe, SaidaIgualAoArquivoRevisado) {
  TNFe nfe = GetParam().documento();
  EXPECT_TRUE(Gerar(nfe)) << Juntar(alertas_);
  EXPECT_TRUE(alertas_.empty());
  CompararComGolden(GetParam().arquivo, xml_);
  EXPECT_EQ(ErrosDeLeitura(xml_), std::vector<std::string>());
}

TEST_P(GoldenNFe, SegundaGeracaoIgualAPrimeira) {
  TNFe nfe = GetParam().documento();
  Gerar(nfe);
  const std::string primeira = xml_;
  Gerar(nfe);
  EXPECT_EQ(xml_, primeira);
  TNFe copia = GetParam().documento();
  Gerar(copia);
  EXPECT_EQ(xml_, primeira);
}

// The document is validated whole, with the signature skeleton when it is not signed.
TEST_P(GoldenNFe, ValidoNoSchemaOficial) {
  TNFe nfe = GetParam().documento();
  Gerar(nfe, TpcnTagAssinatura::taSempre);
  EXPECT_EQ(ErrosDeSchema(xml_, GetParam().schema), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Documentos, GoldenNFe, ::testing::ValuesIn(kCasos), [](const auto& info) {
  std::string nome = info.param.arquivo;
  return nome.substr(0, nome.find('.'));
});

// Alerts in the writer's default form: group path, field ID, tag, description and message.
TEST_F(EscritorNFeTeste, DadosRuinsGeramAListaDeAlertasRevisada) {
  TNFe nfe = NFCeComDadosRuins();
  TNFeW escritor(nfe);
  EXPECT_FALSE(escritor.GerarXml());
  CompararComGolden("nfce_dados_ruins_alertas.txt", Juntar(escritor.Gerador.ListaDeAlertas));
  EXPECT_EQ(ErrosDeLeitura(escritor.Gerador.ArquivoFormatoXML), std::vector<std::string>());
}

// The inner ICMS of CST 45 is not in the layout's schema: validation is what catches it.
TEST_F(EscritorNFeTeste, SchemaRecusaOICMSAninhadoDoCST45) {
  TNFe nfe = NFCeComCPF();
  nfe.Det[0].Imposto.ICMS.CST = TpcnCSTIcms::cst45;
  EXPECT_TRUE(Gerar(nfe, TpcnTagAssinatura::taSempre));
  EXPECT_NE(xml_.find("<ICMS><ICMS><orig>0</orig><CST>45</CST></ICMS></ICMS>"), std::string::npos);
  EXPECT_FALSE(ErrosDeSchema(xml_, "nfe_v4.00.xsd").empty());
}

// Signing fills infNFeSupl and the signature and the writer runs again: the signed part,
// infNFe, must come out byte for byte as it was signed.
TEST_F(EscritorNFeTeste, InfNFeNaoMudaAoAcrescentarQRCodeEAssinatura) {
  TNFe nfe = NFCeComCPF();
  Gerar(nfe);
  const std::string antes = Elemento(xml_, "infNFe");
  TNFe assinada = NFCeCartaoAutorizada();
  assinada.Emit.xFant = nfe.Emit.xFant;
  assinada.Det[1] = nfe.Det[1];
  assinada.pag.Assign(nfe.pag);
  assinada.procNFe.nProt.clear();
  Gerar(assinada);
  EXPECT_EQ(Elemento(xml_, "infNFe"), antes);
  EXPECT_NE(xml_.find("<infNFeSupl>"), std::string::npos);
  EXPECT_NE(xml_.find("<SignatureValue>c2lnbmF0dXJlIGRlIHRlc3Rl</SignatureValue>"), std::string::npos);
}

}  // namespace
}  // namespace pcn::testes
