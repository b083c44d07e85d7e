/*
 * Checks the digests, signatures and HMACs of TDFeSSL against fixed answers, against OpenSSL
 * called directly and against one another. The HashTest cases get a fresh facade holding the eCnpj
 * certificate for each test, while the plain TEST cases set up what they need themselves. Where a
 * CalcHash result is fed back into ValidarHash, a mistake common to both would go unseen, so the
 * fixed digests and the separate EVP_DigestVerify check matter. Failures are compared by message
 * text.
 */
#include "dfe/base/byte_encoding.h"
#include "dfe/dfe_ssl.h"
#include "ssl_test_support.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/files.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sstream>

using testsupport::TestCertificates;

namespace {

// Turns each pair of hex digits into one byte, so "A999" gives the bytes A9 and 99. An odd last
// digit is dropped. The loop tests i + 1 < size because size - 1 would wrap round on an empty
// string.
std::string DeHexa(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Checks a signature with the certificate's public key, outside the code under test.
bool AssinaturaConfere(X509* cert, const EVP_MD* md, const std::string& dados, const std::string& assinatura) {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // EVP_DigestVerify can return 0 or a negative value on failure, so only == 1 counts as valid.
  // X509_get0_pubkey lends the key without passing ownership, which is why only the context is
  // freed.
  bool ok = EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, X509_get0_pubkey(cert)) == 1 &&
            EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                             reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
  EVP_MD_CTX_free(ctx);
  return ok;
}

class HashTest : public ::testing::Test {
 protected:
  void SetUp() override { ssl_ = dfe_test::FacadeCom(TestCertificates::Shared().eCnpj); }
  std::unique_ptr<TDFeSSL> ssl_;
};

TEST_F(HashTest, KnownDigestsInEveryOutputForm) {
  struct Caso {
    TSSLDgst digest;
    TSSLHashOutput saida;
    std::string esperado;
  };
  const Caso casos[] = {
      {dgstSHA1, outHexa, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {dgstSHA, outHexa, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {dgstSHA1, outBase64, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
      {dgstSHA1, outBinary, DeHexa("A9993E364706816ABA3E25717850C26C9CD0D89D")},
      {dgstSHA256, outHexa, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {dgstSHA256, outBase64, "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      {dgstSHA512, outHexa,
       "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE8"
       "0E2A9AC94FA54CA49F"},
      {dgstMD5, outHexa, "900150983CD24FB0D6963F7D28E17F72"},
      {dgstMD4, outHexa, "A448017AAF21D8525FC10AE87AA6729D"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::Message() << NomeDgst(caso.digest) << ", saida " << caso.saida);
    EXPECT_EQ(ssl_->CalcHash("abc", caso.digest, caso.saida), caso.esperado) << NomeDgst(caso.digest);
  }
  // Streams are read from their start, in blocks, whatever their position.
  const std::string grande(100000, 'a');
  unsigned char sha1[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  EVP_Digest(grande.data(), grande.size(), sha1, &tamanho, EVP_sha1(), nullptr);
  std::istringstream stream(grande);
  // The expected digest covers all 100000 bytes; hashing from here would cover 99500 and fail the
  // comparison.
  stream.seekg(500);
  EXPECT_EQ(ssl_->CalcHash(&stream, dgstSHA1), dfe::BytesParaHexa(std::string(reinterpret_cast<char*>(sha1), tamanho)));

  const std::vector<std::string> linhas = {"a", "b"};
  // Each line is hashed with CR LF after it, the last one included, so {"a", "b"} counts as six
  // bytes. ValidarHash takes the raw digest, hence outBinary in the next check.
  EXPECT_EQ(ssl_->CalcHash(linhas, dgstSHA256), ssl_->CalcHash("a\r\nb\r\n", dgstSHA256));
  EXPECT_TRUE(ssl_->ValidarHash(linhas, dgstSHA256, ssl_->CalcHash("a\r\nb\r\n", dgstSHA256, outBinary)));

  testsupport::TempDir pasta;
  util::WriteFileAtomic(pasta.File("abc.txt"), "abc");
  EXPECT_EQ(ssl_->CalcHashArquivo(pasta.File("abc.txt"), dgstSHA1), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST_F(HashTest, Errors) {
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CalcHash(static_cast<std::istream*>(nullptr), dgstSHA1); }),
            "Stream inválido");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CalcHash("", dgstSHA1); }), "Stream vazio");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CalcHashArquivo("/nao/existe", dgstSHA1); }), "Stream inválido");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->ValidarHash("abc", dgstSHA1, ""); }), "Hash vazio");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_->CalcHash("abc", dgstRMD160); }),
            "Digest dgstRMD160 não suportado em TDFeOpenSSLCrypt");
  // rfind from position 0 can match only at the start, so the result 0 means the message begins
  // with this text. What follows the $ is not checked.
  EXPECT_EQ(dfe_test::MensagemDe([&] {
              ssl_->CalcHash("abc", dgstMD2);
            }).rfind("O Provedor de Criptografia não suporta o algoritmo: dgstMD2 , erro: $", 0),
            0u);

  TDFeSSL semEstrategia;
  EXPECT_EQ(dfe_test::MensagemDe([&] { semEstrategia.CalcHash("abc", dgstSHA1); }),
            "\"CalcHash\" não suportado em: TDFeSSLCryptClass");
  EXPECT_EQ(dfe_test::MensagemDe([&] { semEstrategia.ValidarHash("abc", dgstSHA1, "x"); }),
            "\"ValidarHash\" não suportado em: TDFeSSLCryptClass");
}

TEST_F(HashTest, DigestCheckNeedsExactEquality) {
  const std::string digest = ssl_->CalcHash("abc", dgstSHA256, outBinary);
  EXPECT_TRUE(ssl_->ValidarHash("abc", dgstSHA256, digest));
  // A SHA-256 digest has 32 bytes. These candidates of 33, 33 and 31 bytes overlap the right
  // digest, so a substring search or a comparison over the shorter length would accept them.
  EXPECT_FALSE(ssl_->ValidarHash("abc", dgstSHA256, "x" + digest));
  EXPECT_FALSE(ssl_->ValidarHash("abc", dgstSHA256, digest + "x"));
  EXPECT_FALSE(ssl_->ValidarHash("abc", dgstSHA256, digest.substr(0, 31)));
  EXPECT_FALSE(ssl_->ValidarHash("abd", dgstSHA256, digest));
}

TEST_F(HashTest, RsaSignaturesVerifyIndependently) {
  X509* cert = TestCertificates::Shared().eCnpj.Cert();
  const std::string dados = "conteudo assinado";
  for (TSSLDgst digest : {dgstSHA1, dgstSHA256, dgstSHA512}) {
    SCOPED_TRACE(NomeDgst(digest));
    const std::string assinatura = ssl_->CalcHash(dados, digest, outBinary, true);
    // An RSA signature is as long as the modulus: 2048 / 8 = 256 bytes. ASSERT ends the test on
    // another length, which keeps index 100 below in range.
    ASSERT_EQ(assinatura.size(), 256u) << "2048-bit key";
    EXPECT_EQ(assinatura, ssl_->CalcHash(dados, digest, outBinary, true)) << "PKCS#1 v1.5 is deterministic";
    const EVP_MD* md = digest == dgstSHA1 ? EVP_sha1() : digest == dgstSHA256 ? EVP_sha256() : EVP_sha512();
    EXPECT_TRUE(AssinaturaConfere(cert, md, dados, assinatura)) << NomeDgst(digest);
    EXPECT_TRUE(ssl_->ValidarHash(dados, digest, assinatura, true));
    std::string alterada = assinatura;
    alterada[100] ^= 0x01;
    EXPECT_FALSE(ssl_->ValidarHash(dados, digest, alterada, true));
    EXPECT_FALSE(ssl_->ValidarHash(dados + ".", digest, assinatura, true));
  }
  EXPECT_EQ(ssl_->CalcHash(dados, dgstSHA256, outBase64, true),
            dfe::CodificarBase64(ssl_->CalcHash(dados, dgstSHA256, outBinary, true)));
}

// Malformed text decodes to an empty string, just as empty input does, so the result alone does
// not tell them apart. Blanks and line breaks are skipped. "YWI=" carries 18 bits, enough for the
// two bytes of "ab"; "A===" carries 6, too few for one byte. Data after padding, as in "YQ==YWJj",
// voids the whole text, including the part before it.
TEST(Base64, DecodesOnlyWellFormedText) {
  struct Case {
    const char* texto;
    std::string bytes;
  };
  const Case cases[] = {
      {"qZk+NkcGgWq6PiVxeFDCbJzQ2J0=", DeHexa("A9993E364706816ABA3E25717850C26C9CD0D89D")},
      {"YWJj", "abc"},
      {"YWI=", "ab"},
      {"Y Q =\r\n=", "a"},
      {"YWJ", ""},
      {"====", ""},
      {"A===", ""},
      {"A=A=", ""},
      {"YQ==YWJj", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dfe::DecodificarBase64(c.texto), c.bytes) << c.texto;
}

TEST(HashAssinatura, SignatureLengthFollowsTheKeySize) {
  testsupport::CertificateRequest request;
  request.subject = {{"CN", "CHAVE PEQUENA"}};
  // Gives signatures of 1024 / 8 = 128 bytes, half the length the fixture's certificate yields.
  request.keyBits = 1024;
  auto ssl = dfe_test::FacadeCom(TestCertificates::Shared().ca.Issue(request));
  EXPECT_EQ(ssl->CalcHash("abc", dgstSHA1, outBinary, true).size(), 128u);
}

TEST(HashAssinatura, SigningWithoutKeyFails) {
  TDFeSSL ssl;
  // With no library chosen, CalcHash is reported as unsupported, as the Errors test shows.
  // Choosing one lets the missing certificate be the cause of the failure.
  ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.CalcHash("abc", dgstSHA1, outHexa, true); }),
            "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
}

// HMAC pads a short key to the digest's block size and hashes a longer one first. Blocks are 64
// bytes for SHA-1 and SHA-256 and 128 for SHA-512, so "Jefe" takes the first path and the 131-byte
// key takes the second for both digests it is used with. CalcHMAC works here on a facade with no
// crypt library chosen, and returns raw bytes.
TEST(HMAC, KnownAnswersForEveryBlockSize) {
  TDFeSSL ssl;
  const std::string chaveLonga(131, '\xaa');
  const std::string dadosLongos = "Test Using Larger Than Block-Size Key - Hash Key First";
  struct Caso {
    std::string dados;
    std::string chave;
    TSSLDgst digest;
    std::string esperado;
  };
  const Caso casos[] = {
      {"what do ya want for nothing?", "Jefe", dgstSHA1, "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79"},
      {"what do ya want for nothing?", "Jefe", dgstSHA256,
       "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843"},
      {"what do ya want for nothing?", "Jefe", dgstSHA512,
       "164B7A7BFCF819E2E395FBE73B56E0A387BD64222E831FD610270CD7EA2505549758BF75C05A994A6D034F65F8F0E6FDCAEAB1A34D4A"
       "6B4B636E070A38BCE737"},
      {dadosLongos, chaveLonga, dgstSHA256, "60E431591EE0B67F0D8A26AACBF5B77F8E0BC6213728C5140546040F0EE37F54"},
      {dadosLongos, chaveLonga, dgstSHA512,
       "80B24263C7C1A3EBB71493C1DD7BE8B49B46D1F41B4AEEC1121B013783F8F3526B56D037E05F2598BD0FD2215D6A1E5295E64F73F63F"
       "0AEC8B915A985D786598"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(testing::Message() << NomeDgst(caso.digest) << ", chave de " << caso.chave.size() << " bytes");
    EXPECT_EQ(dfe::BytesParaHexa(ssl.CalcHMAC(caso.dados, caso.chave, caso.digest)), caso.esperado)
        << NomeDgst(caso.digest);
  }
}

}  // namespace
