/*
 * Takes NFC-e documents through their whole life on a real component: filled in code, signed,
 * validated, saved, read back, printed and mailed. A test fills a tree, GerarXML or Assinar turns
 * it into text, and the LoadFrom calls turn text back into trees that are compared with the first.
 * The fixture builds a new component and temporary folder for each test, so changed settings do
 * not carry over. The signing test has its results checked by xmlsec1, xmllint and sha1sum, which
 * must be installed. Error messages are compared in Portuguese, often to the last line break, so
 * rewording one in the component breaks tests here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "dfe/layout/pcn_error.h"
#include "dfe/layout/time_zone.h"
#include "dfe/tests/ssl_test_support.h"
#include "nfe/model/tests/fixtures/nfe_writer_documents.h"
#include "nfe/nfe_exception.h"
#include "nfe/tests/nfe_test_support.h"
#include "testsupport/sample_nfce.h"
#include "testsupport/test_certificates.h"
#include "testsupport/thrown_message.h"
#include "testsupport/xml_forms.h"
#include "util/files.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace {

// The fallback text equals no expected message, so an action that ends without an error fails the
// comparison instead of passing unnoticed.
std::string Erro(const std::function<void()>& acao) {
  return testsupport::ThrownMessage<EZOViDFeException>(acao, "(nenhum erro)");
}

// A stored nfeProc whose key ends in 5671 and whose protocol is 135230000123456; the loading tests
// below rely on both. NFE_MODEL_DATA has to be defined by the build as the data folder.
std::string Autorizada() { return util::ReadTextFile(std::string(NFE_MODEL_DATA) + "/nfce_autorizada.xml"); }

class NotasFiscaisTest : public ::testing::Test {
 protected:
  // A document filled in code the way the checkout fills a sale: SP, buyer's CPF, two items.
  NotaFiscal& NovaNFCe() {
    // Assigning the whole tree replaces the defaults that Add gave the document. The reference
    // points into the list and stays usable after a further Add, but not after notas.Clear().
    NotaFiscal& nota = notas.Add();
    nota.NFe = pcn::testes::NFCeComCPF();
    return nota;
  }

  // Exit status of a command line, with its output in `saida`.
  static int Rodar(const std::string& comando, std::string& saida) { return dfe_test::Executar(comando, saida); }

  // The order of these four fields matters. Members are built from top to bottom, so the folder
  // exists before the component that takes its paths, and the component before the two references
  // into it. Destruction runs the other way, so the component goes before its folder.
  testsupport::TempDir pasta;
  std::unique_ptr<TZOViNFe> componente = nfe_test::ComponenteNFCe(pasta);
  TConfiguracoesNFe& conf = componente->Configuracoes();
  TNotasFiscais& notas = componente->NotasFiscais();
};

TEST_F(NotasFiscaisTest, NewDocumentTakesTheDefaultsOfTheSettings) {
  nfe_test::RelatorioGravador relatorio;
  relatorio.SetTipoDANFE(pcn::TpcnTipoImpressao::tiNFCe);
  componente->SetDANFE(&relatorio);
  // Set before Add, as the expectations are about what the new document picks up at that moment.
  // The emission type comes from the settings, while tpImp comes from the type given to the linked
  // report.
  conf.Geral().FormaEmissao = pcn::TpcnTipoEmissao::teOffLine;
  const pcn::TNFe& nfe = notas.Add().NFe;
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 4.0);
  EXPECT_EQ(nfe.Ide.verProc, "ZOViNFe");
  EXPECT_EQ(nfe.Ide.tpNF, pcn::TpcnTipoNFe::tnSaida);
  EXPECT_EQ(nfe.Ide.indPag, pcn::TpcnIndicadorPagamento::ipVista);
  EXPECT_EQ(nfe.Ide.tpAmb, pcn::TpcnTipoAmbiente::taHomologacao);
  EXPECT_EQ(nfe.Ide.tpEmis, pcn::TpcnTipoEmissao::teOffLine);
  EXPECT_EQ(nfe.Ide.tpImp, pcn::TpcnTipoImpressao::tiNFCe);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais + "/" + std::to_string(nfe.Emit.EnderEmit.cPais), "BRASIL/1058");
  EXPECT_EQ(nfe.Dest.EnderDest.xPais + "/" + std::to_string(nfe.Dest.EnderDest.cPais), "BRASIL/1058");
  EXPECT_EQ(nfe.Emit.EnderEmit.nro, "SEM NUMERO");
  // Comparing addresses shows that Insert returns the list's own element at position 0 and not a
  // copy of it.
  const NotaFiscal& inserida = notas.Insert(0);
  EXPECT_EQ(&inserida, &notas.Items(0));
  EXPECT_EQ(notas.Count(), 2);
}

TEST_F(NotasFiscaisTest, SignedNFCeIsVerifiedValidatedAndCarriesAnIndependentlyCheckedQRCode) {
  NotaFiscal& nota = NovaNFCe();
  notas.Assinar();
  notas.Validar();
  const pcn::TNFe& nfe = nota.NFe;
  const std::string chave = nota.NumID();
  ASSERT_EQ(chave.size(), 44u);
  // The table has two consult addresses for SP. The one under the key ending in "_2.00" is chosen,
  // as the QR code made here is of version 2.
  EXPECT_EQ(nfe.infNFeSupl.urlChave, "https://consulta.teste.sp/v2");
  EXPECT_FALSE(nfe.signature.DigestValue.empty());
  EXPECT_EQ(nfe.signature.URI, "#NFe" + chave);
  EXPECT_EQ(nota.XMLAssinado(), nota.XMLOriginal());
  EXPECT_TRUE(nota.XMLAssinado().starts_with(std::string(util::kDeclaracaoUTF8)));
  // The QR text can be searched for as it stands because the version 2 form separates its fields
  // with "|" and has no "&" that the XML would escape.
  EXPECT_NE(nota.XMLAssinado().find("<qrCode>" + nfe.infNFeSupl.qrCode + "</qrCode>"), std::string::npos);

  // Saved by the signing, in the documents' folder.
  const std::string arquivo = pasta.File("nfce/" + chave + "-nfe.xml");
  ASSERT_TRUE(util::FileExists(arquivo));
  EXPECT_EQ(util::ReadFileBytes(arquivo), nota.XMLAssinado());

  std::string saida;
  testsupport::TestCertificates::Shared().eCnpj.WriteCertPem(pasta.File("cert.pem"));
  // The signature refers to "#NFe" plus the key, but without a DTD nothing tells xmlsec1 that Id
  // is an identifier. The --id-attr option says so; without it the reference would not resolve and
  // the check would fail on a good signature.
  EXPECT_EQ(
      Rodar("xmlsec1 --verify --id-attr:Id infNFe --pubkey-cert-pem " + pasta.File("cert.pem") + " " + arquivo, saida),
      0)
      << saida;
  EXPECT_EQ(Rodar("xmllint --noout --nonet --schema " + nfe_test::PastaSchemas() + "/nfe_v4.00.xsd " + arquivo, saida),
            0)
      << saida;

  // Version 2 online: base?p=key|2|tpAmb|idCSC|SHA1(key|2|tpAmb|idCSC + CSC).
  const std::string prefixo = "https://qrcode.teste.sp/qrcode?p=" + chave + "|2|2|1|";
  // With the settings of the fixture the prefix ends in "|2|2|1|": QR version 2, homologation as
  // 2, and the identifier "000001" written without its leading zeros.
  const std::string& qrCode = nfe.infNFeSupl.qrCode;
  ASSERT_TRUE(qrCode.starts_with(prefixo)) << qrCode;
  // The CSC follows the identifier directly, with no "|" between them. The text must end there
  // too, since sha1sum hashes every byte of the file and a final line break would change the
  // result.
  util::WriteFileAtomic(pasta.File("hash.txt"), chave + "|2|2|1" + nfe_test::kCSC);
  ASSERT_EQ(Rodar("sha1sum " + pasta.File("hash.txt"), saida), 0) << saida;
  // sha1sum prints 40 lowercase hex digits and then the file name, so the first 40 characters are
  // cut out and raised to the upper case the QR code uses.
  EXPECT_EQ(qrCode.substr(prefixo.size()), util::UpperCase(saida.substr(0, 40)));

  std::string erros;
  EXPECT_TRUE(notas.VerificarAssinatura(erros)) << erros;

  // Signed again after a change, it holds one QR group and one signature, the new one.
  const std::string primeiroDigest = nfe.signature.DigestValue;
  // The item's text lies inside the signed infNFe, so the digest has to change with it. The
  // reference nfe sees the new digest, while primeiroDigest is a copy of the old one.
  nota.NFe.Det[1].Prod.xProd = "REFRIGERANTE 3L";
  notas.Assinar();
  notas.Validar();
  EXPECT_TRUE(notas.VerificarAssinatura(erros)) << erros;
  EXPECT_NE(nfe.signature.DigestValue, primeiroDigest);
  // The first and the last occurrence are at the same position only when there is no second copy,
  // which is what signing over an already signed document could leave behind.
  for (const char* elemento : {"<infNFeSupl>", "<Signature xmlns"}) {
    const std::string& xml = nota.XMLAssinado();
    EXPECT_EQ(xml.find(elemento), xml.rfind(elemento)) << elemento;
  }
}

TEST_F(NotasFiscaisTest, TamperedDocumentFailsTheSignatureCheck) {
  NotaFiscal& nota = NovaNFCe();
  nota.Assinar();
  // The edit is made in the signed text, so the signature still holds the digest of the 2L item.
  // The assertion after it makes sure the replacement found something; otherwise the check would
  // run on an unchanged document.
  const std::string adulterado = util::ReplaceAll(nota.XMLAssinado(), "REFRIGERANTE 2L", "REFRIGERANTE 3L");
  ASSERT_NE(adulterado, nota.XMLAssinado());
  nota.SetXMLOriginal(adulterado);
  std::string erros;
  EXPECT_FALSE(notas.VerificarAssinatura(erros));
  EXPECT_TRUE(nota.ErroValidacao().starts_with("Falha na validação da assinatura da nota: 1234\r\n"))
      << nota.ErroValidacao();
  // The list gathers the error of each failing document and ends it with a line break, so with one
  // document the two texts differ by just that.
  EXPECT_EQ(erros, nota.ErroValidacao() + "\r\n");

  // This text has no number in it, so the 1234 in the message comes from the document's tree,
  // which SetXMLOriginal leaves as it was.
  nota.SetXMLOriginal("<nada/>");
  EXPECT_FALSE(nota.VerificarAssinatura());
  EXPECT_EQ(nota.ErroValidacao(), "Falha na validação da assinatura da nota: 1234\r\nNFe não encontrada no XML");

  // An empty list counts as a failure with its own message, not as a success with nothing to
  // check. The reference nota must not be used from here on.
  componente->NotasFiscais().Clear();
  EXPECT_FALSE(notas.VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhuma NFCe carregada");
}

TEST_F(NotasFiscaisTest, NFCeWithoutCSCIsRefusedBeforeSigning) {
  // Each pass leaves out one half of the pair: first the identifier is all zeros with a CSC
  // present, then the identifier is good and the CSC is empty. Either one alone has to stop the
  // signing.
  for (const char* idCSC : {"000000", "000001"}) {
    SCOPED_TRACE(idCSC);
    conf.Geral().SetIdCSC(idCSC);
    conf.Geral().SetCSC(std::string(idCSC) == "000000" ? nfe_test::kCSC : "");
    NotaFiscal& nota = NovaNFCe();
    EXPECT_EQ(Erro([&] { notas.Assinar(); }), "CSC/IdCSC não configurado");
    // An empty text and no folder show that the refusal comes before any XML is generated or
    // saved.
    EXPECT_EQ(nota.XMLOriginal(), "");
    EXPECT_FALSE(util::DirectoryExists(pasta.File("nfce")));
    // Without this the second pass would sign a list that still holds the first document.
    notas.Clear();
  }
}

TEST_F(NotasFiscaisTest, CertificateMustBelongToTheIssuerUnlessTheHostSigns) {
  conf.Arquivos().Salvar = false;
  NotaFiscal& nota = NovaNFCe();
  // The test certificate belongs to CNPJ 11222333000181, so this issuer does not match it.
  nota.NFe.Emit.CNPJCPF = "11444777000161";
  EXPECT_EQ(Erro([&] { nota.Assinar(); }), "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
  int chamadas = 0;
  // Linking a handler lifts the CNPJ check: the same document now signs. The handler ignores its
  // arguments and leaves the text alone, yet a signature is still there afterwards.
  componente->SetOnAntesDeAssinar([&](std::string&, const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&) { ++chamadas; });
  nota.Assinar();
  EXPECT_EQ(chamadas, 1);
  EXPECT_NE(nota.XMLAssinado().find("<Signature xmlns"), std::string::npos);
}

TEST_F(NotasFiscaisTest, ADocumentWhoseQRCodeFailsStaysUnsigned) {
  // The new table replaces the one of the fixture and knows only RS, while the document is from
  // SP. Looking up its QR address therefore fails, and that has to happen before a signature is
  // added or a file is saved.
  conf.WebServices().DefinirParamsDeTexto("[NFCe_RS_H]\nURL-QRCode=https://qrcode.teste.rs/qrcode\n");
  NotaFiscal& nota = NovaNFCe();
  EXPECT_EQ(Erro([&] { nota.Assinar(); }), "Sessão \"NFCe_SP_H\", não encontrada no arquivo \"ZOViNFeServicos\"");
  EXPECT_EQ(nota.XMLOriginal().find("<Signature xmlns"), std::string::npos);
  EXPECT_FALSE(util::DirectoryExists(pasta.File("nfce")));
}

TEST_F(NotasFiscaisTest, ModelAndVersionDecideTheQRData) {
  conf.Geral().SetModeloDF(pcn::TpcnModeloDF::moNFe);
  conf.Geral().SetCSC("");  // a model-55 document needs none
  conf.Arquivos().Salvar = false;
  NotaFiscal& nfe55 = NovaNFCe();
  // The model in the document decides, not the one in the settings. The settings stay at moNFe for
  // the rest of the test, yet the second document below, which keeps the model of its sample, does
  // get a QR code.
  nfe55.NFe.Ide.modelo = 55;
  ASSERT_NE(nfe55.XMLAssinado(), "");  // reading the signed XML signs the document
  EXPECT_EQ(nfe55.NFe.infNFeSupl.qrCode, "");
  EXPECT_EQ(nfe55.XMLAssinado().find("infNFeSupl"), std::string::npos);
  EXPECT_NE(nfe55.XMLAssinado().find("<Signature"), std::string::npos);

  conf.Geral().SetCSC(nfe_test::kCSC);
  NotaFiscal& versao310 = NovaNFCe();
  // With layout 3.10 the QR address carries named parameters, starting with chNFe, in place of the
  // single p of version 2, and no consult address is filled in.
  versao310.NFe.infNFe.SetVersao(3.10);
  versao310.Assinar();
  EXPECT_TRUE(versao310.NFe.infNFeSupl.qrCode.starts_with("https://qrcode.teste.sp/qrcode?chNFe="));
  EXPECT_EQ(versao310.NFe.infNFeSupl.urlChave, "");
  EXPECT_FALSE(util::DirectoryExists(pasta.File("nfce")));  // saving switched off
}

// An NFC-e this checkout signed, read back from its text, is its own: signed with the
// component's certificate and carrying the QR code and consult address the component makes
// for it, in each QR code version and emission, online or offline; a foreign buyer's too.
TEST_F(NotasFiscaisTest, ASignedNFCeReadBackIsTheCheckoutsOwnInEveryQRCodeForm) {
  // The rows pair both QR versions with online and offline emission, as these change what goes
  // into the code. The last one also swaps the buyer's CPF for a foreign identifier.
  const struct {
    const char* name;
    pcn::TpcnVersaoQrCode qrCode;
    pcn::TpcnTipoEmissao emissao;
    bool estrangeiro;
  } casos[] = {
      {"version 2, online", pcn::TpcnVersaoQrCode::veqr200, pcn::TpcnTipoEmissao::teNormal, false},
      {"version 2, offline", pcn::TpcnVersaoQrCode::veqr200, pcn::TpcnTipoEmissao::teOffLine, false},
      {"version 1, online", pcn::TpcnVersaoQrCode::veqr100, pcn::TpcnTipoEmissao::teNormal, false},
      {"version 1, offline, foreign buyer", pcn::TpcnVersaoQrCode::veqr100, pcn::TpcnTipoEmissao::teOffLine, true},
  };
  conf.Arquivos().Salvar = false;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.name);
    conf.Geral().VersaoQRCode = caso.qrCode;
    notas.Clear();
    NotaFiscal& nota = NovaNFCe();
    nota.NFe.Ide.tpEmis = caso.emissao;
    if (caso.estrangeiro) {
      // The CPF is cleared so that the foreign identifier is the buyer's only one.
      nota.NFe.Dest.CNPJCPF.clear();
      nota.NFe.Dest.idEstrangeiro = "AB123456";
    }
    nota.Assinar();
    // A copy, because the document that holds the text is destroyed by the Clear that follows.
    const std::string assinada = nota.XMLAssinado();

    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(assinada));
    NotaFiscal& lida = notas.Items(0);
    // The two fault methods return the reason as text, and an empty text means no fault. The last
    // expectation of the loop makes sure there was a QR code to compare at all.
    EXPECT_EQ(lida.OwnSignatureFault(), "");
    EXPECT_EQ(lida.QRCodeFault(), "");
    EXPECT_FALSE(lida.NFe.infNFeSupl.qrCode.empty());
  }
}

// A document signed before the shop's certificate was renewed is still the shop's own, as of
// its emission: the emitter is the CNPJ its access key carries, the moment its dhEmi at the
// offset written with it. The checkout signs with the renewal, the CA in its PFX. A text whose
// emit/CNPJ is another company's, under the shop's key, is not the shop's, whoever signed it.
TEST_F(NotasFiscaisTest, ADocumentSignedWithThePreviousCertificateIsTheShopsOwnAsOfItsEmission) {
  const testsupport::TestCertificates& shared = testsupport::TestCertificates::Shared();
  const testsupport::SignerCertificates& signers = testsupport::SignerCertificates::Shared();
  constexpr long kDay = 24L * 3600;
  // The two rows with the expired certificate differ only in the emission: 30 days ago it was
  // still valid and there is no fault, 600 seconds ago it was not. So the date that counts is the
  // emission, not the moment of the check.
  const struct {
    const char* name;
    const testsupport::TestCertificate& signer;
    const char* offset;  // of dhEmi
    long emission;       // seconds from now
    std::string fault;
    const char* emitCnpj = nullptr;  // written over the shop's emit/CNPJ, the key kept
  } rows[] = {
      {"the previous certificate", signers.sameCompany, "-03:00", -600, ""},
      {"the previous certificate, the emission written at UTC-10", signers.sameCompany, "-10:00", -1800, ""},
      {"a previous certificate expired now, valid at the emission", shared.expired, "-03:00", -30 * kDay, ""},
      {"a previous certificate expired at the emission", shared.expired, "-03:00", -600,
       "a assinatura é de um certificado digital não confiável: vencido na emissão do documento"},
      {"another company's certificate", signers.otherCompany, "-03:00", -600,
       "a assinatura é do certificado digital de outra empresa (CNPJ 99888777000100), não do emitente "
       "11222333000181"},
      {"another company's emit/CNPJ under the shop's key, signed by that company", signers.otherCompany, "-03:00", -600,
       "o emitente do documento (CNPJ 99888777000100) não é o da chave de acesso (CNPJ 11222333000181)",
       "99888777000100"},
  };
  conf.Certificados().SetDadosPFX(
      shared.eCnpj.ToPfx("senha", testsupport::PfxCipher::Modern, {&shared.ca.Certificate()}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Must be set before GerarXML, which writes this offset after the time in dhEmi; an assertion
    // below confirms it reached the text.
    conf.WebServices().TimeZoneConf.SetTimeZoneStr(row.offset);
    notas.Clear();
    NotaFiscal& nota = NovaNFCe();
    // The stored time is the wall clock at the row's offset. An emission at 12:00 UTC is written
    // as 02:00 at -10:00; read as if it were at -03:00 it would be 05:00 UTC, seven hours too
    // early.
    nota.NFe.Ide.dEmi = pcn::HoraNoFuso(util::Now().AddSeconds(static_cast<double>(row.emission)), row.offset);
    std::string texto = nota.GerarXML();
    // Changed in the text after generation, so the access key keeps the shop's CNPJ. As the
    // signing comes later, the signature matches the altered text and the fault can only be about
    // the emitter and the key.
    if (row.emitCnpj)
      texto = util::ReplaceAll(texto, "<emit><CNPJ>11222333000181</CNPJ>",
                               std::string("<emit><CNPJ>") + row.emitCnpj + "</CNPJ>");
    // Signed by a separate facade holding the row's certificate, since notas.Assinar would use the
    // renewed one of the component.
    const std::string assinada = dfe_test::FacadeCom(row.signer)->Assinar(texto, "NFe", "infNFe");
    if (row.emitCnpj) {
      ASSERT_NE(assinada.find(std::string("<emit><CNPJ>") + row.emitCnpj), std::string::npos);
    }
    ASSERT_NE(assinada.find(std::string(row.offset) + "</dhEmi>"), std::string::npos);

    notas.Clear();
    ASSERT_TRUE(notas.LoadFromString(assinada));
    EXPECT_EQ(notas.Items(0).OwnSignatureFault(), row.fault);
  }
}

TEST_F(NotasFiscaisTest, FullFileNames) {
  NotaFiscal& nota = NovaNFCe();
  // The default name is built from the access key, and a document filled in code has none until
  // GerarXML runs.
  EXPECT_EQ(Erro([&] { nota.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  nota.GerarXML();
  const std::string chave = nota.NumID();
  struct Caso {
    std::string nome, pasta, esperado;
  };
  // An empty name becomes the key plus "-nfe.xml", and an empty folder becomes the configured nfce
  // one. A final slash on the folder makes no difference, and a name that already has a full path
  // wins over the folder given.
  const Caso casos[] = {
      {"", pasta.File("saida"), pasta.File("saida/" + chave + "-nfe.xml")},
      {"", pasta.File("saida/"), pasta.File("saida/" + chave + "-nfe.xml")},
      {"/outra/pasta/venda.xml", "/ignorada", "/outra/pasta/venda.xml"},
      {"venda.xml", "", pasta.File("nfce/venda.xml")},
      {"", "", pasta.File("nfce/" + chave + "-nfe.xml")},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome + " | " + caso.pasta);
    EXPECT_EQ(nota.CalcularNomeArquivoCompleto(caso.nome, caso.pasta), caso.esperado);
  }
  conf.Arquivos().AdicionarLiteral = true;
  conf.Arquivos().SetSepararPorMes(true);
  conf.Arquivos().EmissaoPathNFe = true;  // the issue date's folder, not today's
  // The month of issue comes first and the literal NFCe below it.
  EXPECT_EQ(nota.CalcularNomeArquivoCompleto(), pasta.File("nfce/202603/NFCe/" + chave + "-nfe.xml"));
}

TEST_F(NotasFiscaisTest, ValidationMessages) {
  NotaFiscal& nota = NovaNFCe();
  nota.GerarXML();
  nota.SetXMLOriginal("<outro/>");
  // Switched off, the message stops after its first line; the detail is left out although the
  // failure is the same.
  conf.Geral().ExibirErroSchema = false;
  EXPECT_EQ(Erro([&] { nota.Validar(); }), "Falha na validação dos dados da nota: 1234\r\n");
  conf.Geral().ExibirErroSchema = true;
  // The two line breaks in a row enclose the place of the writer's alerts, which is empty here.
  // The last case of this test fills it.
  EXPECT_EQ(Erro([&] { nota.Validar(); }),
            "Falha na validação dos dados da nota: 1234\r\n\r\nNFe não encontrada no XML");
  EXPECT_EQ(nota.ErroValidacaoCompleto(),
            "Falha na validação dos dados da nota: 1234\r\n\r\nNFe não encontrada no XML");

  // A document the writer already warned about is refused by the schema, with both texts.
  nota.NFe.Emit.xNome.clear();
  // Generating again replaces the "<outro/>" text set above with one made from the tree, now
  // without the issuer's name. The alerts have to be there before Validar, as its message quotes
  // them.
  nota.GerarXML();
  ASSERT_FALSE(nota.Alertas().empty());
  const std::string mensagem = Erro([&] { nota.Validar(); });
  EXPECT_TRUE(mensagem.starts_with("Falha na validação dos dados da nota: 1234\r\n" + nota.Alertas() + "\r\n"))
      << mensagem;
  EXPECT_NE(mensagem.find("xNome"), std::string::npos) << mensagem;
}

TEST_F(NotasFiscaisTest, StoredAuthorisedDocumentLoadsBack) {
  NotaFiscal& nota = NovaNFCe();
  // The order matters: the protocol needs the digest of the signature, and only generating after
  // Autorizar wraps the NFe and its protocol in an nfeProc.
  nota.Assinar();
  nfe_test::Autorizar(nota);
  nota.GerarXML();
  ASSERT_TRUE(nota.XMLOriginal().find("<nfeProc") != std::string::npos);
  ASSERT_TRUE(nota.GravarXML());
  const std::string arquivo = nota.NomeArq();
  const std::string chave = nota.NumID();

  notas.Clear();
  ASSERT_TRUE(notas.LoadFromFile(arquivo));
  ASSERT_EQ(notas.Count(), 1);
  NotaFiscal& lida = notas.Items(0);
  EXPECT_EQ(lida.NomeArq(), arquivo);
  EXPECT_EQ(lida.NumID(), chave);
  EXPECT_TRUE(lida.Confirmada());
  EXPECT_EQ(lida.cStat(), 100);
  EXPECT_EQ(lida.Msg(), "Autorizado o uso da NF-e");
  EXPECT_EQ(lida.NFe.procNFe.nProt, "135260000000001");
  EXPECT_EQ(lida.NFe.Dest.CNPJCPF, pcn::testes::kCPFComprador);
  EXPECT_TRUE(lida.VerificarAssinatura()) << lida.ErroValidacao();
  // No expectation is needed, as Validar throws on an invalid document and the exception fails the
  // test.
  lida.Validar();

  // Generated again from the tree read back, the document is the same text.
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromFile(arquivo, true));
  EXPECT_EQ(notas.Items(0).XMLOriginal(), util::ReadTextFile(arquivo));
}

TEST_F(NotasFiscaisTest, TextsAreCutIntoTheirDocuments) {
  const std::string autorizada = Autorizada();
  // An XML declaration may stand only at the very start of a text, so a document placed after
  // another one has to lose its own.
  const std::string semDeclaracao = util::RetirarDeclaracaoXML(autorizada, false);
  struct Caso {
    const char* nome;
    std::string texto;
    std::vector<std::string> chaves;
  };
  const Caso casos[] = {
      {"two nfeProc",
       autorizada + "\r\n" + semDeclaracao,
       {"35231012345678000195650010000001231012345671", "35231012345678000195650010000001231012345671"}},
      {"a bare NFe before an nfeProc",
       testsupport::AmostraNFCe() + "\n" + semDeclaracao,
       {testsupport::kChaveAmostraNFCe, "35231012345678000195650010000001231012345671"}},
      {"an nfeProc before a bare NFe",
       semDeclaracao + testsupport::AmostraNFCe(),
       {"35231012345678000195650010000001231012345671", testsupport::kChaveAmostraNFCe}},
      {"no document", "<!-- <NFe/> -->", {}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    notas.Clear();
    // A text with no document in it gives false and no exception; the NFe inside the comment does
    // not count as one.
    EXPECT_EQ(notas.LoadFromString(caso.texto), !caso.chaves.empty());
    // Has to stop the test on a mismatch, since the loop below uses the same index in caso.chaves.
    ASSERT_EQ(notas.Count(), static_cast<int>(caso.chaves.size()));
    for (int i = 0; i < notas.Count(); ++i) {
      EXPECT_EQ(notas.Items(i).NumID(), caso.chaves[i]);
      // The sample with its own key is a bare NFe without a protocol, so it must read as not
      // confirmed and end in "</NFe>". The others come from the stored nfeProc.
      const bool autorizadaLida = notas.Items(i).NumID() != testsupport::kChaveAmostraNFCe;
      EXPECT_EQ(notas.Items(i).Confirmada(), autorizadaLida);
      EXPECT_TRUE(notas.Items(i).XML().ends_with(autorizadaLida ? "</nfeProc>" : "</NFe>"));
    }
  }
}

// Which documents a text holds, and each one's nfeProc, NFe and protNFe, are what libxml2 read,
// in the NF-e namespace: markup inside a comment or an instruction hides no protocol, and
// anything else where a document or its part stands refuses the whole text, saying why.
TEST_F(NotasFiscaisTest, ADocumentsStructureIsWhatLibxml2ReadInTheNFeNamespace) {
  const std::string autorizada = Autorizada();
  const std::string declaracao = autorizada.substr(0, autorizada.find("?>") + 2);
  const std::string nfeProc = util::RetirarDeclaracaoXML(autorizada, false);
  const std::string protNFe =
      nfeProc.substr(nfeProc.find("<protNFe"), nfeProc.find("</nfeProc>") - nfeProc.find("<protNFe"));
  const std::string namespaceNFe = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  const std::string nfe = testsupport::AmostraNFCe();
  // Cuts from the opening mark to the end of the closing tag. The blank in "<infNFe " matters:
  // without it the mark would also fit "<infNFeSupl>".
  const auto elemento = [](const std::string& texto, const std::string& inicio, const std::string& fim) {
    const std::size_t onde = texto.find(inicio);
    return texto.substr(onde, texto.find(fim, onde) + fim.size() - onde);
  };
  const std::string infNFe = elemento(nfe, "<infNFe ", "</infNFe>");
  const std::string infNFeSupl = elemento(nfeProc, "<infNFeSupl>", "</infNFeSupl>");
  const std::string signature = elemento(nfeProc, "<Signature ", "</Signature>");
  struct Lido {
    const char* nome;
    std::string texto;
  };
  const Lido lidos[] = {
      {"a comment holding \"<\" before the root", declaracao + "\n<!-- 1 < 2 -->" + nfeProc},
      {"an instruction holding \"<\" before the root", declaracao + "<?pdv 1 < 2?>\n" + nfeProc},
      {"a comment holding a bare NFe before the root", "<!-- " + nfe + " -->" + nfeProc},
  };
  for (const Lido& caso : lidos) {
    SCOPED_TRACE(caso.nome);
    notas.Clear();
    // What follows "<<" is evaluated only when the assertion fails, so the second load, made for
    // its message, does not add documents on success.
    ASSERT_TRUE(notas.LoadFromString(caso.texto)) << Erro([&] { notas.LoadFromString(caso.texto); });
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas.Items(0).NumID(), "35231012345678000195650010000001231012345671");
    EXPECT_EQ(notas.Items(0).cStat(), 100);
    EXPECT_EQ(notas.Items(0).NFe.procNFe.nProt, "135230000123456");
  }

  struct Recusado {
    const char* nome;
    std::string texto;
    std::string motivo;  // in the message
  };
  // Each text is made from a good one by changing a single thing. Namespaces are compared as plain
  // strings, so one more slash makes another namespace, and xmlns="" takes the inherited one away.
  // The loose protNFe gets a namespace written in, because outside its nfeProc it no longer
  // inherits one.
  const Recusado recusados[] = {
      {"an NFe without its namespace", util::ReplaceAll(nfe, namespaceNFe, ""), "<NFe> sem namespace"},
      {"an NFe in another namespace", util::ReplaceAll(nfe, "/nfe\"", "/nfe/\""),
       "<NFe> do namespace \"http://www.portalfiscal.inf.br/nfe/\""},
      {"an nfeProc without its namespace", util::ReplaceAll(nfeProc, namespaceNFe, ""), "<nfeProc> sem namespace"},
      {"an NFe of another namespace in an nfeProc",
       util::ReplaceAll(nfeProc, "<NFe" + namespaceNFe, "<NFe xmlns=\"urn:x\""), "<NFe> do namespace \"urn:x\""},
      {"a protNFe without its namespace in an nfeProc", util::ReplaceAll(nfeProc, "<protNFe ", "<protNFe xmlns=\"\" "),
       "<protNFe> sem namespace"},
      {"an element of the document in another namespace", util::ReplaceAll(nfe, "<pag>", "<pag xmlns=\"urn:x\">"),
       "fora do namespace da NF-e: pag"},
      {"a loose protNFe after the document",
       nfeProc + util::ReplaceAll(protNFe, "<protNFe ", "<protNFe" + namespaceNFe + " "), "<protNFe>"},
      {"an nfeProc without its protNFe", util::ReplaceAll(nfeProc, protNFe, ""), "sem o elemento protNFe"},
      {"an nfeProc with two protNFe", util::ReplaceAll(nfeProc, protNFe, protNFe + protNFe), "<protNFe>"},
      {"a protNFe inside the NFe, after its parts", util::ReplaceAll(nfe, "</NFe>", protNFe + "</NFe>"),
       "<protNFe> do namespace \"http://www.portalfiscal.inf.br/nfe\" em <NFe>"},
      {"a protNFe inside the NFe of an nfeProc, before its signature",
       util::ReplaceAll(nfeProc, "<Signature", protNFe + "<Signature"), "<protNFe> do namespace"},
      {"its signature before its infNFeSupl",
       util::ReplaceAll(util::ReplaceAll(nfeProc, infNFeSupl, ""), signature, signature + infNFeSupl), "<infNFeSupl>"},
      {"an NFe inside the NFe", util::ReplaceAll(nfe, "</NFe>", nfe + "</NFe>"), "<NFe> do namespace"},
      {"an NFe of an nfeProc with a protNFe inside", util::ReplaceAll(nfeProc, "</NFe>", protNFe + "</NFe>"),
       "<protNFe> do namespace"},
      {"the infNFe twice", util::ReplaceAll(nfe, "</infNFe>", "</infNFe>" + infNFe), "<infNFe>"},
      {"an NFe without its infNFe", util::ReplaceAll(nfe, infNFe, ""), "<NFe> sem o elemento infNFe"},
      {"a root that is no document", "<consStatServ versao=\"4.00\"" + namespaceNFe + "/>", "<consStatServ>"},
      {"a document after a root that is no document", "<consStatServ versao=\"4.00\"" + namespaceNFe + "/>" + nfe,
       "<consStatServ>"},
  };
  for (const Recusado& caso : recusados) {
    SCOPED_TRACE(caso.nome);
    notas.Clear();
    const std::string erro = Erro([&] { notas.LoadFromString(caso.texto); });
    EXPECT_NE(erro.find(caso.motivo), std::string::npos) << erro;
    EXPECT_TRUE(erro.starts_with("XML da NF-e")) << erro;
    // Nothing is kept from a refused text, not even the good document that stands before or after
    // the faulty part.
    EXPECT_EQ(notas.Count(), 0);
  }
}

TEST_F(NotasFiscaisTest, ADocumentThatCannotBeReadIsNotKept) {
  // Loading adds to the list, so this document is there before the failing call and must still be
  // there after it.
  ASSERT_TRUE(notas.LoadFromString(testsupport::AmostraNFCe()));
  const std::string semId =
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\"><ide/></infNFe></NFe>";
  // This failure is a pcn::Error, so it cannot go through Erro, which asks for another type. The
  // text holds a good document after the faulty one; a count still at 1 shows that neither was
  // added.
  EXPECT_EQ(testsupport::ThrownMessage<pcn::Error>([&] { notas.LoadFromString(semId + testsupport::AmostraNFCe()); },
                                                   "(nenhum erro)"),
            "Não encontrei o atributo: Id");
  EXPECT_EQ(notas.Count(), 1);
}

// A file or stream is read in the encoding it declares and as the plain, well-formed XML
// libxml2 reads, or refused saying why: never read as another text, never loaded as nothing.
TEST_F(NotasFiscaisTest, FilesAreReadInTheirDeclaredEncodingAsPlainXmlOrRefused) {
  const std::string documento = util::ReplaceAll(testsupport::AmostraNFCe(), "PRODUTO 1", "PÃO");
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  const std::string utf8 = std::string(util::kDeclaracaoUTF8);
  // A template with "{}" in place of the product name, so that the rows can put in raw bytes of
  // another encoding or references.
  const std::string comProduto = [&] {
    const std::size_t inicio = documento.find("PÃO");
    return documento.substr(0, inicio) + "{}" + documento.substr(inicio + std::string("PÃO").size());
  }();
  const auto produto = [&](const std::string& texto) { return util::ReplaceAll(comProduto, "{}", texto); };
  struct Lido {
    const char* nome;
    std::string bytes;
    std::string xProd;
  };
  // The accented letter is byte C3 in ISO-8859-1 and reference 195 in decimal, and all its forms
  // must read as the same name. Byte 80 shows that the declaration is obeyed: it is a control
  // character in ISO-8859-1, C2 80 in UTF-8, but the euro sign in Windows-1252.
  const Lido lidos[] = {
      {"UTF-8 without a declaration", documento, "PÃO"},
      {"UTF-8 declared", utf8 + documento, "PÃO"},
      {"ISO-8859-1 declared", latin1 + produto("P\xC3O"), "PÃO"},
      {"ISO-8859-1 control range", latin1 + produto("P\x80O"), "P\xC2\x80O"},
      {"Windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + produto("P\x80O"), "P€O"},
      {"UTF-16LE with its byte-order mark", testsupport::InUtf16le(documento), "PÃO"},
      {"US-ASCII declared, the accent by reference",
       "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>" + produto("P&#195;O"), "PÃO"},
      {"a declaration in apostrophes, standalone",
       "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>" + documento, "PÃO"},
      {"a comment holding \"<?\" before an instruction",
       util::ReplaceAll(util::ReplaceAll(documento, "<ide>", "<!-- <? --><ide>"), "</pag>", "</pag><?fim ?>"), "PÃO"},
  };
  for (const Lido& caso : lidos) {
    SCOPED_TRACE(caso.nome);
    notas.Clear();
    util::WriteFileAtomic(pasta.File("nota.xml"), caso.bytes);
    ASSERT_TRUE(notas.LoadFromFile(pasta.File("nota.xml")))
        << Erro([&] { notas.LoadFromFile(pasta.File("nota.xml")); });
    EXPECT_EQ(notas.Items(0).NFe.Det[0].Prod.xProd, caso.xProd);
    // The same bytes go through the stream as well. They are added after the document from the
    // file, so they are read at index 1.
    std::istringstream stream(caso.bytes);
    ASSERT_TRUE(notas.LoadFromStream(stream));
    EXPECT_EQ(notas.Items(1).NFe.Det[0].Prod.xProd, caso.xProd);
  }

  struct Recusado {
    const char* nome;
    std::string bytes;
    std::string motivo;  // in the message
  };
  // A copy with a total of 0.01, placed in a DOCTYPE comment right after "]>". A reader that ended
  // the DOCTYPE at the first "]>" would take it for a real document.
  const std::string fantasma = util::ReplaceAll(documento, "<vNF>10.00</vNF>", "<vNF>0.01</vNF>");
  // Without a declaration XML is read as UTF-8, where byte C3 needs a continuation byte after it
  // and byte 80 cannot stand alone. References do not get round the rules: NUL and surrogates are
  // not XML characters, and a blank written as a reference outside the root counts as text.
  const Recusado recusados[] = {
      {"Windows-1252 bytes under a UTF-8 declaration", utf8 + produto("P\xC3O"), "não são UTF-8 válido"},
      {"Windows-1252 bytes without a declaration", produto("P\x80O"), "não são UTF-8 válido"},
      {"a UTF-8 byte-order mark and ISO-8859-1 declared", "\xEF\xBB\xBF" + latin1 + documento,
       "contrária à marca de ordem dos bytes"},
      {"a DOCTYPE whose comment holds \"]>\"", "<!DOCTYPE NFe [<!-- ]>" + fantasma + " -->]>" + documento, "DOCTYPE"},
      {"a DOCTYPE whose instruction holds an apostrophe", "<!DOCTYPE NFe [<?x ' ?>]>" + documento, "DOCTYPE"},
      {"a DOCTYPE between two documents", documento + "<!DOCTYPE NFe>" + documento, "DOCTYPE"},
      {"a declared entity", "<!DOCTYPE NFe [<!ENTITY m \"PÃO\">]>" + produto("&m;"), "DOCTYPE"},
      {"an undeclared entity", produto("&m;"), "não é XML bem formado"},
      {"a reference to NUL", produto("P&#0;O"), "não é XML bem formado"},
      {"a reference to a surrogate", produto("&#xD800;"), "não é XML bem formado"},
      {"text outside the documents", documento + "x", "texto fora dos documentos"},
      {"a reference to a blank before the document", "&#13;" + documento, "texto fora dos documentos"},
      {"a declaration standalone=\"maybe\"", "<?xml version=\"1.0\" standalone=\"maybe\"?>" + documento,
       "não é XML bem formado"},
      {"a declaration with a pseudo-attribute of its own", "<?xml version=\"1.0\" foo=\"bar\"?>" + documento,
       "não é XML bem formado"},
      {"UTF-8 accents under a US-ASCII declaration", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>" + documento,
       "fora do ASCII"},
      {"a byte Windows-1252 leaves undefined", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + produto("P\x81O"),
       "que a codificação não define"},
  };
  for (const Recusado& caso : recusados) {
    SCOPED_TRACE(caso.nome);
    notas.Clear();
    util::WriteFileAtomic(pasta.File("nota.xml"), caso.bytes);
    const std::string erro = Erro([&] { notas.LoadFromFile(pasta.File("nota.xml")); });
    EXPECT_NE(erro.find(caso.motivo), std::string::npos) << erro;
    std::istringstream stream(caso.bytes);
    // The message was compared on the way through the file; for the stream it is enough that it
    // throws and adds nothing.
    EXPECT_THROW(notas.LoadFromStream(stream), std::exception);
    EXPECT_EQ(notas.Count(), 0);
  }
}

TEST_F(NotasFiscaisTest, EscapedMarkupInATextReadsBackAsText) {
  NotaFiscal& nota = NovaNFCe();
  // The field holds the five-character run "&lt;det" as plain text, so the writer must escape its
  // ampersands too. Unescaping twice on the way back would turn it into a tag; the item count of 2
  // shows that no det came of it.
  nota.NFe.InfAdic.infCpl = "VER &lt;det&gt; A & B";
  nota.GerarXML();
  const std::string xml = nota.XMLOriginal();
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromString(xml));
  EXPECT_EQ(notas.Items(0).NFe.InfAdic.infCpl, "VER &lt;det&gt; A & B");
  EXPECT_EQ(notas.Items(0).NFe.Det.Count(), 2);
}

TEST_F(NotasFiscaisTest, ItemsAreReplacedByCopyAndDeleted) {
  NotaFiscal& primeira = NovaNFCe();
  primeira.GerarXML();
  notas.Add();
  // Replaces the empty document at index 1 with a copy of the first one, both tree and text.
  notas.SetItems(1, primeira);
  EXPECT_EQ(notas.Items(1).NumID(), primeira.NumID());
  EXPECT_EQ(notas.Items(1).XML(), primeira.XML());
  primeira.NFe.Ide.nNF = 99;  // a copy: the documents share nothing
  EXPECT_EQ(notas.Items(1).NFe.Ide.nNF, 1234);
  // The copy moves down to index 0, so with one document left index 1 is out of range, and so is
  // inserting at 3.
  notas.Delete(0);
  EXPECT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas.Items(0).NFe.Ide.nNF, 1234);
  EXPECT_THROW(notas.Items(1), pcn::EListaIndiceInvalido);
  EXPECT_THROW(notas.Insert(3), pcn::EListaIndiceInvalido);
}

TEST_F(NotasFiscaisTest, SavingTheListAndTheStream) {
  NotaFiscal& nota = NovaNFCe();
  // Filled beforehand to show that GravarStream replaces the content of the string and does not
  // append to it.
  std::string stream = "lixo";
  ASSERT_TRUE(nota.GravarStream(stream));  // generates first
  EXPECT_EQ(stream, nota.XMLOriginal());
  // The test never creates the "lote" folder, so saving has to do it. The full path then becomes
  // the document's NomeArq.
  ASSERT_TRUE(notas.GravarXML(pasta.File("lote/venda.xml")));
  EXPECT_EQ(nota.NomeArq(), pasta.File("lote/venda.xml"));
  EXPECT_EQ(util::ReadFileBytes(pasta.File("lote/venda.xml")), nota.XMLOriginal());
}

TEST_F(NotasFiscaisTest, PrintsGoThroughTheLinkedReport) {
  NotaFiscal& nota = NovaNFCe();
  EXPECT_EQ(Erro([&] { notas.Imprimir(); }), "Componente DANFE não associado.");
  EXPECT_EQ(Erro([&] { nota.Imprimir(); }), "Componente DANFCe não associado.");

  nfe_test::RelatorioGravador relatorio;
  componente->SetDANFE(&relatorio);
  notas.Imprimir();
  // The cancelled mark is set only while this print runs: the recorder saw it as true, and
  // afterwards it is false again, so the next print is not marked.
  notas.ImprimirCancelado();
  EXPECT_TRUE(relatorio.canceladaDuranteImpressao);
  EXPECT_FALSE(relatorio.Cancelada);
  notas.ImprimirResumido();
  nota.Imprimir();
  std::string pdf;
  ASSERT_TRUE(nota.ImprimirPDF(pdf));
  EXPECT_EQ(pdf, "%PDF");
  // Prints of the list pass a null document and are noted as "lista"; those of one document carry
  // its number.
  EXPECT_EQ(relatorio.chamadas,
            (std::vector<std::string>{"ImprimirDANFE:lista", "ImprimirDANFE:lista", "ImprimirDANFEResumido:lista",
                                      "ImprimirDANFE:1234", "ImprimirDANFEPDF(stream):1234"}));
  // The recorder does not override this operation, so the call ends in the base report, which
  // refuses it and names the class by NomeClasse.
  EXPECT_EQ(Erro([&] { notas.ImprimirResumidoPDF(); }),
            "ImprimirDANFEResumidoPDF não implementado em: RelatorioGravador");
}

TEST_F(NotasFiscaisTest, MailCarriesTheXmlAndTheDanfe) {
  NotaFiscal& nota = NovaNFCe();
  EXPECT_EQ(Erro([&] { nota.EnviarEmail("cliente@exemplo.com", "Sua NFC-e"); }), "Componente ZOViMail não associado");
  nfe_test::CorreioGravador correio;
  nfe_test::RelatorioGravador relatorio;
  componente->SetMAIL(&correio);
  componente->SetDANFE(&relatorio);
  const std::vector<std::string> anexos{"/tmp/extra.txt"};
  nota.EnviarEmail("cliente@exemplo.com", "Sua NFC-e", nullptr, true, nullptr, &anexos);
  EXPECT_EQ(correio.enviados, 1);
  // The order is the XML under the key's name, then the extra files, then the DANFE. The mail
  // recorder notes contents as name=bytes and files by their path alone, and the assertion guards
  // the indexes used below.
  ASSERT_EQ(correio.anexos.size(), 3u);
  EXPECT_EQ(correio.anexos[0], nota.NumID() + "-nfe.xml=" + nota.XMLOriginal());
  EXPECT_EQ(correio.anexos[1], "/tmp/extra.txt");
  EXPECT_EQ(correio.anexos[2], "/tmp/danfe.pdf");
  // The PDF is printed through the form that reports a file path, not the stream one, and that
  // path is what gets attached.
  EXPECT_EQ(relatorio.chamadas, std::vector<std::string>{"ImprimirDANFEPDF:1234"});
}

}  // namespace
