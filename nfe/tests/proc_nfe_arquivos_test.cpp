// The authorised document nfeProc built from stored files read from libxml2's tree: markup in
// a comment decides nothing, and a file outside the NF-e namespace or not holding one document
// builds nothing, saying why.
#include <gtest/gtest.h>

#include <string>

#include "nfe/model/proc_nfe.h"
#include "nfe/stored_documents.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"
#include "util/strings.h"

namespace nfe {
namespace {

// The string builders here assemble stored files piece by piece, and Proc writes them to a
// temporary folder and points a pcn::TProcNFe at them. GerarXML then has to pick the right
// document and protocol. ElementoNFe and ProtNFe make the fragments; Recibo and Situacao wrap the
// protocol kReal in the two kinds of answer, leaving a slot before it for misleading markup. The
// first test expects kReal's data whatever the comments hold; the second expects failure, an alert
// and an empty result.
const std::string kChave = "41240611222333000181650010000000011000000015";
const std::string kOutraChave = "41240611222333000181650010000000099000000099";
const std::string kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Carries no XML declaration, so callers put kDeclaracao in front once. The refusal test strips
// the namespace by searching for the exact opening "<NFe " plus kNamespace; if that opening
// changed here, the replacement would match nothing and the row would hold a valid document.
std::string ElementoNFe(const std::string& chave) {
  return "<NFe " + kNamespace + "><infNFe Id=\"NFe" + chave + "\" versao=\"4.00\"><ide><cUF>41</cUF></ide></infNFe>" +
         "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignatureValue>YWJj</SignatureValue></Signature>" +
         "</NFe>";
}

// Declares no namespace of its own and takes the default one from the element around it. The
// refusal test relies on the text "<protNFe " to insert a foreign xmlns.
std::string ProtNFe(const std::string& chave, const std::string& nProt, const std::string& cStat) {
  return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><chNFe>" + chave +
         "</chNFe><dhRecbto>2024-06-10T10:00:00-03:00</dhRecbto><nProt>" + nProt + "</nProt><digVal>abc=</digVal>" +
         "<cStat>" + cStat + "</cStat></infProt></protNFe>";
}

// Same key as kReal but another nProt and cStat, so the output shows which of the two was read.
// Both call ProtNFe with kChave during static initialization, so kChave has to stay defined above
// them.
const std::string kForjado = ProtNFe(kChave, "141249999999999", "100");
const std::string kReal = ProtNFe(kChave, "141240000000001", "110");

// The argument lands directly before kReal, so a search for the first protNFe in the raw text
// would stop at the forged one.
std::string Recibo(const std::string& antes) {
  return "<retConsReciNFe versao=\"4.00\" " + kNamespace + "><tpAmb>2</tpAmb><cStat>104</cStat>" + antes + kReal +
         "</retConsReciNFe>";
}

// Two slots: one before the answer's own cStat of 110, the other before its protocol.
std::string Situacao(const std::string& cStatAntes, const std::string& protocoloAntes) {
  return "<retConsSitNFe versao=\"4.00\" " + kNamespace + "><tpAmb>2</tpAmb><verAplic>PR-v4</verAplic>" + cStatAntes +
         "<cStat>110</cStat><xMotivo>Uso Denegado</xMotivo><cUF>41</cUF><chNFe>" + kChave + "</chNFe>" +
         protocoloAntes + kReal + "</retConsSitNFe>";
}

// Both texts must be in the same alert. The slash closes the identifier: "XR0" would not match an
// alert holding "ID:XR06/".
bool TemAlerta(const pcn::TProcNFe& proc, const std::string& id, const std::string& mensagem) {
  for (const auto& alerta : proc.Gerador.ListaDeAlertas)
    if (alerta.find("ID:" + id + "/") != std::string::npos && alerta.find(mensagem) != std::string::npos) return true;
  return false;
}

struct Arquivos {
  const char* nome;
  std::string nfe;
  std::string recibo;    // empty: none
  std::string situacao;  // empty: none
};

class ProcNFeArquivosLidos : public ::testing::Test {
 protected:
  // An empty text leaves its path unset instead of naming an empty file. The cases of a test share
  // one folder, so a recibo.xml left by an earlier row stays on disk but is not referred to by the
  // next object.
  pcn::TProcNFe Proc(const Arquivos& arquivos) {
    pcn::TProcNFe proc;
    ReadStoredFilesFromTree(proc);
    proc.Versao = "4.00";
    proc.PathNFe = Gravar("nfe.xml", arquivos.nfe);
    if (!arquivos.recibo.empty()) proc.PathRetConsReciNFe = Gravar("recibo.xml", arquivos.recibo);
    if (!arquivos.situacao.empty()) proc.PathRetConsSitNFe = Gravar("situacao.xml", arquivos.situacao);
    return proc;
  }
  std::string Gravar(const std::string& nome, const std::string& texto) {
    util::WriteFileAtomic(pasta_.File(nome), texto);
    return pasta_.File(nome);
  }

  testsupport::TempDir pasta_;
};

// A document or protocol written in a comment, before the real one, is no part of the file.
TEST_F(ProcNFeArquivosLidos, MarkupInACommentDecidesNothing) {
  const std::string nfe = kDeclaracao + ElementoNFe(kChave);
  // A bare "<" is legal inside a comment, but "--" is not, so fragments placed in one must not
  // contain it.
  const std::string comentado = "<!-- 1 < 2 " + ElementoNFe(kOutraChave) + " -->";
  const Arquivos casos[] = {
      {"recibo simples", nfe, Recibo(""), ""},
      {"recibo com protNFe forjado num comentário", nfe, Recibo("<!-- " + kForjado + " -->"), ""},
      {"situação com cStat e protNFe forjados em comentários", nfe, "",
       Situacao("<!-- <cStat>100</cStat> -->", "<!-- " + kForjado + " -->")},
      {"documento de outra chave num comentário antes do NFe", kDeclaracao + comentado + ElementoNFe(kChave),
       Recibo(""), ""},
      {"nfeProc com comentário antes da raiz",
       kDeclaracao + comentado + "<nfeProc versao=\"4.00\" " + kNamespace + ">" + ElementoNFe(kChave) +
           ProtNFe(kChave, "141240000000001", "100") + "</nfeProc>",
       Recibo(""), ""},
  };
  for (const Arquivos& caso : casos) {
    SCOPED_TRACE(caso.nome);
    pcn::TProcNFe proc = Proc(caso);
    ASSERT_TRUE(proc.GerarXML()) << ::testing::PrintToString(proc.Gerador.ListaDeAlertas);
    EXPECT_EQ(proc.chNFe, kChave);
    EXPECT_EQ(proc.XML_NFe.find(kOutraChave), std::string::npos);
    EXPECT_NE(proc.XML_prot.find("<nProt>141240000000001</nProt>"), std::string::npos) << proc.XML_prot;
    // In the nfeProc row the stored file already has a protocol with the same nProt but cStat 100,
    // so only this check shows that the receipt's protocol took its place.
    EXPECT_NE(proc.XML_prot.find("<cStat>110</cStat>"), std::string::npos) << proc.XML_prot;
    EXPECT_EQ(proc.XML_prot.find("141249999999999"), std::string::npos) << proc.XML_prot;
    // The protocol is taken from the object itself, its content being checked above; this
    // comparison fixes the single declaration, the order of the parts and an NFe copied byte for
    // byte.
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, kDeclaracao + "<nfeProc versao=\"4.00\" " + kNamespace + ">" +
                                                  ElementoNFe(kChave) + proc.XML_prot + "</nfeProc>");
  }
}

// A file outside the NF-e namespace, not well-formed or not holding one document builds
// nothing: the alert says why.
TEST_F(ProcNFeArquivosLidos, AFileTheReaderRefusesBuildsNothing) {
  const std::string nfe = kDeclaracao + ElementoNFe(kChave);
  const std::string semNamespace = "<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>" + kReal + "</retConsReciNFe>";
  // kReal still follows this protocol in the receipt, so the row shows that the whole file is
  // refused rather than the foreign element skipped.
  const std::string forjadoForaDoNamespace = util::ReplaceAll(kForjado, "<protNFe ", "<protNFe xmlns=\"urn:x\" ");
  const struct {
    Arquivos arquivos;
    std::string id;
    std::string motivo;
  } casos[] = {
      {{"recibo sem namespace", nfe, semNamespace, ""}, "XR06", "fora do namespace da NF-e: retConsReciNFe"},
      {{"protNFe forjado de outro namespace", nfe, Recibo(forjadoForaDoNamespace), ""},
       "XR06",
       "fora do namespace da NF-e: protNFe"},
      {{"situação com cStat de outro namespace", nfe, "", Situacao("<cStat xmlns=\"urn:x\">100</cStat>", "")},
       "XR06",
       "fora do namespace da NF-e: cStat"},
      {{"dois documentos", nfe + ElementoNFe(kChave), Recibo(""), ""}, "XR04", "2 documentos"},
      {{"documento sem namespace", kDeclaracao + util::ReplaceAll(ElementoNFe(kChave), "<NFe " + kNamespace, "<NFe"),
        Recibo(""), ""},
       "XR04",
       "<NFe> sem namespace"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.arquivos.nome);
    pcn::TProcNFe proc = Proc(caso.arquivos);
    EXPECT_FALSE(proc.GerarXML());
    EXPECT_TRUE(TemAlerta(proc, caso.id, caso.motivo)) << ::testing::PrintToString(proc.Gerador.ListaDeAlertas);
    EXPECT_EQ(proc.Gerador.ArquivoFormatoXML, "");
  }
}

}  // namespace
}  // namespace nfe
