// The ICMS element of an item: one inner group chosen from the situation code (CST), the
// Simples Nacional code (CSOSN) and the issuer's tax regime (CRT), with its fields in the
// layout's order. Values are written as stored; the field writer raises the alerts.
#include <initializer_list>
#include <unordered_map>

#include "nfe/model/nfe_writer.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using util::Currency;

// Same slack as in TNFeW::VersaoAPartirDe, so that this helper and the other group writers give
// the same answer for the same version.
constexpr double kTolerancia = 1e-9;

// Description of each field of the ICMS groups, by tag.
std::string_view Descricao(std::string_view tag) {
  // Built once, on the first call. Keys and texts are views of string literals, which live as long
  // as the program, so the returned view stays valid.
  static const std::unordered_map<std::string_view, std::string_view> kDescricoes = {
      {"orig", "Origem da mercadoria"},
      {"CST", "Código da situação tributária"},
      {"CSOSN", "Código de Situação da Operação – Simples Nacional"},
      {"modBC", "Modalidade de determinação da BC do ICMS"},
      {"pRedBC", "Percentual da Redução de BC"},
      {"vBC", "Valor da BC do ICMS"},
      {"pICMS", "Alíquota do imposto"},
      {"pDif", "Alíquota do imposto"},
      {"vICMS", "Valor do ICMS"},
      {"vICMSOp", "Valor do ICMS"},
      {"vICMSDif", "Valor do ICMS"},
      {"vBCFCP", "Valor da Base de Cálculo do FCP"},
      {"pFCP", "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"vFCP", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"pFCPDif", "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"vFCPDif", "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido"},
      {"vFCPEfet", "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"},
      {"modBCST", "Modalidade de determinação da BC do ICMS ST"},
      {"pMVAST", "Percentual da margem de valor Adicionado do ICMS ST"},
      {"pRedBCST", "Percentual da Redução de BC do ICMS ST"},
      {"vBCST", "Valor da BC do ICMS ST"},
      {"pICMSST", "Alíquota do imposto do ICMS ST"},
      {"vICMSST", "Valor do ICMS Substituição Tributaria"},
      {"vBCFCPST", "Valor da Base de Cálculo do FCP por Substituição Tributária"},
      {"pFCPST", "Percentual do FCP retido por Substituição Tributária"},
      {"vFCPST", "Valor do FCP retido por Substituição Tributária"},
      {"vICMSDeson", "Valor do ICMS Desoneração"},
      {"motDesICMS", "Motivo da desoneração do ICMS"},
      {"vICMSSTDeson", "Valor do ICMS- ST desonerado"},
      {"motDesICMSST", "Motivo da desoneração do ICMS- ST"},
      {"pBCOp", "Percentual da BC operação própria"},
      {"UFST", "UF para qual é devido o ICMS ST"},
      {"vBCSTRet", "Valor da BC do ICMS ST Retido"},
      {"pST", "Alíquota suportada pelo Consumidor Final"},
      {"vICMSSubstituto", "Valor do ICMS Substituto"},
      {"vICMSSTRet", "Valor do ICMS Substituição Tributaria Retido"},
      {"vBCFCPSTRet", "Valor da Base de Cálculo do FCP por Substituição Tributária"},
      {"pFCPSTRet", "Percentual do FCP retido anteriormente por Substituição Tributária"},
      {"vFCPSTRet", "Valor do FCP retido por Substituição Tributária"},
      {"vBCSTDest", "BC do ICMS ST da UF de destino"},
      {"vICMSSTDest", "BC do ICMS ST da UF de destino"},
      {"pRedBCEfet", "Percentual de redução da base de cálculo efetiva"},
      {"vBCEfet", "Valor da base de cálculo efetiva"},
      {"pICMSEfet", "Alíquota do ICMS efetiva"},
      {"vICMSEfet", "Valor do ICMS efetivo"},
      {"pCredSN", "Alíquota aplicável de cálculo do crédito (Simples Nacional)."},
      {"vCredICMSSN",
       "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)"},
      {"qBCMono", "Quantidade tributada"},
      {"adRemICMS", "Alíquota ad rem do imposto"},
      {"vICMSMono", "Valor do ICMS próprio"},
      {"qBCMonoReten", "Quantidade tributada sujeita a retenção"},
      {"adRemICMSReten", "Alíquota ad rem do imposto com retenção"},
      {"vICMSMonoReten", "Valor do ICMS com retenção"},
      {"pRedAdRem", "Percentual de redução do valor da alíquota adrem do ICMS"},
      {"motRedAdRem", "Motivo da redução do adrem"},
      {"qBCMonoDif", "Quantidade tributada diferida"},
      {"adRemICMSDif", "Alíquota ad rem do imposto diferido"},
      {"vICMSMonoDif", "Valor do ICMS diferido"},
      {"qBCMonoRet", "Quantidade tributada retida anteriormente"},
      {"adRemICMSRet", "Alíquota ad rem do imposto retido anteriormente"},
      {"vICMSMonoRet", "Valor do ICMS retido anteriormente"},
  };
  // A tag missing from the table yields an empty description instead of an error; a new field
  // needs its row here or a description passed by the caller.
  const auto achado = kDescricoes.find(tag);
  return achado == kDescricoes.end() ? std::string_view() : achado->second;
}

// Gate of the optional blocks: zero and negative amounts both count as not informed. {0, 0.01}
// gives true, {0, -5} gives false.
bool AlgumPositivo(std::initializer_list<Currency> valores) {
  for (const Currency valor : valores)
    if (valor > Currency()) return true;
  return false;
}

// The element-name suffix of a CST group.
std::string SufixoGrupoICMS(TpcnCSTIcms CST, bool de400) {
  // Several codes share an element: 40, 41 and 50 all give ICMS40, and both Part codes give
  // ICMSPart. The exact code still goes out in the CST field. An empty suffix leaves an inner
  // element named plain ICMS.
  switch (CST) {
    case TpcnCSTIcms::cst40:
    case TpcnCSTIcms::cst41:
    case TpcnCSTIcms::cst50: return "40";
    case TpcnCSTIcms::cstPart10:
    case TpcnCSTIcms::cstPart90: return "Part";
    case TpcnCSTIcms::cstRep41: return "ST";
    // This code moved between elements: ICMSST from layout 4.00, ICMS60 before it. Its fields come
    // from ICMSST() in both cases.
    case TpcnCSTIcms::cstRep60: return de400 ? "ST" : "60";
    case TpcnCSTIcms::cst45:
    case TpcnCSTIcms::cstVazio:
    case TpcnCSTIcms::cstICMSOutraUF:
    case TpcnCSTIcms::cstICMSSN: return "";
    default: return CSTIcmsParaTexto(CST);
  }
}

// Whether a forcing option holds in the document's environment.
bool ForcarNoAmbiente(TForcarGeracaoTag opcao, TpcnTipoAmbiente tpAmb) {
  // fgtNunca matches none of the tests and gives false, as does fgtSomenteProducao in a document
  // for homologation.
  return opcao == TForcarGeracaoTag::fgtSempre ||
         (opcao == TForcarGeracaoTag::fgtSomenteProducao && tpAmb == TpcnTipoAmbiente::taProducao) ||
         (opcao == TForcarGeracaoTag::fgtSomenteHomologacao && tpAmb == TpcnTipoAmbiente::taHomologacao);
}

// Writes the inner group of one item's ICMS record.
class EscritorICMS {
 public:
  // Keeps references to the field writer and the record, so an instance must not outlive them;
  // GerarICMS creates one per call and runs a single Grupo method on it. That method opens the
  // element, writes origin and code, and picks the field method, which is composed of the Bloco
  // helpers. The two forcing switches are 0 or 1 rather than bool because forca938 also serves as
  // an occurrence count.
  EscritorICMS(TGerador& gerador, const TICMS& icms, double versao, bool usarDe4, int forca938, int forca906)
      : g_(gerador), icms_(icms), versao_(versao), usarDe4_(usarDe4), forca938_(forca938), forca906_(forca906) {}

  void GrupoMonofasico();
  void GrupoCST();
  void GrupoSimplesNacional();

 private:
  bool APartirDe(double minimo) const { return versao_ >= minimo - kTolerancia; }

  // An ocorrencias of 1 makes the field required and 0 optional. The description comes from the
  // table unless the caller passes its own, as ICMSST does where its texts differ.
  void Valor(std::string_view id, std::string_view tag, Currency valor, int ocorrencias,
             std::string_view descricao = {}) {
    g_.wCampo(T::tcDe2, id, tag, 1, 15, static_cast<std::int16_t>(ocorrencias), valor,
              descricao.empty() ? Descricao(tag) : descricao);
  }
  // A rate: four decimal places from layout 3.10, else two.
  void Taxa(std::string_view id, std::string_view tag, Currency valor, int ocorrencias,
            std::string_view descricao = {}) {
    // Type and width change together: 18 percent takes 7 characters as 18.0000 and 5 as 18.00.
    g_.wCampo(usarDe4_ ? T::tcDe4 : T::tcDe2, id, tag, 1, usarDe4_ ? 7 : 5, static_cast<std::int16_t>(ocorrencias),
              valor, descricao.empty() ? Descricao(tag) : descricao);
  }
  // For fields whose number of decimal places does not depend on the layout version, unlike Taxa.
  void Decimal(T tipo, std::string_view id, std::string_view tag, std::int16_t max, Currency valor, int ocorrencias) {
    g_.wCampo(tipo, id, tag, 1, max, static_cast<std::int16_t>(ocorrencias), valor, Descricao(tag));
  }
  void Texto(std::string_view id, std::string_view tag, std::int16_t min, std::int16_t max, int ocorrencias,
             const std::string& texto) {
    g_.wCampo(T::tcStr, id, tag, min, max, static_cast<std::int16_t>(ocorrencias), texto, Descricao(tag));
  }

  // Fechar must get the same element name as Abrir, which is why the Grupo methods keep it in a
  // local variable.
  void Abrir(const std::string& elemento, const std::string& id) { g_.wGrupo(elemento, id); }
  void Fechar(const std::string& elemento) { g_.wGrupo("/" + elemento); }
  void Origem() { Texto("N11", "orig", 1, 1, 1, OrigemMercadoriaParaTexto(icms_.orig)); }
  void CodigoCST() { Texto("N12", "CST", 2, 2, 1, CSTIcmsParaTexto(icms_.CST)); }

  // Rows of the own operation (block OWN) and of the substitution (block ST).
  void ModBC() { Texto("N13", "modBC", 1, 1, 1, DeterminacaoBaseIcmsParaTexto(icms_.modBC)); }
  // These three rows are required, so a group that calls them carries them even when the amount is
  // zero; groups that may omit them go through BlocoProprioSeInformado.
  void VBC() { Valor("N15", "vBC", icms_.vBC, 1); }
  void PICMS() { Taxa("N16", "pICMS", icms_.pICMS, 1); }
  void VICMS() { Valor("N17", "vICMS", icms_.vICMS, 1); }
  // The own operation with a reduced base: modBC, pRedBC, vBC, pICMS, vICMS.
  void BlocoBaseReduzida();
  // The own operation of the open groups (ICMS90, ICMSSN900), written only with a base or a
  // value, and pRedBC then optional.
  void BlocoProprioSeInformado();
  void BlocoST(bool pMVASTComoValor = false);

  // The tags are the same in each group but the layout's field identifiers are not, so the caller
  // supplies them for the alerts.
  void BlocoFCP(int ocorrencias, std::string_view idBase, std::string_view idPercentual, std::string_view idValor);
  void BlocoFCPST(int ocorrencias);
  void BlocoDESON(double versaoMinima);
  void BlocoSTDESON();
  void BlocoPART(TpcnCSTIcms codigoPart);
  void BlocoEFET();
  void BlocoCRED();
  void RetidoAnteriormente(std::string_view idPST);
  void FCPRetidoAnteriormente(std::string_view idBase);

  void ICMS00();
  void ICMS10();
  void ICMS20();
  void ICMS30();
  void ICMS40();
  void ICMS51();
  void ICMS60();
  void ICMS70();
  void ICMS90();
  void ICMSST();

  TGerador& g_;
  const TICMS& icms_;
  double versao_;
  bool usarDe4_;
  int forca938_;
  int forca906_;
};

// Margin and base reduction are optional; mode, base, rate and value are required. Callers for
// which the substitution may be absent test vBCST and vICMSST before calling.
void EscritorICMS::BlocoST(bool pMVASTComoValor) {
  Texto("N18", "modBCST", 1, 1, 1, DeterminacaoBaseIcmsSTParaTexto(icms_.modBCST));
  // ICMS90 asks for the margin with two decimal places and 5 characters whatever the layout; the
  // other callers follow the rate format of the version.
  if (pMVASTComoValor)
    Decimal(T::tcDe2, "N19", "pMVAST", 5, icms_.pMVAST, 0);
  else
    Taxa("N19", "pMVAST", icms_.pMVAST, 0);
  Taxa("N20", "pRedBCST", icms_.pRedBCST, 0);
  Valor("N21", "vBCST", icms_.vBCST, 1);
  Taxa("N22", "pICMSST", icms_.pICMSST, 1);
  Valor("N23", "vICMSST", icms_.vICMSST, 1);
}

void EscritorICMS::BlocoBaseReduzida() {
  ModBC();
  Taxa("N14", "pRedBC", icms_.pRedBC, 1);
  VBC();
  PICMS();
  VICMS();
}

void EscritorICMS::BlocoProprioSeInformado() {
  // The rate alone does not open the block: pICMS of 18 with base and value at zero writes
  // nothing.
  if (!AlgumPositivo({icms_.vBC, icms_.vICMS})) return;
  ModBC();
  VBC();
  // Here the reduction follows vBC, while BlocoBaseReduzida puts it before. The schema fixes the
  // order of the elements, so the two blocks can't be merged.
  Taxa("N14", "pRedBC", icms_.pRedBC, 0);
  PICMS();
  VICMS();
}

void EscritorICMS::BlocoFCP(int ocorrencias, std::string_view idBase, std::string_view idPercentual,
                            std::string_view idValor) {
  // One positive amount brings in the three fields together. ocorrencias then decides whether
  // zeros among them are required (1) or optional (0).
  if (!APartirDe(4.00) || !AlgumPositivo({icms_.vBCFCP, icms_.pFCP, icms_.vFCP})) return;
  Valor(idBase, "vBCFCP", icms_.vBCFCP, ocorrencias);
  Taxa(idPercentual, "pFCP", icms_.pFCP, ocorrencias);
  Valor(idValor, "vFCP", icms_.vFCP, ocorrencias);
}

void EscritorICMS::BlocoFCPST(int ocorrencias) {
  // Stands apart from BlocoST, with its own test on the FCP amounts, so it can write even where
  // the caller skipped the substitution block.
  if (!APartirDe(4.00) || !AlgumPositivo({icms_.vBCFCPST, icms_.pFCPST, icms_.vFCPST})) return;
  Valor("N23a", "vBCFCPST", icms_.vBCFCPST, ocorrencias);
  Taxa("N23b", "pFCPST", icms_.pFCPST, ocorrencias);
  Valor("N23d", "vFCPST", icms_.vFCPST, ocorrencias);
}

void EscritorICMS::BlocoDESON(double versaoMinima) {
  // The minimum version is the caller's: 3.00 for ICMS70, 3.10 for ICMS20, ICMS30 and ICMS90. The
  // reason goes out with the value, and without a positive value neither appears.
  if (icms_.vICMSDeson <= Currency() || !APartirDe(versaoMinima)) return;
  Valor("N27a", "vICMSDeson", icms_.vICMSDeson, 1);
  Texto("N28", "motDesICMS", 1, 2, 1, MotivoDesoneracaoICMSParaTexto(icms_.motDesICMS));
}

void EscritorICMS::BlocoSTDESON() {
  // Counterpart of BlocoDESON for the substitution, with the version fixed at 4.00 and a reason
  // field of its own.
  if (!APartirDe(4.00) || icms_.vICMSSTDeson <= Currency()) return;
  Valor("N33a", "vICMSSTDeson", icms_.vICMSSTDeson, 1);
  Texto("N33b", "motDesICMSST", 1, 2, 1, MotivoDesoneracaoICMSParaTexto(icms_.motDesICMSST));
}

void EscritorICMS::BlocoPART(TpcnCSTIcms codigoPart) {
  // ICMS10 and ICMS90 serve a plain code and a Part code alike; the comparison with codigoPart
  // keeps these two fields out of the plain ones. Either datum is enough: a state with pBCOp at
  // zero writes both.
  if ((icms_.UFST.empty() && icms_.pBCOp.IsZero()) || icms_.CST != codigoPart) return;
  Taxa("N25", "pBCOp", icms_.pBCOp, 1);
  Texto("N24", "UFST", 2, 2, 1, icms_.UFST);
}

void EscritorICMS::BlocoEFET() {
  // Forcing writes the four fields even when they are zero. There is no version test here, so
  // ICMS60 and the CSOSN 500 case check for layout 4.00 before calling.
  if (!AlgumPositivo({icms_.pRedBCEfet, icms_.vBCEfet, icms_.pICMSEfet, icms_.vICMSEfet}) && forca906_ == 0) return;
  Taxa("N34", "pRedBCEfet", icms_.pRedBCEfet, 1);
  Valor("N35", "vBCEfet", icms_.vBCEfet, 1);
  Taxa("N36", "pICMSEfet", icms_.pICMSEfet, 1);
  Valor("N37", "vICMSEfet", icms_.vICMSEfet, 1);
}

void EscritorICMS::BlocoCRED() {
  // Unconditional, so the decision rests with the caller: 101 and 201 call it straight away, 900
  // when pCredSN is positive.
  Taxa("N29", "pCredSN", icms_.pCredSN, 1);
  Valor("N30", "vCredICMSSN", icms_.vCredICMSSN, 1);
}

// Substitution retained earlier (ICMS60, ICMSSN500), written when present or forced.
void EscritorICMS::RetidoAnteriormente(std::string_view idPST) {
  // Without forcing, four zeros write nothing; with forca938_ at 1 the base and the value go out
  // as zeros.
  if (!AlgumPositivo({icms_.vBCSTRet, icms_.pST, icms_.vICMSSubstituto, icms_.vICMSSTRet}) && forca938_ == 0) return;
  Valor("N26", "vBCSTRet", icms_.vBCSTRet, 1);
  if (APartirDe(4.00)) {
    Taxa(idPST, "pST", icms_.pST, 1);
    // The switch is used as the occurrence count: vICMSSubstituto is required when forced and
    // optional otherwise, whereas pST above is required in both cases.
    Valor("N26b", "vICMSSubstituto", icms_.vICMSSubstituto, forca938_);
  }
  Valor("N27", "vICMSSTRet", icms_.vICMSSTRet, 1);
}

void EscritorICMS::FCPRetidoAnteriormente(std::string_view idBase) {
  // The forcing option has no effect on these fields; they need layout 4.00 and a positive amount
  // among the three.
  if (!APartirDe(4.00) || !AlgumPositivo({icms_.vBCFCPSTRet, icms_.pFCPSTRet, icms_.vFCPSTRet})) return;
  Valor(idBase, "vBCFCPSTRet", icms_.vBCFCPSTRet, 1);
  Taxa("N27b", "pFCPSTRet", icms_.pFCPSTRet, 1);
  Valor("N27d", "vFCPSTRet", icms_.vFCPSTRet, 1);
}

void EscritorICMS::GrupoMonofasico() {
  // The code text forms the name directly, without SufixoGrupoICMS, because each of these codes
  // has an element of its own.
  const std::string elemento = "ICMS" + CSTIcmsParaTexto(icms_.CST);
  Abrir(elemento, "N" + CSTIcmsParaIdGrupo(icms_.CST));
  Origem();
  CodigoCST();
  switch (icms_.CST) {
    case TpcnCSTIcms::cst02:
    case TpcnCSTIcms::cst15:
      Decimal(T::tcDe4, "N15", "qBCMono", 15, icms_.qBCMono, 0);
      Decimal(T::tcDe4, "N15", "adRemICMS", 5, icms_.adRemICMS, 1);
      Valor("N17", "vICMSMono", icms_.vICMSMono, 1);
      // Code 15 has the fields of 02 followed by those of the retention, so 02 leaves the shared
      // case here.
      if (icms_.CST == TpcnCSTIcms::cst02) break;
      Decimal(T::tcDe4, "N15", "qBCMonoReten", 15, icms_.qBCMonoReten, 0);
      Decimal(T::tcDe4, "N15", "adRemICMSReten", 5, icms_.adRemICMSReten, 1);
      Valor("N17", "vICMSMonoReten", icms_.vICMSMonoReten, 1);
      // Reduction and reason go out together. The test is for non-zero, not for positive as in
      // AlgumPositivo.
      if (!icms_.pRedAdRem.IsZero()) {
        Decimal(T::tcDe2, "N17", "pRedAdRem", 5, icms_.pRedAdRem, 1);
        Texto("N33b", "motRedAdRem", 1, 1, 1, MotRedAdRemParaTexto(icms_.motRedAdRem));
      }
      break;
    case TpcnCSTIcms::cst53:
      // The three deferral fields are optional, in contrast to 02 and 15, where rate and value are
      // required.
      Decimal(T::tcDe4, "N15", "qBCMonoDif", 15, icms_.qBCMonoDif, 0);
      Decimal(T::tcDe4, "N15", "adRemICMSDif", 5, icms_.adRemICMSDif, 0);
      Valor("N17", "vICMSMonoDif", icms_.vICMSMonoDif, 0);
      break;
    // GerarICMS routes just 02, 15, 53 and 61 to this method, which is what makes the default mean
    // 61. Another code sent here would get these fields unless it had its own case.
    default:  // cst61
      Decimal(T::tcDe4, "N15", "qBCMonoRet", 15, icms_.qBCMonoRet, 0);
      Decimal(T::tcDe4, "N15", "adRemICMSRet", 5, icms_.adRemICMSRet, 1);
      Valor("N17", "vICMSMonoRet", icms_.vICMSMonoRet, 1);
      break;
  }
  Fechar(elemento);
}

void EscritorICMS::GrupoCST() {
  // The version matters to the name because of cstRep60; the other codes ignore it.
  const std::string elemento = "ICMS" + SufixoGrupoICMS(icms_.CST, APartirDe(4.00));
  Abrir(elemento, "N" + CSTIcmsParaIdGrupo(icms_.CST));
  Origem();
  CodigoCST();
  // Codes sharing a method are told apart inside it by icms_.CST, as ICMS10 and ICMS90 do for
  // their Part variants.
  switch (icms_.CST) {
    case TpcnCSTIcms::cst00: ICMS00(); break;
    case TpcnCSTIcms::cst10:
    case TpcnCSTIcms::cstPart10: ICMS10(); break;
    case TpcnCSTIcms::cst20: ICMS20(); break;
    case TpcnCSTIcms::cst30: ICMS30(); break;
    case TpcnCSTIcms::cst40:
    case TpcnCSTIcms::cst41:
    case TpcnCSTIcms::cst50: ICMS40(); break;
    case TpcnCSTIcms::cst51: ICMS51(); break;
    case TpcnCSTIcms::cst60: ICMS60(); break;
    case TpcnCSTIcms::cst70: ICMS70(); break;
    case TpcnCSTIcms::cst90:
    case TpcnCSTIcms::cstPart90: ICMS90(); break;
    case TpcnCSTIcms::cstRep41:
    case TpcnCSTIcms::cstRep60: ICMSST(); break;
    default: break;  // ICMS80, ICMS81 and the inner ICMS hold only orig and CST
  }
  Fechar(elemento);
}

void EscritorICMS::ICMS00() {
  ModBC();
  VBC();
  PICMS();
  VICMS();
  // This group has no FCP base, so BlocoFCP does not fit: rate and value are written alone, and a
  // filled vBCFCP by itself does not open them.
  if (APartirDe(4.00) && AlgumPositivo({icms_.pFCP, icms_.vFCP})) {
    Taxa("N17b", "pFCP", icms_.pFCP, 1);
    Valor("N17c", "vFCP", icms_.vFCP, 1);
  }
}

void EscritorICMS::ICMS10() {
  // The Part variant adds pRedBC and the BlocoPART fields, and leaves out the FCP of the own
  // operation and the relief of the substitution.
  const bool part = icms_.CST == TpcnCSTIcms::cstPart10;
  ModBC();
  VBC();
  if (part) Decimal(T::tcDe2, "N14", "pRedBC", 5, icms_.pRedBC, 0);
  PICMS();
  VICMS();
  if (!part) BlocoFCP(1, "N17a", "N17b", "N17c");
  BlocoST();
  BlocoFCPST(1);
  // Called for both variants, since the block itself returns when the code is not cstPart10.
  BlocoPART(TpcnCSTIcms::cstPart10);
  if (!part) BlocoSTDESON();
}

void EscritorICMS::ICMS20() {
  BlocoBaseReduzida();
  BlocoFCP(1, "N17a", "N17b", "N17c");
  // Relief comes after the FCP fields and from layout 3.10 on; under 3.00 a stored vICMSDeson is
  // not written for this code.
  BlocoDESON(3.10);
}

void EscritorICMS::ICMS30() {
  // No own operation here: the group goes from the code straight to the substitution, whose base,
  // rate and value are required even when zero.
  BlocoST();
  BlocoFCPST(1);
  BlocoDESON(3.10);
}

void EscritorICMS::ICMS40() {
  // From 3.10 the relieved amount has its own field, vICMSDeson; earlier layouts carry an amount
  // in vICMS, with a reason of one character instead of up to two. The field identifiers also
  // differ from those of BlocoDESON, so that block is not used.
  if (APartirDe(3.10)) {
    if (icms_.vICMSDeson > Currency()) {
      Valor("N13a", "vICMSDeson", icms_.vICMSDeson, 1);
      Texto("N13b", "motDesICMS", 1, 2, 1, MotivoDesoneracaoICMSParaTexto(icms_.motDesICMS));
    }
  } else {
    Valor("N17", "vICMS", icms_.vICMS, 0);
    if (icms_.vICMS > Currency()) Texto("N28", "motDesICMS", 1, 1, 0, MotivoDesoneracaoICMSParaTexto(icms_.motDesICMS));
  }
}

void EscritorICMS::ICMS51() {
  // The mode is optional for this code: dbiNenhum stands for no mode and skips the field, where
  // the other groups that write modBC take the stored value as it is.
  if (icms_.modBC != TpcnDeterminacaoBaseIcms::dbiNenhum) ModBC();
  Taxa("N14", "pRedBC", icms_.pRedBC, 1);
  VBC();
  PICMS();
  // Operation value, deferral rate and deferred value come before vICMS, so PICMS and VICMS are
  // called separately with these rows between them.
  Valor("N16a", "vICMSOp", icms_.vICMSOp, 1);
  Taxa("N16b", "pDif", icms_.pDif, 1);
  Valor("N16c", "vICMSDif", icms_.vICMSDif, 1);
  VICMS();
  BlocoFCP(1, "N17a", "N17b", "N17c");
  // Deferred FCP is tested apart from BlocoFCP, so either set can appear without the other.
  // vFCPEfet can open the set, but inside it is the one optional field.
  if (APartirDe(4.00) && AlgumPositivo({icms_.pFCPDif, icms_.vFCPDif, icms_.vFCPEfet})) {
    Taxa("N17d", "pFCPDif", icms_.pFCPDif, 1);
    Valor("N17e", "vFCPDif", icms_.vFCPDif, 1);
    Valor("N17f", "vFCPEfet", icms_.vFCPEfet, 0);
  }
}

void EscritorICMS::ICMS60() {
  // Layouts before 2.00 state the substitution as vBCST and vICMSST; the early return keeps the
  // retained fields of later layouts out.
  if (!APartirDe(2.00)) {
    Valor("N21", "vBCST", icms_.vBCST, 1);
    Valor("N23", "vICMSST", icms_.vICMSST, 1);
    return;
  }
  RetidoAnteriormente("N26a");
  FCPRetidoAnteriormente("N23a");
  if (APartirDe(4.00)) BlocoEFET();
}

void EscritorICMS::ICMS70() {
  BlocoBaseReduzida();
  BlocoFCP(1, "N23a", "N23b", "N23d");
  BlocoST();
  BlocoFCPST(1);
  // Relief is accepted here from layout 3.00, earlier than the 3.10 that the other groups ask for.
  BlocoDESON(3.00);
  BlocoSTDESON();
}

void EscritorICMS::ICMS90() {
  const bool cst90 = icms_.CST == TpcnCSTIcms::cst90;
  // The own operation and the substitution are independent in this group: each is written when its
  // base or value is positive, so one, both or neither may appear.
  BlocoProprioSeInformado();
  // Occurrence 0 makes the FCP fields optional here, while ICMS10, ICMS20, ICMS51 and ICMS70
  // require the three once one is positive.
  if (cst90) BlocoFCP(0, "N17a", "N17b", "N17c");
  if (AlgumPositivo({icms_.vBCST, icms_.vICMSST})) BlocoST(true);
  // Outside the test above: FCP amounts of the substitution are written even when vBCST and
  // vICMSST are zero.
  BlocoFCPST(0);
  if (cst90) BlocoDESON(3.10);
  BlocoPART(TpcnCSTIcms::cstPart90);
  if (cst90) BlocoSTDESON();
}

void EscritorICMS::ICMSST() {
  Valor("N26", "vBCSTRet", icms_.vBCSTRet, 1, "BC do ICMS ST retido");
  if (APartirDe(4.00)) {
    // Both fields are required when forced and optional otherwise; RetidoAnteriormente instead
    // requires pST from layout 4.00.
    Taxa("N26a", "pST", icms_.pST, forca938_);
    Valor("N26b", "vICMSSubstituto", icms_.vICMSSubstituto, forca938_);
  }
  Valor("N27", "vICMSSTRet", icms_.vICMSSTRet, 1);
  if (AlgumPositivo({icms_.vBCFCPSTRet, icms_.pFCPSTRet, icms_.vFCPSTRet})) {
    // These calls pass their own descriptions, which replace the table's in the alerts, and leave
    // the three fields optional.
    Valor("N27a", "vBCFCPSTRet", icms_.vBCFCPSTRet, 0, "Valor da Base de Cálculo do FCP");
    Taxa("N27b", "pFCPSTRet", icms_.pFCPSTRet, 0, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    Valor("N27c", "vFCPSTRet", icms_.vFCPSTRet, 0, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
  }
  // The destination state's base and value are required, so they go out even when nothing was
  // informed for them.
  Valor("N31", "vBCSTDest", icms_.vBCSTDest, 1);
  Valor("N32", "vICMSSTDest", icms_.vICMSSTDest, 1);
  BlocoEFET();
}

void EscritorICMS::GrupoSimplesNacional() {
  // Codes can share an element through CSOSNIcmsParaGrupo; the CSOSN field below still carries the
  // exact one.
  const std::string elemento = "ICMSSN" + CSOSNIcmsParaGrupo(icms_.CSOSN);
  Abrir(elemento, "N" + CSOSNIcmsParaIdGrupo(icms_.CSOSN));
  Origem();
  Texto("N12a", "CSOSN", 3, 3, 1, CSOSNIcmsParaTexto(icms_.CSOSN));
  switch (icms_.CSOSN) {
    case TpcnCSOSNIcms::csosn101: BlocoCRED(); break;
    case TpcnCSOSNIcms::csosn201:
    case TpcnCSOSNIcms::csosn202:
    case TpcnCSOSNIcms::csosn203:
      BlocoST();
      BlocoFCPST(1);
      // 201 differs from 202 and 203 in its credit fields, which close the group after the
      // substitution.
      if (icms_.CSOSN == TpcnCSOSNIcms::csosn201) BlocoCRED();
      break;
    case TpcnCSOSNIcms::csosn500:
      // The fields match those of ICMS60; just the identifiers used in alerts differ, N26.1 and
      // N27a in place of N26a and N23a.
      RetidoAnteriormente("N26.1");
      FCPRetidoAnteriormente("N27a");
      if (APartirDe(4.00)) BlocoEFET();
      break;
    case TpcnCSOSNIcms::csosn900:
      BlocoProprioSeInformado();
      // Unlike ICMS90, pMVASTComoValor stays false, so the margin follows the rate format of the
      // layout.
      if (AlgumPositivo({icms_.vBCST, icms_.vICMSST})) BlocoST();
      BlocoFCPST(1);
      // The credit rate decides alone: a positive vCredICMSSN with a zero pCredSN is not written.
      if (icms_.pCredSN > Currency()) BlocoCRED();
      break;
    default: break;  // 102, 103, 300, 400 and the empty code: orig and CSOSN only
  }
  Fechar(elemento);
}

}  // namespace

// Index is zero-based into NFe.Det and is not checked here. FUsar_tcDe4 must already have been set
// by GerarXml, since it selects the rate format passed to the helper.
void TNFeW::GerarICMS(int Index) {
  Gerador.wGrupo("ICMS", "N01");
  const TICMS& icms = NFe.Det[Index].Imposto.ICMS;
  const TpcnTipoAmbiente tpAmb = NFe.Ide.tpAmb;
  const int forca938 = ForcarNoAmbiente(Opcoes.ForcarGerarTagRejeicao938, tpAmb) ? 1 : 0;
  // Forcing the effective fields also requires a final consumer; for other buyers they depend on
  // the stored amounts even under fgtSempre.
  const int forca906 = NFe.Ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal &&
                               ForcarNoAmbiente(Opcoes.ForcarGerarTagRejeicao906, tpAmb)
                           ? 1
                           : 0;
  EscritorICMS escritor(Gerador, icms, Versao(), FUsar_tcDe4, forca938, forca906);
  // The single-phase codes are tested before the tax regime, so a Simples Nacional issuer with
  // code 61 gets the ICMS61 group. For the remaining codes the regime decides: such an issuer is
  // written by CSOSN and its CST is ignored, while other regimes are written by CST.
  switch (icms.CST) {
    case TpcnCSTIcms::cst02:
    case TpcnCSTIcms::cst15:
    case TpcnCSTIcms::cst53:
    case TpcnCSTIcms::cst61: escritor.GrupoMonofasico(); break;
    default:
      if (NFe.Emit.CRT == TpcnCRT::crtSimplesNacional)
        escritor.GrupoSimplesNacional();
      else
        escritor.GrupoCST();
  }
  Gerador.wGrupo("/ICMS");
}

}  // namespace pcn
