// The expected hashes were computed apart from the code (SHA-1 of the parameters, the
// identifier and the tests' CSC), so each row checks the whole text independently.
#include <gtest/gtest.h>

#include "nfe/nfe_exception.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/thrown_message.h"

namespace {

using pcn::TpcnVersaoDF;
using pcn::TpcnVersaoQrCode;

// Each test asks the component for a QR code or consult address and compares it with literal text,
// varying the state, key, recipient or configuration. The fixture's QRCode helper holds the
// remaining invoice values fixed, because the expected hashes depend on them. Configuration is
// changed through geral, a reference into the component, so a change takes effect at the next call
// and ends with the test's own fixture. Tests that leave VersaoQRCode alone get version 2.
constexpr const char* kChave = "35240511222333000181650010000001231123456780";
// Differs from kChave in that digit alone, which is enough to switch the version 2 text to its
// longer offline form.
constexpr const char* kChaveOffline = "35240511222333000181650010000001239123456780";  // 35th digit 9
constexpr const char* kDigest = "Cq2C0pAT0Kz5pGXfH7sC8aOQRZs=";
// The hexadecimal codes of the characters of kDigest, not of the bytes its base64 stands for: "C"
// gives 43 and "q" gives 71, so 28 characters become 56 digits.
constexpr const char* kDigestHexa = "4371324330704154304B7A35704758664837734338614F51525A733D";
// "2024-05-17T10:20:30-03:00"
constexpr const char* kDataHexa = "323032342D30352D31375431303A32303A33302D30333A3030";

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF.
std::string Minusculo(std::string texto) {
  for (char& c : texto) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return texto;
}

class QRCodeTest : public ::testing::Test {
 protected:
  // Changing any fixed value here invalidates the expected texts: the day gives the 17 of the
  // offline form, 12.5 appears as 12.50, and the test environment is the tpAmb of 2.
  std::string QRCode(int cUF, const std::string& chave, const std::string& destinatario, const char* vICMS = "0") {
    return componente->GetURLQRCode(cUF, pcn::TpcnTipoAmbiente::taHomologacao, chave, destinatario,
                                    util::DateTime::Encode(2024, 5, 17, 10, 20, 30), util::Currency::Parse("12.5"),
                                    util::Currency::Parse(vICMS), kDigest, 4.00);
  }

  // Members are initialized in this order: the component needs the folder, and geral needs the
  // component. Destruction runs backwards, so the folder outlives the component.
  testsupport::TempDir pasta;
  std::unique_ptr<TZOViNFe> componente = nfe_test::ComponenteNFCe(pasta);
  TGeralConfNFe& geral = componente->Configuracoes().Geral();
};

TEST_F(QRCodeTest, VersionTwoTexts) {
  struct Caso {
    const char* nome;
    int cUF;
    const char* chave;
    std::string esperado;
  };
  // The online text is key, version, environment, identifier and hash; the offline one puts day,
  // total and digest before the identifier. Both online rows share one hash because the address is
  // not hashed, while the offline hashes differ because the case of the digest is.
  const Caso casos[] = {
      {"online SP", 35, kChave,
       std::string("https://qrcode.teste.sp/qrcode?p=") + kChave + "|2|2|1|4C51F23C79F2E58D0D7F66D4A82CD14196B256F8"},
      {"online RS, address already with ?p=", 43, kChave,
       std::string("https://qrcode.teste.rs/NFCE-COM.aspx?p=") + kChave +
           "|2|2|1|4C51F23C79F2E58D0D7F66D4A82CD14196B256F8"},
      {"offline SP, digest in lower case", 35, kChaveOffline,
       std::string("https://qrcode.teste.sp/qrcode?p=") + kChaveOffline + "|2|2|17|12.50|" + Minusculo(kDigestHexa) +
           "|1|AAF4E0C45219FAD3F3E972CB68EB6E585518F858"},
      {"offline RS, digest in upper case", 43, kChaveOffline,
       std::string("https://qrcode.teste.rs/NFCE-COM.aspx?p=") + kChaveOffline + "|2|2|17|12.50|" + kDigestHexa +
           "|1|355D5BA76CF975E67F0842304E7BA97E18DAEA7A"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The recipient is passed, yet no version 2 text contains it.
    EXPECT_EQ(QRCode(caso.cUF, caso.chave, "11144477735"), caso.esperado);
  }
}

TEST_F(QRCodeTest, VersionOneTexts) {
  geral.VersaoQRCode = TpcnVersaoQrCode::veqr100;
  // The blanks around the recipient are trimmed before it goes into cDest.
  EXPECT_EQ(QRCode(35, kChave, " 11144477735 "),
            std::string("https://qrcode.teste.sp/qrcode?chNFe=") + kChave +
                "&nVersao=100&tpAmb=2&cDest=11144477735&dhEmi=" + Minusculo(kDataHexa) +
                "&vNF=12.50&vICMS=0.00&digVal=" + Minusculo(kDigestHexa) +
                "&cIdToken=000001&cHashQRCode=B48B359960C2D5823F4C613D42E297F7BF5DBDB9");
  // An empty recipient drops cDest altogether. This state's address already ends in "?p=", so the
  // parameters are joined with "&", giving "?p=&chNFe=".
  EXPECT_EQ(QRCode(43, kChave, "", "1.8"), std::string("https://qrcode.teste.rs/NFCE-COM.aspx?p=&chNFe=") + kChave +
                                               "&nVersao=100&tpAmb=2&dhEmi=" + kDataHexa +
                                               "&vNF=12.50&vICMS=1.80&digVal=" + kDigestHexa +
                                               "&cIdToken=000001&cHashQRCode=7FA56C7BB84B4E511622F9007980ABD42D3B26AF");
}

TEST_F(QRCodeTest, HexadecimalTextsAreLowerCaseOnlyInSaoPauloParanaAndMatoGrossoDoSul) {
  geral.VersaoQRCode = TpcnVersaoQrCode::veqr100;
  struct Caso {
    int cUF;
    bool minusculo;
  };
  for (const Caso caso : {Caso{35, true}, Caso{41, true}, Caso{50, true}, Caso{43, false}}) {
    SCOPED_TRACE(caso.cUF);
    const std::string qr = QRCode(caso.cUF, kChave, "");
    const std::string data = caso.minusculo ? Minusculo(kDataHexa) : kDataHexa;
    // The "&" on both sides makes the whole value match, not just a part of it.
    EXPECT_NE(qr.find("&dhEmi=" + data + "&"), std::string::npos) << qr;
    // The hash stays in upper case.
    const std::string hash = qr.substr(qr.size() - 40);
    EXPECT_EQ(hash.find_first_of("abcdef"), std::string::npos) << hash;
  }
}

TEST_F(QRCodeTest, IdentifierIsPlainInVersionTwoAndPaddedInVersionOne) {
  // Version 2 writes 123 as it stands; version 1 pads it to six digits, 000123.
  geral.SetIdCSC("123");
  EXPECT_NE(QRCode(35, kChave, "").find("|2|2|123|"), std::string::npos);
  geral.VersaoQRCode = TpcnVersaoQrCode::veqr100;
  EXPECT_NE(QRCode(35, kChave, "").find("&cIdToken=000123&"), std::string::npos);
}

TEST_F(QRCodeTest, EffectiveVersionFollowsTheLayout) {
  struct Caso {
    TpcnVersaoQrCode pedida;
    TpcnVersaoDF layout;
    TpcnVersaoQrCode efetiva;
  };
  // Under layout 4.00 a requested version 0 is raised to 1, while the older layouts bring any
  // version listed here down to 0.
  const Caso casos[] = {{TpcnVersaoQrCode::veqr000, TpcnVersaoDF::ve400, TpcnVersaoQrCode::veqr100},
                        {TpcnVersaoQrCode::veqr100, TpcnVersaoDF::ve400, TpcnVersaoQrCode::veqr100},
                        {TpcnVersaoQrCode::veqr200, TpcnVersaoDF::ve400, TpcnVersaoQrCode::veqr200},
                        {TpcnVersaoQrCode::veqr200, TpcnVersaoDF::ve310, TpcnVersaoQrCode::veqr000},
                        {TpcnVersaoQrCode::veqr100, TpcnVersaoDF::ve200, TpcnVersaoQrCode::veqr000}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::Message() << "pedida " << static_cast<int>(caso.pedida) << " layout "
                                    << static_cast<int>(caso.layout));
    EXPECT_EQ(TZOViNFe::AjustarVersaoQRCode(caso.pedida, caso.layout), caso.efetiva);
  }
  geral.VersaoQRCode = TpcnVersaoQrCode::veqr000;  // a 4.00 document still gets version 1
  // "?chNFe=" marks version 1 for this state, since version 2 would begin with "?p=".
  EXPECT_NE(QRCode(35, kChave, "").find("?chNFe="), std::string::npos);
}

TEST_F(QRCodeTest, ConsultAddressByEffectiveVersion) {
  struct Caso {
    const char* nome;
    int cUF;
    TpcnVersaoQrCode versaoQR;
    double versaoLayout;
    const char* url;
  };
  // The first row asks for version 2, but layout 3.10 makes the effective version 0, hence the
  // plain address. State 43 has no version 2 address and falls back to the plain one.
  const Caso casos[] = {
      {"3.10 document: version 0", 35, TpcnVersaoQrCode::veqr200, 3.10, "https://consulta.teste.sp/consulta"},
      {"4.00 with version 2", 35, TpcnVersaoQrCode::veqr200, 4.00, "https://consulta.teste.sp/v2"},
      {"4.00 with version 1", 35, TpcnVersaoQrCode::veqr100, 4.00, "https://consulta.teste.sp/consulta"},
      {"version 2 without its own address", 43, TpcnVersaoQrCode::veqr200, 4.00, "https://consulta.teste.rs/consulta"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    geral.VersaoQRCode = caso.versaoQR;
    EXPECT_EQ(componente->GetURLConsultaNFCe(caso.cUF, pcn::TpcnTipoAmbiente::taHomologacao, caso.versaoLayout),
              caso.url);
  }
}

TEST_F(QRCodeTest, NoCodeWithoutTheCSCAndItsIdentifier) {
  // Runs QRCode anew at each call, so it sees the configuration as it stands then.
  const auto erro = [&] {
    return testsupport::ThrownMessage<EZOViNFeException>([&] { QRCode(35, kChave, ""); }, "(nenhum erro)");
  };
  geral.SetCSC("");
  EXPECT_EQ(erro(), "CSC/IdCSC não configurado");
  // The CSC is restored first; otherwise the next check would pass because of the empty CSC, as
  // both faults give the same message.
  geral.SetCSC(nfe_test::kCSC);
  geral.SetIdCSC("abc");
  EXPECT_EQ(erro(), "CSC/IdCSC não configurado");
}

TEST_F(QRCodeTest, AStateWithoutSectionIsReported) {
  // The section name combines the state, 33 giving RJ, with H for the test environment. The
  // exception type differs from the one for a missing CSC.
  EXPECT_EQ(testsupport::ThrownMessage<EZOViDFeException>([&] { QRCode(33, kChave, ""); }, "(nenhum erro)"),
            "Sessão \"NFCe_RJ_H\", não encontrada no arquivo \"ZOViNFeServicos\"");
}

}  // namespace
