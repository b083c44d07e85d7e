// Decoding and decompressing the content of a docZip, with its limit.
#include "nfe/doc_zip_content.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compactacao_teste.h"
#include "dfe/base/byte_encoding.h"
#include "testsupport/thrown_message.h"

namespace nfe {
namespace {

// The accented letters make the comparisons cover bytes outside ASCII too.
constexpr const char* kDocumento =
    "<resNFe versao=\"1.01\"><chNFe>35240511222333000181650010000001231123456788</chNFe>"
    "<xNome>MERCADO SÃO JOÃO</xNome></resNFe>";

// The fallback text starts like none of the expected messages, so an action that raises nothing
// fails the test.
std::string Erro(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<DocZipException>(acao, "(nenhum erro)");
}

TEST(DocZipContentTest, EveryFormatIsRecognisedByItsFirstBytes) {
  struct Caso {
    std::string nome;
    std::string compactado;
  };
  const std::vector<Caso> casos = {
      {"gzip", teste::Gzip(kDocumento)},
      {"zlib", teste::Zlib(kDocumento)},
      {"zip deflated", teste::Zip(kDocumento, true)},
      {"zip stored", teste::Zip(kDocumento, false)},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(DecodeDocZip(dfe::CodificarBase64(caso.compactado)), kDocumento);
  }
}

TEST(DocZipContentTest, UnreadableContentRaisesItsReason) {
  std::string cortado = teste::Gzip(kDocumento);
  // Half of the gzip still holds its header, so the format is recognised and the failure comes
  // from the stream ending early.
  cortado.resize(cortado.size() / 2);
  std::string danificado = teste::Zlib(kDocumento);
  // The 2-byte zlib header and the 4-byte checksum at the end stay intact. The first 0xFF of the
  // data announces a reserved deflate block type, so the result is damaged rather than incomplete
  // content.
  for (std::size_t i = 2; i + 4 < danificado.size(); ++i) danificado[i] = '\xFF';
  std::string metodo = teste::Zip(kDocumento, true);
  // Offset 8 of a zip local header is the low byte of the method; the high byte stays 0, so the
  // message reports 12.
  metodo[8] = 12;  // bzip2
  std::string cifrado = teste::Zip(kDocumento, true);
  // Offset 6 is the low byte of the flags, whose bit 0 marks an encrypted entry.
  cifrado[6] = 1;
  std::string zipCurto = teste::Zip(kDocumento, false);
  zipCurto.resize(zipCurto.size() - 1);

  struct Caso {
    std::string nome;
    std::string base64;
    std::string erro;
  };
  const std::vector<Caso> casos = {
      {"nao Base64", "@@@@", "Conteúdo do docZip não está em Base64"},
      {"vazio", "", "Conteúdo do docZip não está em Base64"},
      {"texto sem compactacao", dfe::CodificarBase64(kDocumento),
       "Conteúdo do docZip não está compactado em gzip, zlib ou zip"},
      {"gzip cortado", dfe::CodificarBase64(cortado), "Conteúdo do docZip incompleto"},
      {"zlib danificado", dfe::CodificarBase64(danificado), "Conteúdo do docZip danificado: "},
      {"zip com outro metodo", dfe::CodificarBase64(metodo), "Método de compactação do docZip não suportado: 12"},
      {"zip cifrado", dfe::CodificarBase64(cifrado), "Conteúdo do docZip cifrado"},
      {"zip sem todos os bytes", dfe::CodificarBase64(zipCurto), "Conteúdo do docZip incompleto"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Compared by prefix because the message for damaged content goes on after the colon with a
    // detail.
    EXPECT_TRUE(Erro([&] { DecodeDocZip(caso.base64); }).starts_with(caso.erro))
        << Erro([&] { DecodeDocZip(caso.base64); });
  }
}

TEST(DocZipContentTest, DocumentIsReadUpToTheLimitAndRefusedPastIt) {
  const std::string documento(1000, 'x');
  for (const std::string& compactado : {teste::Gzip(documento), teste::Zip(documento, false)}) {
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and are refused with 999.
    // Decompress takes the raw bytes, without Base64.
    EXPECT_EQ(Decompress(compactado, 1000), documento);
    EXPECT_EQ(Erro([&] { Decompress(compactado, 999); }),
              "Documento do docZip excede o limite de 999 bytes descompactado");
  }
}

}  // namespace
}  // namespace nfe
