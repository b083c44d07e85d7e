#pragma once
// Enumerations of an item's taxes (ICMS, ICMS-ST, IPI, PIS, COFINS, ISSQN) with their code
// converters: <Base>ParaTexto gives the code of a value (empty for a value without one);
// TextoPara<Base> matches the code ignoring case and sets ok, and reads an unknown text as
// the value named in each comment.
#include <cstdint>
#include <string>
#include <string_view>

namespace pcn {

// Field orig of the ICMS groups; an unknown text reads as oeNacional.
enum class TpcnOrigemMercadoria : std::uint8_t {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70,
  oeReservadoParaUsoFuturo,
  oeVazio
};
std::string OrigemMercadoriaParaTexto(TpcnOrigemMercadoria valor);
TpcnOrigemMercadoria TextoParaOrigemMercadoria(bool& ok, std::string_view texto);

// Field CST of the ICMS groups of a regular-regime issuer. The code written for cstICMSOutraUF
// and for the partition and retention variants is the two-digit situation of the layout ("90",
// "10", "90", "41", "60"), while reading needs the distinct texts "91", "10part", "90part",
// "41rep" and "60rep" to give them; an unknown text reads as cstVazio, the first row of the
// table.
enum class TpcnCSTIcms : std::uint8_t {
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  cstPart10,
  cstPart90,
  cstRep41,
  cstVazio,
  cstICMSOutraUF,
  cstICMSSN,
  cstRep60,
  cst02,
  cst15,
  cst53,
  cst61
};
std::string CSTIcmsParaTexto(TpcnCSTIcms valor);
TpcnCSTIcms TextoParaCSTIcms(bool& ok, std::string_view texto);
// Suffix of the layout item number of the ICMS group of a value ("02" for N02, "10a" for N10a);
// empty for the values without a group of their own.
std::string CSTIcmsParaIdGrupo(TpcnCSTIcms valor);

// Field CSOSN of the ICMS groups of a Simples Nacional issuer; an unknown text reads as
// csosnVazio.
enum class TpcnCSOSNIcms : std::uint8_t {
  csosnVazio,
  csosn101,
  csosn102,
  csosn103,
  csosn201,
  csosn202,
  csosn203,
  csosn300,
  csosn400,
  csosn500,
  csosn900
};
std::string CSOSNIcmsParaTexto(TpcnCSOSNIcms valor);
TpcnCSOSNIcms TextoParaCSOSNIcms(bool& ok, std::string_view texto);
// The ICMS group of a value is named "ICMSSN" + CSOSNIcmsParaGrupo and numbered "N" +
// CSOSNIcmsParaIdGrupo; CSOSN 103, 300 and 400 share the group of 102, and 203 the group of 202.
std::string CSOSNIcmsParaGrupo(TpcnCSOSNIcms valor);
std::string CSOSNIcmsParaIdGrupo(TpcnCSOSNIcms valor);

// Field modBC; an unknown text reads as dbiMargemValorAgregado.
enum class TpcnDeterminacaoBaseIcms : std::uint8_t {
  dbiMargemValorAgregado,
  dbiPauta,
  dbiPrecoTabelado,
  dbiValorOperacao,
  dbiNenhum
};
std::string DeterminacaoBaseIcmsParaTexto(TpcnDeterminacaoBaseIcms valor);
TpcnDeterminacaoBaseIcms TextoParaDeterminacaoBaseIcms(bool& ok, std::string_view texto);

// Field modBCST; an unknown text reads as dbisPrecoTabelado. The ordinal 255 (dbisNaoInformado)
// means the field is not informed; its code is the empty text in both directions.
enum class TpcnDeterminacaoBaseIcmsST : std::uint8_t {
  dbisPrecoTabelado,
  dbisListaNegativa,
  dbisListaPositiva,
  dbisListaNeutra,
  dbisMargemValorAgregado,
  dbisPauta,
  dbisValordaOperacao,
  dbisNaoInformado = 255
};
std::string DeterminacaoBaseIcmsSTParaTexto(TpcnDeterminacaoBaseIcmsST valor);
TpcnDeterminacaoBaseIcmsST TextoParaDeterminacaoBaseIcmsST(bool& ok, std::string_view texto);

// Field motDesICMS (and motDesICMSST); an unknown text reads as mdiTaxi. The ordinal 255
// (mdiNaoInformado) means the field is not informed; its code is the empty text in both
// directions.
enum class TpcnMotivoDesoneracaoICMS : std::uint8_t {
  mdiTaxi,
  mdiDeficienteFisico,
  mdiProdutorAgropecuario,
  mdiFrotistaLocadora,
  mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio,
  mdiSuframa,
  mdiVendaOrgaosPublicos,
  mdiOutros,
  mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor,
  mdiOrgaoFomento,
  mdiOlimpiadaRio2016,
  mdiSolicitadoFisco,
  mdiNaoInformado = 255
};
std::string MotivoDesoneracaoICMSParaTexto(TpcnMotivoDesoneracaoICMS valor);
TpcnMotivoDesoneracaoICMS TextoParaMotivoDesoneracaoICMS(bool& ok, std::string_view texto);

// Field CST of the IPI groups (the enumeration order is not numeric); an unknown text reads as
// ipi00.
enum class TpcnCstIpi : std::uint8_t {
  ipi00,
  ipi49,
  ipi50,
  ipi99,
  ipi01,
  ipi02,
  ipi03,
  ipi04,
  ipi05,
  ipi51,
  ipi52,
  ipi53,
  ipi54,
  ipi55
};
std::string CstIpiParaTexto(TpcnCstIpi valor);
TpcnCstIpi TextoParaCstIpi(bool& ok, std::string_view texto);

// Field CST of the PIS groups; an unknown text reads as pis01.
enum class TpcnCstPis : std::uint8_t {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99
};
std::string CstPisParaTexto(TpcnCstPis valor);
TpcnCstPis TextoParaCstPis(bool& ok, std::string_view texto);

// Field CST of the COFINS groups; an unknown text reads as cof01.
enum class TpcnCstCofins : std::uint8_t {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99
};
std::string CstCofinsParaTexto(TpcnCstCofins valor);
TpcnCstCofins TextoParaCstCofins(bool& ok, std::string_view texto);

// Field cSitTrib of the ISSQN group of older layouts; an unknown text reads as
// ISSQNcSitTribVazio.
enum class TpcnISSQNcSitTrib : std::uint8_t {
  ISSQNcSitTribVazio,
  ISSQNcSitTribNORMAL,
  ISSQNcSitTribRETIDA,
  ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
std::string ISSQNcSitTribParaTexto(TpcnISSQNcSitTrib valor);
TpcnISSQNcSitTrib TextoParaISSQNcSitTrib(bool& ok, std::string_view texto);

// Field cRegTrib of the ISSQN totals; an unknown text reads as RTISSNenhum, the first row of its
// table.
enum class TpcnRegTribISSQN : std::uint8_t {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum
};
std::string RegTribISSQNParaTexto(TpcnRegTribISSQN valor);
TpcnRegTribISSQN TextoParaRegTribISSQN(bool& ok, std::string_view texto);

// Field indISS of the ISSQN group; an unknown text reads as iiExigivel.
enum class TpcnindISS : std::uint8_t {
  iiExigivel,
  iiNaoIncidencia,
  iiIsencao,
  iiExportacao,
  iiImunidade,
  iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
std::string indISSParaTexto(TpcnindISS valor);
TpcnindISS TextoParaindISS(bool& ok, std::string_view texto);

// Field indIncentivo of the ISSQN group; an unknown text reads as iiSim.
enum class TpcnindIncentivo : std::uint8_t { iiSim, iiNao };
std::string indIncentivoParaTexto(TpcnindIncentivo valor);
TpcnindIncentivo TextoParaindIncentivo(bool& ok, std::string_view texto);

// Field of the ISSQN group of the document tree; it has no code and is not written.
enum class TpcnindISSRet : std::uint8_t { iirSim, iirNao };

// Field indSomaPISST: whether the substitution value enters the document total; an unknown text
// reads as ispNenhum.
enum class TIndSomaPISST : std::uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
std::string IndSomaPISSTParaTexto(TIndSomaPISST valor);
TIndSomaPISST TextoParaIndSomaPISST(bool& ok, std::string_view texto);

// Field indSomaCOFINSST: whether the substitution value enters the document total; an unknown
// text reads as iscNenhum.
enum class TIndSomaCOFINSST : std::uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
std::string IndSomaCOFINSSTParaTexto(TIndSomaCOFINSST valor);
TIndSomaCOFINSST TextoParaIndSomaCOFINSST(bool& ok, std::string_view texto);

}  // namespace pcn
