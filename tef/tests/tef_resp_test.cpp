/*
 * Checks how a TEF response keeps its raw lines and its typed fields in step, and how a list owns
 * such responses. Fields are derived from lines when a file is read or a response is assigned,
 * whereas setting the confirmation goes the other way and writes a line. The tests put fields and
 * lines in conflict on purpose to show which side wins.
 */
#include "tef/tef_resp.h"

#include <gtest/gtest.h>

#include "tef/tef_errors.h"
#include "tef/tests/test_response.h"
#include "testsupport/temp_dir.h"

namespace {

using util::Currency;

TEST(TEFResponseTest, InternalItemsFillTheirFields) {
  TZOViTEFResp response;
  const char* lines[] = {"899-001 = s",    "899-100 = CRT",   "899-101 = 42",  "899-102 = VENDA-7",
                         "899-103 = 1050", "899-104 = REDE",  "899-500 = 3",   "899-501 = 4",
                         "899-502 = POS1", "899-503 = LOJA9", "899-999 = zzz", "037-000 = 99"};
  // The lines are handed over directly and never stored. The lower-case s still counts as
  // confirmed, 899-999 is ignored, and 037-000 leaves the total at 10.50 because it is not an
  // internal item.
  for (const char* line : lines) response.ProcessarTipoInterno(TZOViTEFLinha(line));
  EXPECT_TRUE(response.CNFEnviado());
  EXPECT_EQ(response.Header(), "CRT");
  EXPECT_EQ(response.ID(), 42);
  EXPECT_EQ(response.DocumentoVinculado, "VENDA-7");
  EXPECT_EQ(response.ValorTotal, Currency::Parse("10.50"));
  EXPECT_EQ(response.Rede, "REDE");
  EXPECT_EQ(response.IdPagamento, 3);
  EXPECT_EQ(response.IdRespostaFiscal, 4);
  EXPECT_EQ(response.SerialPOS, "POS1");
  EXPECT_EQ(response.Estabelecimento, "LOJA9");
  EXPECT_EQ(response.Conteudo().Count(), 0);  // reading never writes
}

TEST(TEFResponseTest, TheAddedAmountComesAfterTheDriversAmountInSortOrder) {
  testsupport::TempDir folder;
  const std::string file = folder.File("ZOVi_000.tef");
  TZOViTEFArquivo content;
  // Written first, yet sorted after 037-000. The total is 10.00 from the driver plus 2.50 from
  // this item, which makes 12.50.
  content.GravaInformacao(899, 103, "250");
  content.GravaInformacao(37, 0, "1000");
  content.GravarArquivo(file);

  TTestResponse response;
  response.SetArqBackup(file);
  // A stale total that must vanish: reading starts from a cleared response, or 99 would leak into
  // the sum.
  response.ValorTotal = Currency::Parse("99");
  response.LeArquivo(file);
  EXPECT_EQ(response.ValorTotal, Currency::Parse("12.50"));
  EXPECT_EQ(response.ArqBackup(), "");  // reading a file does not make it the response's file
}

TEST(TEFResponseTest, SettingTheConfirmationWritesItsItem) {
  TZOViTEFResp response;
  response.SetCNFEnviado(true);
  EXPECT_EQ(response.Conteudo().LeInformacao(899, 1).AsString(), "S");
  response.SetCNFEnviado(false);
  // Setting false writes N over the S and does not delete the item, so the line remains.
  EXPECT_EQ(response.Conteudo().Conteudo(), (std::vector<std::string>{"899-001 = N"}));
  EXPECT_FALSE(response.CNFEnviado());
}

TEST(TEFResponseTest, ClearResetsEverythingToItsDefault) {
  TZOViTEFResp response;
  // Each value set from here on differs from its default, so a reset forgotten in Clear shows up
  // below. A field added to the response needs a line in both halves of this test.
  response.Conteudo().GravaInformacao(37, 0, "1");
  response.SetCNFEnviado(true);
  // The path is stored without its surrounding blanks.
  response.SetArqBackup("  /tmp/x.tef ");
  response.ValorTotal = Currency::Parse("1");
  response.Voucher = true;
  response.TipoPessoa = 'F';
  response.ParceladoPor = TZOViTEFRespParceladoPor::parcLoja;
  response.TipoOperacao = TZOViTEFRespTipoOperacao::opParcelado;
  response.Parcelas.push_back({util::DateTime::Encode(2024, 1, 1), Currency::Parse("5"), "1"});
  response.CorrespBancarios.Titulos.emplace_back();
  response.ImagemComprovante2aVia = {"x"};
  response.NFCeSAT.Bandeira = "VISA";
  EXPECT_EQ(response.ArqBackup(), "/tmp/x.tef");

  response.Clear();
  EXPECT_EQ(response.Conteudo().Count(), 0);
  EXPECT_FALSE(response.CNFEnviado());
  EXPECT_EQ(response.ArqBackup(), "");
  EXPECT_TRUE(response.ValorTotal.IsZero());
  EXPECT_FALSE(response.Voucher);
  // The default is a blank, not a zero character.
  EXPECT_EQ(response.TipoPessoa, ' ');
  EXPECT_EQ(response.ParceladoPor, TZOViTEFRespParceladoPor::parcNenhum);
  EXPECT_EQ(response.TipoOperacao, TZOViTEFRespTipoOperacao::opOutras);
  EXPECT_TRUE(response.Parcelas.empty());
  EXPECT_TRUE(response.CorrespBancarios.Titulos.empty());
  EXPECT_TRUE(response.ImagemComprovante2aVia.empty());
  EXPECT_EQ(response.NFCeSAT.Bandeira, "");
}

TEST(TEFResponseTest, AssignCopiesEverythingAndDerivesTheFieldsFromTheCopiedLines) {
  TTestResponse source;
  source.Conteudo().GravaInformacao(37, 0, "1050");
  source.Conteudo().GravaInformacao(899, 1, "S");
  // The copy must end up with 10.50 from item 037-000, so this value is lost on assignment.
  source.ValorTotal = Currency::Parse("77");  // not what the lines say
  source.SetArqBackup("/tmp/ZOVi_003.tef");
  // No line here carries this flag, the receipt or the instalments, so they have to be copied as
  // fields.
  source.Voucher = true;
  source.ImagemComprovante2aVia = {"LOJA", "VIA"};
  source.Parcelas.push_back({util::DateTime::Encode(2024, 2, 1), Currency::Parse("3"), "N1"});
  source.NFCeSAT.UltimosQuatroDigitos = "1234";

  TTestResponse copy;
  // Must disappear: the copy's old lines are replaced, and Rede is empty afterwards because the
  // source has no such item.
  copy.Conteudo().GravaInformacao(53, 0, "OUTRA");
  copy.Assign(source);
  EXPECT_EQ(copy.Conteudo().Conteudo(), source.Conteudo().Conteudo());
  EXPECT_EQ(copy.ValorTotal, Currency::Parse("10.50"));
  EXPECT_TRUE(copy.CNFEnviado());
  EXPECT_EQ(copy.Rede, "");
  // Unlike reading a file, assigning carries the file path over.
  EXPECT_EQ(copy.ArqBackup(), "/tmp/ZOVi_003.tef");
  EXPECT_TRUE(copy.Voucher);
  EXPECT_EQ(copy.ImagemComprovante2aVia, source.ImagemComprovante2aVia);
  ASSERT_EQ(copy.Parcelas.size(), 1u);
  EXPECT_EQ(copy.Parcelas[0].NSUParcela, "N1");
  EXPECT_EQ(copy.NFCeSAT.UltimosQuatroDigitos, "1234");
}

TEST(TEFResponseListTest, OwnsItsResponsesByIndex) {
  TZOViTEFRespostas list;
  // The list takes ownership of each response and accepts the base class and derived ones side by
  // side.
  EXPECT_EQ(list.Add(tef::NewResponse<TTestResponse>()), 0);
  EXPECT_EQ(list.Add(tef::NewResponse<TZOViTEFResp>()), 1);
  list.Objects(1).NSU = "2";
  // Later entries move down, so the response at index 1 is now at 0 and index 1 throws.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Objects(0).NSU, "2");
  EXPECT_THROW(list.Objects(1), EZOViTEFErro);
}

}  // namespace
