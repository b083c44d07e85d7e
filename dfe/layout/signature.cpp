/*
 * Builds the Signature element as text by sending its groups and fields one after another to the
 * writer that the object owns, so the order of the calls is the order of the elements. Only the
 * four stored values vary from one signature to the next; the algorithms are fixed here. The
 * answer comes from the writer's alert list, which outlives a single run.
 */
#include "dfe/layout/signature.h"

#include <cstdint>

#include "dfe/layout/layout_text.h"

namespace pcn {

namespace {

constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

// Longest Base64 value accepted without an alert: room for a certificate with a large key
// and many extensions (a real one is 1500 to 3000 characters).
constexpr std::int16_t kTamanhoMaximoValor = 10000;

// The trailing slash makes the text that of an empty element, which is why no closing wGrupo call
// follows these groups.
std::string Algoritmo(const char* elemento, const char* algoritmo) {
  return std::string(elemento) + " Algorithm=\"" + algoritmo + "\"/";
}

}  // namespace

// Gerador is left alone, so alerts it already holds still make a later GerarXML answer false.
void TSignature::Clear() {
  URI.clear();
  DigestValue.clear();
  SignatureValue.clear();
  X509Certificate.clear();
}

bool TSignature::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
  Gerador.IgnorarTagIdentacao =
      std::string("|Reference URI|SignatureMethod|Transform Algorithm=\"") + kC14N + "\"|/Transforms|/Reference|";

  Gerador.wGrupo("Signature " + XmlAttribute("xmlns", kNamespaceAssinatura), "XS01");
  Gerador.wGrupo("SignedInfo", "XS02");
  Gerador.wGrupo(Algoritmo("CanonicalizationMethod", kC14N), "XS03");
  Gerador.wGrupo(Algoritmo("SignatureMethod", kRsaSha1), "XS05");
  Gerador.wGrupo("Reference " + XmlAttribute("URI", URI), "XS07");
  Gerador.wGrupo("Transforms", "XS10");
  // A verifier applies the transforms in the order written: the Signature element is taken out
  // first, then what remains is canonicalized into the bytes that are digested. Swapping the two
  // lines would change what the digest means.
  Gerador.wGrupo(Algoritmo("Transform", kEnveloped), "SX12");
  Gerador.wGrupo(Algoritmo("Transform", kC14N), "SX12");
  Gerador.wGrupo("/Transforms");
  Gerador.wGrupo(Algoritmo("DigestMethod", kSha1), "XS15");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "XS17", "DigestValue", 0, kTamanhoMaximoValor, 1, DigestValue, "Digest Value",
                 false);
  Gerador.wGrupo("/Reference");
  Gerador.wGrupo("/SignedInfo");
  // Stands after SignedInfo is closed because the signature is computed over SignedInfo and cannot
  // be part of it.
  Gerador.wCampo(TpcnTipoCampo::tcStr, "XS18", "SignatureValue", 0, kTamanhoMaximoValor, 1, SignatureValue,
                 "Signature Value", false);
  Gerador.wGrupo("KeyInfo", "XS19");
  Gerador.wGrupo("X509Data", "XS20");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "XS21", "X509Certificate", 0, kTamanhoMaximoValor, 1, X509Certificate,
                 "X509 Certificate", false);
  Gerador.wGrupo("/X509Data");
  Gerador.wGrupo("/KeyInfo");
  Gerador.wGrupo("/Signature");

  return Gerador.ListaDeAlertas.empty();
}

}  // namespace pcn
