/*
 * Checks how TDFeSSL loads a certificate and what it reports about it, from PFX bytes, a PFX file,
 * a store folder or bare public data. The tests select the crypt library first, because a new
 * facade has none, then set one source and its password, and only then load, either explicitly or
 * through a getter that loads on demand. Certificates come from a shared test set or are issued by
 * Emitir for special serials and alternative names. The store tests share a fixture whose
 * temporary folder stands as the certificate store, and others check the parsing of names and
 * serials without a facade.
 */
#include "dfe/base/byte_encoding.h"
#include "dfe/dfe_ssl.h"
#include "dfe/ssl_cert_store.h"
#include "dfe/ssl_x509_info.h"
#include "ssl_test_support.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_certificates.h"
#include "util/datetime.h"
#include "util/files.h"
#include "util/strings.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>

using testsupport::CertificateRequest;
using testsupport::OtherNameEncoding;
using testsupport::PfxCipher;
using testsupport::TestCertificate;
using testsupport::TestCertificates;

namespace {

// Certificates beyond the shared set; small keys keep them quick to make.
TestCertificate Emitir(std::vector<std::pair<std::string, std::string>> subject,
                       std::vector<testsupport::OtherName> otherNames, std::string serialHex = "") {
  // An empty serialHex is what the cases without a special serial pass. The arguments arrive by
  // value and are moved into the request, so callers can hand over temporaries without extra
  // copies.
  CertificateRequest request;
  request.subject = std::move(subject);
  request.otherNames = std::move(otherNames);
  request.serialHex = std::move(serialHex);
  request.keyBits = 1024;
  return TestCertificates::Shared().ca.Issue(request);
}

TEST(CertificadoPFX, LoadsFromBytesAndFilesInModernAndLegacyCiphers) {
  const auto& cert = TestCertificates::Shared().eCnpj;
  testsupport::TempDir pasta;
  // Runs four combinations, two ciphers by two sources. Each one gets a new TDFeSSL, so a
  // certificate loaded in one round cannot make the next one pass.
  for (PfxCipher cifra : {PfxCipher::Modern, PfxCipher::Legacy}) {
    for (bool deArquivo : {false, true}) {
      SCOPED_TRACE((cifra == PfxCipher::Legacy ? "legacy " : "modern ") + std::string(deArquivo ? "file" : "bytes"));
      TDFeSSL ssl;
      ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
      if (deArquivo) {
        // Both ciphers write to the same file name, so the second round replaces the file of the
        // first.
        cert.WritePfx(pasta.File("cert.pfx"), dfe_test::kSenha, cifra);
        ssl.SetArquivoPFX(pasta.File("cert.pfx"));
      } else {
        ssl.SetDadosPFX(cert.ToPfx(dfe_test::kSenha, cifra));
      }
      // The password may come after the source, since nothing is opened until CarregarCertificado
      // runs.
      ssl.SetSenha(dfe_test::kSenha);
      ssl.CarregarCertificado();
      EXPECT_TRUE(ssl.CertificadoLido());
      EXPECT_EQ(ssl.CertCNPJ(), TestCertificates::kCnpj);
      EXPECT_EQ(ssl.CertRazaoSocial(), TestCertificates::kCompanyName);
      EXPECT_EQ(ssl.CertTipo(), tpcA1);
      // A certificate without its key could still answer the getters above, so the handle is
      // checked for both parts.
      EXPECT_EQ(ssl.CertHandle()->Certificado != nullptr && ssl.CertHandle()->ChavePrivada != nullptr, true);
    }
  }
}

TEST(CertificadoPFX, EmptyPasswordLoads) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  // SetSenha is not called at all: the password a new facade starts with has to open a PFX
  // exported with an empty one.
  ssl.SetDadosPFX(TestCertificates::Shared().eCpf.ToPfx(""));
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CertRazaoSocial(), TestCertificates::kPersonName);
}

TEST(CertificadoPFX, LoadErrors) {
  const auto& cert = TestCertificates::Shared().eCnpj;
  struct Caso {
    const char* nome;
    std::string pfx;
    std::string senha;
    std::string mensagem;
  };
  // Every failure carries the same function prefix, so the rest of the text has to tell a wrong
  // password from bytes that are no PFX and from a PFX without a key. The legacy row tries an
  // empty password on a protected file, which must count as a wrong password.
  const Caso casos[] = {
      {"wrong password", cert.ToPfx("certa"), "errada", "PFXDataToCertContextWinApi: Senha informada está errada"},
      {"legacy, wrong password", cert.ToPfx("certa", PfxCipher::Legacy), "",
       "PFXDataToCertContextWinApi: Senha informada está errada"},
      {"not a PFX", "isto nao e um arquivo PFX", "x", "PFXDataToCertContextWinApi: DadosPFX informado não são válidos"},
      {"no private key", cert.ToPfx("s", PfxCipher::Modern, {}, false), "s",
       "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."},
  };
  for (const auto& caso : casos) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    ssl.SetDadosPFX(caso.pfx);
    ssl.SetSenha(caso.senha);
    EXPECT_EQ(dfe_test::MensagemDe([&] { ssl.CarregarCertificado(); }), caso.mensagem) << caso.nome;
    // A failed load must not leave a half-loaded certificate behind.
    EXPECT_FALSE(ssl.CertificadoLido()) << caso.nome;
  }

  // The same facade is used for two failures in a row: first no source at all, then a path that
  // does not exist. The second message shows that the first failure does not stick.
  TDFeSSL semFonte;
  semFonte.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  EXPECT_EQ(dfe_test::MensagemDe([&] { semFonte.CarregarCertificado(); }),
            "DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  semFonte.SetArquivoPFX("/nao/existe.pfx");
  EXPECT_EQ(dfe_test::MensagemDe([&] { semFonte.CarregarCertificado(); }), "Arquivo: /nao/existe.pfx não encontrado");
}

TEST(CertificadoInfo, DataReadFromTheCertificate) {
  const auto& cert = TestCertificates::Shared().eCnpj;
  auto ssl = dfe_test::FacadeCom(cert);
  ssl->CarregarCertificado();
  const TDadosCertificado& dados = ssl->DadosCertificado();

  EXPECT_EQ(dados.NumeroSerie, cert.SerialHex());
  // The buffer has room for the largest digest OpenSSL offers, while SHA-1 fills only 20 bytes.
  // The text is therefore built from the returned length, giving 40 hex digits, and not from the
  // size of the array.
  unsigned char sha1[EVP_MAX_MD_SIZE];
  unsigned int tamanho = 0;
  const std::string der = cert.CertDer();
  EVP_Digest(der.data(), der.size(), sha1, &tamanho, EVP_sha1(), nullptr);
  EXPECT_EQ(dados.ThumbPrint, dfe::BytesParaHexa(std::string(reinterpret_cast<char*>(sha1), tamanho)));
  EXPECT_EQ(dados.SubjectName(),
            "CN=EMPRESA TESTE LTDA:11222333000181, OU=AR TESTE, OU=RFB e-CNPJ A1, "
            "OU=Secretaria da Receita Federal do Brasil - RFB, O=ICP-Brasil, C=BR");
  EXPECT_EQ(dados.IssuerName(),
            "CN=AC TESTE RFB v5, OU=Secretaria da Receita Federal do Brasil - RFB, O=ICP-Brasil, C=BR");
  EXPECT_EQ(dados.Certificadora, "AC TESTE");
  EXPECT_EQ(dados.DERBase64, dfe::CodificarBase64(der));
  // Base64 encoders often break lines at a fixed width; this text has to stay on one line.
  EXPECT_EQ(dados.DERBase64.find('\n'), std::string::npos);
  // Value() counts in days, so the difference reads directly as days left. The tolerance of one
  // day absorbs the time between issuing the certificate and running this check.
  const double diasAteVencer = dados.DataVenc.Value() - util::Now().Value();
  EXPECT_NEAR(diasAteVencer, 365.0, 1.0);
  // rfind with position 0 only looks at the start, so this is a prefix test that accepts any 3.x
  // release.
  EXPECT_EQ(ssl->SSLCryptClass().Versao().rfind("OpenSSL 3.", 0), 0u);
}

TEST(CertificadoInfo, ExpiredCertificateShowsItsPastExpiry) {
  auto ssl = dfe_test::FacadeCom(TestCertificates::Shared().expired);
  // No load is requested first: the getter loads the certificate itself. An expired certificate
  // still loads and can be read; refusing it is not the loader's task.
  EXPECT_LT(ssl->CertDataVenc(), util::Now());
  EXPECT_EQ(ssl->CertCNPJ(), TestCertificates::kCnpj);
}

TEST(CertificadoInfo, SerialTextIsTheIntegerContentAtAnyLength) {
  // The first octet 7F has its top bit clear, so DER adds no zero before it and the 260 digits
  // come back unchanged.
  const std::string longo = "7F" + std::string(258, 'A');  // 130 octets: a long-form DER length
  // In 00C1A2B3C4 the zero octet is lost when the text becomes a number and returns in the DER
  // form, because C1 has its top bit set and would otherwise read as negative. The single octet 01
  // must keep its leading zero digit.
  for (const std::string& serial : {std::string("00C1A2B3C4"), std::string("01"), longo}) {
    SCOPED_TRACE(testing::Message() << "serial of " << serial.size() << " digits");
    // The certificate is never signed or completed, since only its serial field is read.
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    // Starting from null makes BN_hex2bn allocate the number, which the test then has to free.
    BIGNUM* numero = nullptr;
    ASSERT_GT(BN_hex2bn(&numero, serial.c_str()), 0);
    ASN1_INTEGER* inteiro = BN_to_ASN1_INTEGER(numero, nullptr);
    BN_free(numero);
    // The certificate takes a copy of the serial, so the integer still belongs to the test and is
    // freed right after.
    ASSERT_EQ(X509_set_serialNumber(cert.get(), inteiro), 1);
    ASN1_INTEGER_free(inteiro);
    EXPECT_EQ(dfe::NumeroSerieCertificado(cert.get()), serial) << serial.size();
  }
}

TEST(CertificadoInfo, NumberFromTheAlternativeName) {
  // The birth date 01011980 fills characters 1 to 8, which puts the 11 digits of the CPF at
  // characters 9 to 19, the range the CPF row relies on.
  const std::string cpfData = testsupport::IcpBrasilCpfData("01011980", TestCertificates::kCpf);
  struct Caso {
    const char* nome;
    std::string cn;
    std::vector<testsupport::OtherName> otherNames;
    std::string esperado;
  };
  // The first three rows hold the same number in three string encodings and must read alike. The
  // row with both sources expects the number in the CN, so the alternative name counts only when
  // the subject has none. With neither, the result is empty and not an error.
  const Caso casos[] = {
      {"CNPJ as OCTET STRING",
       "EMPRESA SEM NUMERO",
       {{testsupport::kOidIcpBrasilCnpj, "11444777000161"}},
       "11444777000161"},
      {"CNPJ as PrintableString",
       "EMPRESA SEM NUMERO",
       {{testsupport::kOidIcpBrasilCnpj, "11444777000161", OtherNameEncoding::PrintableString}},
       "11444777000161"},
      {"CNPJ as UTF8String",
       "EMPRESA SEM NUMERO",
       {{testsupport::kOidIcpBrasilCnpj, "11444777000161", OtherNameEncoding::Utf8String}},
       "11444777000161"},
      {"CPF from characters 9 to 19",
       "FULANO SEM NUMERO",
       {{testsupport::kOidIcpBrasilCpfData, cpfData}},
       TestCertificates::kCpf},
      {"subject wins over the alternative name",
       "EMPRESA TESTE LTDA:11222333000181",
       {{testsupport::kOidIcpBrasilCnpj, "11444777000161"}},
       "11222333000181"},
      {"neither", "SEM NADA", {}, ""},
  };
  for (const auto& caso : casos) {
    // The alternative name is part of the signed certificate, so each case needs one of its own.
    TestCertificate cert = Emitir({{"C", "BR"}, {"O", "ICP-Brasil"}, {"CN", caso.cn}}, caso.otherNames);
    auto ssl = dfe_test::FacadeCom(cert);
    EXPECT_EQ(ssl->CertCNPJ(), caso.esperado) << caso.nome;
  }
}

TEST(DadosCertificado, SubjectAndIssuerParsing) {
  struct Caso {
    std::string subject;
    std::string razaoSocial;
    std::string cnpj;
  };
  // The number after the colon is kept only when its check digits hold: 11222333000181 is
  // accepted, 11222333000100 is dropped, yet the name before the colon is still cut out cleanly. A
  // CPF lands in the same CNPJ field. A CN with no comma after it runs to the end of the text, and
  // a subject without CN leaves both fields empty.
  const Caso casos[] = {
      {"CN=EMPRESA TESTE LTDA:11222333000181, OU=AR TESTE, O=ICP-Brasil, C=BR", "EMPRESA TESTE LTDA", "11222333000181"},
      {"CN=FULANO DE TAL:52998224725, OU=RFB e-CPF A1, O=ICP-Brasil, C=BR", "FULANO DE TAL", "52998224725"},
      {"CN=EMPRESA DIGITO ERRADO:11222333000100, O=ICP-Brasil, C=BR", "EMPRESA DIGITO ERRADO", ""},
      {"CN=SEM NUMERO, O=Outra, C=BR", "SEM NUMERO", ""},
      {"CN=SO O NOME", "SO O NOME", ""},
      {"O=Sem CN, C=BR", "", ""},
  };
  for (const auto& caso : casos) {
    TDadosCertificado dados;
    dados.SetSubjectName(caso.subject);
    EXPECT_EQ(dados.RazaoSocial, caso.razaoSocial) << caso.subject;
    EXPECT_EQ(dados.CNPJ, caso.cnpj) << caso.subject;
  }

  // The OU ending in "- RFB" gives the mark at which the CN is cut: "AC TESTE RFB v5" becomes "AC
  // TESTE". When the mark does not occur in the CN, or the OU brings none, the whole CN stays.
  const std::pair<std::string, std::string> emissores[] = {
      {"CN=AC TESTE RFB v5, OU=Secretaria da Receita Federal do Brasil - RFB, O=ICP-Brasil, C=BR", "AC TESTE"},
      {"CN=AC SOLUTI Multipla v5, OU=AC SOLUTI v5, O=ICP-Brasil, C=BR", "AC SOLUTI Multipla v5"},
      {"CN=AC SEM SIGLA, OU=Secretaria da Receita Federal do Brasil - RFB, O=ICP-Brasil", "AC SEM SIGLA"},
      {"CN=AC UNICA", "AC UNICA"},
  };
  for (const auto& [issuer, certificadora] : emissores) {
    TDadosCertificado dados;
    dados.SetIssuerName(issuer);
    EXPECT_EQ(dados.Certificadora, certificadora) << issuer;
  }

  TDadosCertificado dados;
  dados.SetSubjectName(casos[0].subject);
  dados.ThumbPrint = "AB";
  dados.Clear();
  EXPECT_EQ(dados.SubjectName(), "");
  EXPECT_EQ(dados.CNPJ, "");
  EXPECT_EQ(dados.ThumbPrint, "AB") << "Clear keeps the thumbprint";
}

TEST(ValidarCNPJCertificado, DocumentAgainstCertificate) {
  // The rows below hold plain pointers into these two facades, so both must live until the loop
  // ends.
  auto cnpj = dfe_test::FacadeCom(TestCertificates::Shared().eCnpj);
  auto cpf = dfe_test::FacadeCom(TestCertificates::Shared().eCpf);
  struct Caso {
    TDFeSSL* ssl;
    std::string documento;
    std::string mensagem;
  };
  // Only the first eight digits, the company's base, have to agree: 11.222.333/0002-62 passes
  // against 11222333000181 even with its punctuation, while 11444777 does not. The row ending in
  // 00 has the right base and is still refused, so the check digits are tested before the
  // comparison.
  const Caso casos[] = {
      {cnpj.get(), "11222333000181", ""},
      {cnpj.get(), "11.222.333/0002-62", ""},  // same company, another branch
      {cnpj.get(), "11444777000161", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
      {cnpj.get(), "11222333000100", "Erro CNPJ Documento: CNPJ inválido."},
      {cnpj.get(), "52998224725", ""},    // a CPF document is not compared
      {cpf.get(), "11444777000161", ""},  // a CPF certificate is not compared
  };
  for (const auto& caso : casos) {
    // Stays empty when the call returns normally, which is how the accepted rows are expressed.
    std::string mensagem;
    try {
      caso.ssl->ValidarCNPJCertificado(caso.documento);
    } catch (const EZOViDFeException& e) {
      mensagem = e.what();
    }
    EXPECT_EQ(mensagem, caso.mensagem) << caso.documento;
  }
}

// Gives each store test an empty folder as the store and a facade pointing at it. The folder is
// declared before the facade, so it is destroyed after it and exists for as long as the facade
// does.
class PastaStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ssl_.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    ssl_.StorePath = pasta_.Path();
  }
  testsupport::TempDir pasta_;
  TDFeSSL ssl_;
};

TEST_F(PastaStoreTest, ImportedCertificateIsFoundBySerialAsUsersTypeIt) {
  const auto& cert = TestCertificates::Shared().eCnpj;
  // The import opens the PFX with its password and returns the serial, which also names the file
  // it writes: serial plus ".pem".
  const std::string serial = dfe::ImportarPFXParaStore(cert.ToPfx("s"), "s", pasta_.Path());
  EXPECT_EQ(serial, cert.SerialHex());
  struct stat info {};
  ASSERT_EQ(stat(pasta_.File(serial + ".pem").c_str(), &info), 0);
  // The mode also carries file type bits, so it is masked first. Only the owner may read or write
  // the file, because it holds the private key without a password.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::string digitado;
  // Rebuilds the serial the way certificate viewers show it, in lower-case pairs with spaces: 0AB1
  // would become " 0a b1". SetNumeroSerie has to undo both, or the search would miss the file.
  for (size_t i = 0; i < serial.size(); i += 2) digitado += " " + util::LowerCase(serial.substr(i, 2));
  ssl_.SetNumeroSerie(digitado);
  EXPECT_EQ(ssl_.NumeroSerie(), serial);
  ssl_.CarregarCertificado();
  EXPECT_EQ(ssl_.CertCNPJ(), TestCertificates::kCnpj);
  EXPECT_NE(ssl_.CertHandle()->ChavePrivada, nullptr);
  // A store certificate signs without any password.
  EXPECT_EQ(ssl_.CalcHash("abc", dgstSHA256, outBinary, true).size(), 256u);
}

TEST_F(PastaStoreTest, UnknownSerial) {
  // Text that is not hexadecimal is still upper-cased and searched for, so the user gets the
  // not-found message quoting XYZ.
  ssl_.SetNumeroSerie("xyz");
  EXPECT_EQ(dfe_test::MensagemDe([&] { ssl_.CarregarCertificado(); }), "Certificado Série: \"XYZ\", não encontrado!");
}

TEST_F(PastaStoreTest, SerialWithHighBitMatchesWithAndWithoutLeadingZeros) {
  TestCertificate cert = Emitir({{"CN", "EMPRESA SERIAL ALTO:11222333000181"}}, {}, "00C1A2B3C4");
  // Placed in the folder directly, without the import, so the file name says nothing about the
  // serial and the match has to come from the certificate itself.
  util::WriteFileAtomic(pasta_.File("alto.pfx"), cert.ToPfx(""), true);
  EXPECT_EQ(cert.SerialHex(), "00C1A2B3C4");
  for (const char* digitado : {"00C1A2B3C4", "C1A2B3C4"}) {
    ssl_.SetNumeroSerie(digitado);
    ssl_.CarregarCertificado();
    // Whichever form was typed, the loaded certificate reports its own serial, zeros included.
    EXPECT_EQ(ssl_.CertNumeroSerie(), "00C1A2B3C4") << digitado;
  }
}

TEST_F(PastaStoreTest, ListingSkipsEntriesNeedingAPasswordAndSelectionLoadsTheChoice) {
  const auto& shared = TestCertificates::Shared();
  // Four entries go in: an imported certificate, a PFX with an empty password, a PFX with a real
  // password and a text file that is no certificate. Only the first two can be opened, and the
  // others must be passed over without an error.
  dfe::ImportarPFXParaStore(shared.eCnpj.ToPfx("s"), "s", pasta_.Path());
  util::WriteFileAtomic(pasta_.File("cpf.pfx"), shared.eCpf.ToPfx(""), true);
  util::WriteFileAtomic(pasta_.File("protegido.pfx"), shared.expired.ToPfx("senha"), true);
  util::WriteFileAtomic(pasta_.File("lixo.pem"), "nada aqui", true);

  ssl_.LerCertificadosStore();
  ASSERT_EQ(ssl_.ListaCertificados().Count(), 2u);
  std::vector<std::string> nomes;
  // The names are collected and searched because the order of the listing is not part of what is
  // checked.
  for (size_t i = 0; i < 2; ++i) nomes.push_back(ssl_.ListaCertificados().Items(i).RazaoSocial);
  EXPECT_NE(std::find(nomes.begin(), nomes.end(), TestCertificates::kPersonName), nomes.end());
  EXPECT_EQ(ssl_.ListaCertificados().Items(0).Tipo, tpcDesconhecido);

  // The callback chooses by returning a serial from the list it receives; an empty string means
  // that nothing was chosen.
  ssl_.QuandoSelecionarCertificado = [](const TListaCertificados& lista) {
    for (size_t i = 0; i < lista.Count(); ++i) {
      if (lista.Items(i).RazaoSocial == TestCertificates::kPersonName) return lista.Items(i).NumeroSerie;
    }
    return std::string();
  };
  EXPECT_EQ(ssl_.SelecionarCertificado(), shared.eCpf.SerialHex());
  EXPECT_TRUE(ssl_.CertificadoLido());
  EXPECT_EQ(ssl_.CertCNPJ(), TestCertificates::kCpf);

  // Choosing nothing is not an error, but it also unloads the certificate that the previous
  // selection had loaded.
  ssl_.QuandoSelecionarCertificado = [](const TListaCertificados&) { return std::string(); };
  EXPECT_EQ(ssl_.SelecionarCertificado(), "");
  EXPECT_FALSE(ssl_.CertificadoLido());
}

TEST(CertificadoPublico, LoadsFromBase64DerWithoutKey) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  const auto& cert = TestCertificates::Shared().eCnpj;
  // Returns false for input it cannot use, as the last two checks show, where the PFX loaders
  // throw. Without a key the type stays unknown, although the CNPJ is still read.
  EXPECT_TRUE(ssl.CarregarCertificadoPublico(dfe::CodificarBase64(cert.CertDer())));
  EXPECT_EQ(ssl.DadosCertificado().CNPJ, TestCertificates::kCnpj);
  EXPECT_EQ(ssl.DadosCertificado().Tipo, tpcDesconhecido);
  EXPECT_FALSE(ssl.CarregarCertificadoPublico(""));
  EXPECT_FALSE(ssl.CarregarCertificadoPublico("bm90IGEgY2VydA=="));
}

TEST(CertificadoPFXExport, ReloadsWithTheSamePassword) {
  TDFeSSL origem;
  origem.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  testsupport::TempDir pasta;
  origem.StorePath = pasta.Path();
  dfe::ImportarPFXParaStore(TestCertificates::Shared().eCnpj.ToPfx("s"), "s", pasta.Path());
  origem.SetNumeroSerie(TestCertificates::Shared().eCnpj.SerialHex());
  // This password does not open the source, which was imported with "s" and needs none from the
  // store. It is the one the exported PFX is protected with, so it must be set before
  // GetCertPFXData.
  origem.SetSenha("nova");
  const std::string pfx = origem.SSLCryptClass().GetCertPFXData();

  TDFeSSL destino;
  destino.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
  destino.SetDadosPFX(pfx);
  destino.SetSenha("nova");
  // The getter triggers the load, so a PFX that cannot be opened with the new password would fail
  // here.
  EXPECT_EQ(destino.CertNumeroSerie(), TestCertificates::Shared().eCnpj.SerialHex());
}

}  // namespace
