// Transport group of the document: freight mode, carrier, ICMS retained on the transport
// service, vehicle, trailers, wagon, ferry and volumes with their seals.
#include "dfe/layout/field_checks.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/model/nfe_writer.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;
using util::Currency;

constexpr std::string_view kDescricaoUF = "Sigla da UF";
constexpr std::string_view kDescricaoPlaca = "Placa do Veículo";
constexpr std::string_view kDescricaoRNTC = "Registro Nacional de Transportador de Carga (ANTT)";

// The ids of a vehicle group (veicTransp, reboque) and of its fields.
struct IdsVeiculo {
  // GerarVeicTransp and GerarReboque fill this by position: group, plate, state, RNTC. Swapped
  // entries would still compile.
  std::string_view grupo;
  std::string_view placa;
  std::string_view UF;
  std::string_view RNTC;
};

// A vehicle of the transport: plate, state (checked when given) and RNTC.
void GerarVeiculo(TGerador& gerador, const std::string& elemento, const IdsVeiculo& ids, const TVeiculo& veiculo) {
  gerador.wGrupo(elemento, ids.grupo);
  gerador.wCampo(T::tcStr, ids.placa, "placa", 6, 7, 1, veiculo.placa, kDescricaoPlaca);
  gerador.wCampo(T::tcStr, ids.UF, "UF", 2, 2, 0, veiculo.UF, kDescricaoUF);
  // The check comes after the field is written, so an invalid state stays in the output and gains
  // an alert. An empty state is not checked.
  if (!veiculo.UF.empty() && !UFValida(veiculo.UF)) gerador.wAlerta(ids.UF, "UF", kDescricaoUF, kConteudoInvalido);
  gerador.wCampo(T::tcStr, ids.RNTC, "RNTC", 1, 20, 0, veiculo.RNTC, kDescricaoRNTC);
  gerador.wGrupo("/" + elemento);
}

}  // namespace

// The calls and the two direct fields follow the identifier order from X02 to X26, and the
// sub-writers write into the transp group opened here, so moving a line changes the output order.
void TNFeW::GerarTransp() {
  Gerador.wGrupo("transp", "X01");
  Gerador.wCampo(T::tcStr, "X02", "modFrete", 1, 1, 1, ModalidadeFreteParaTexto(NFe.Transp.modFrete),
                 "Modalidade do Frete");
  GerarTransporta();
  GerarRetTransp();
  GerarVeicTransp();
  GerarReboque();
  Gerador.wCampo(T::tcStr, "X25a", "vagao", 1, 20, 0, NFe.Transp.vagao, "Identificação do vagão");
  Gerador.wCampo(T::tcStr, "X25b", "balsa", 1, 20, 0, NFe.Transp.balsa, "Identificação da balsa");
  GerarVol();
  Gerador.wGrupo("/transp");
}

// The group is left out when all six carrier fields are blank, counting text made of spaces as
// blank. The trimmed copies serve for such tests; the field calls receive the values as stored in
// the document.
void TNFeW::GerarTransporta() {
  const TTransporta& transporta = NFe.Transp.Transporta;
  const std::string CNPJCPF = util::Trim(transporta.CNPJCPF);
  const std::string UF = util::Trim(transporta.UF);
  if (CNPJCPF.empty() && util::Trim(transporta.xNome).empty() && util::Trim(transporta.IE).empty() &&
      util::Trim(transporta.xEnder).empty() && util::Trim(transporta.xMun).empty() && UF.empty())
    return;
  Gerador.wGrupo("transporta", "X03");
  if (!CNPJCPF.empty()) Gerador.wCampoCNPJCPF("X04", "X05", transporta.CNPJCPF, true, true);
  Gerador.wCampo(T::tcStr, "X06", "xNome", 1, 60, 0, transporta.xNome, "Razão Social ou Nome");
  constexpr std::string_view kDescricaoIE = "Inscrição Estadual";
  // The exempt mark must bypass SomenteDigitos, which would strip all its letters and leave
  // nothing to write. The comparison is exact, so a lower-case spelling takes the other branch.
  if (util::Trim(transporta.IE) == "ISENTO") {
    Gerador.wCampo(T::tcStr, "X07", "IE", 2, 14, 0, transporta.IE, kDescricaoIE);
  } else {
    Gerador.wCampo(T::tcStr, "X07", "IE", 2, 14, 0, util::SomenteDigitos(transporta.IE), kDescricaoIE);
    // The registration is checked against the carrier's state, and only when the option is on. As
    // with the state check, a failure adds an alert and the digits already written remain.
    if (Opcoes.ValidarInscricoes() && !transporta.IE.empty() && !IEValida(transporta.IE, transporta.UF))
      Gerador.wAlerta("X07", "IE", kDescricaoIE, kConteudoInvalido);
  }
  Gerador.wCampo(T::tcStr, "X08", "xEnder", 1, 60, 0, transporta.xEnder, "Endereço Completo");
  Gerador.wCampo(T::tcStr, "X09", "xMun", 1, 60, 0, transporta.xMun, "Nome do Município");
  // A state made only of spaces skips both the field and its check.
  if (!UF.empty()) {
    Gerador.wCampo(T::tcStr, "X10", "UF", 1, 2, 0, transporta.UF, kDescricaoUF);
    if (!UFValida(transporta.UF)) Gerador.wAlerta("X10", "UF", kDescricaoUF, kConteudoInvalido);
  }
  Gerador.wGrupo("/transporta");
}

void TNFeW::GerarRetTransp() {
  const TretTransp& ret = NFe.Transp.retTransp;
  const Currency zero;
  // One filled item among the six is enough: a CFOP with all amounts at zero opens the group just
  // as a positive vServ does.
  const bool comValores = ret.vServ > zero || ret.vBCRet > zero || ret.pICMSRet > zero || ret.vICMSRet > zero ||
                          !util::Trim(ret.CFOP).empty() || ret.cMunFG > 0;
  if (!comValores) return;
  Gerador.wGrupo("retTransp", "X11");
  Gerador.wCampo(T::tcDe2, "X12", "vServ", 1, 15, 1, ret.vServ,
                 "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço");
  Gerador.wCampo(T::tcDe2, "X13", "vBCRet", 1, 15, 1, ret.vBCRet, "BC da Retenção do ICMS");
  Gerador.wCampo(T::tcDe2, "X14", "pICMSRet", 1, 5, 1, ret.pICMSRet, "Alíquota da Retenção");
  Gerador.wCampo(T::tcDe2, "X15", "vICMSRet", 1, 15, 1, ret.vICMSRet, "Valor do ICMS Retido");
  Gerador.wCampo(T::tcEsp, "X16", "CFOP", 4, 4, 1, util::SomenteDigitos(ret.CFOP), "CFOP");
  constexpr std::string_view kDescricaoMunicipio = "Código do Município FG";
  // Once the group is open the municipality is written and checked even if it was never filled:
  // with vServ 100 and cMunFG 0, the text "0" is passed and the validity check runs on 0.
  Gerador.wCampo(T::tcStr, "X17", "cMunFG", 7, 7, 1, std::to_string(ret.cMunFG), kDescricaoMunicipio);
  if (!CodigoMunicipioValido(ret.cMunFG)) Gerador.wAlerta("X17", "cMunFG", kDescricaoMunicipio, kConteudoInvalido);
  Gerador.wGrupo("/retTransp");
}

void TNFeW::GerarVeicTransp() {
  const TveicTransp& veiculo = NFe.Transp.veicTransp;
  // Any one of the three texts opens the group, so a vehicle with just a state is written and its
  // plate field is passed empty.
  if (util::Trim(veiculo.placa).empty() && util::Trim(veiculo.UF).empty() && util::Trim(veiculo.RNTC).empty()) return;
  GerarVeiculo(Gerador, "veicTransp", {"X18", "X19", "X20", "X21"}, veiculo);
}

void TNFeW::GerarReboque() {
  const TreboqueCollection& reboques = NFe.Transp.Reboque;
  // The alert is raised once, before the loop, and the loop still covers the whole collection:
  // seven trailers give one alert and seven groups.
  if (reboques.Count() > 5) AlertaMaximo("X22", "reboque", "Reboque", 5);
  for (int i = 0; i < reboques.Count(); ++i)
    GerarVeiculo(Gerador, "reboque", {"X22", "X23", "X24", "X25"}, reboques[i]);
}

// Each volume in the collection gets its own vol group, even with every field empty; an empty
// collection writes nothing.
void TNFeW::GerarVol() {
  const TVolCollection& volumes = NFe.Transp.Vol;
  for (int i = 0; i < volumes.Count(); ++i) {
    const TVolCollectionItem& vol = volumes[i];
    Gerador.wGrupo("vol", "X26");
    Gerador.wCampo(T::tcInt, "X27", "qVol", 1, 15, 1, vol.qVol, "Quantidade de volumes transportados");
    Gerador.wCampo(T::tcStr, "X28", "esp", 1, 60, 0, vol.esp, "Espécie dos volumes transportados");
    Gerador.wCampo(T::tcStr, "X29", "marca", 1, 60, 0, vol.marca, "Marca dos volumes transportados");
    Gerador.wCampo(T::tcStr, "X30", "nVol", 1, 60, 0, vol.nVol, "Numeração dos volumes transportados");
    Gerador.wCampo(T::tcDe3, "X31", "pesoL", 1, 15, 0, vol.pesoL, "Peso Líquido (em kg)");
    Gerador.wCampo(T::tcDe3, "X32", "pesoB", 1, 15, 0, vol.pesoB, "Peso Bruto (em kg)");
    // Must run before the group is closed, so that the seals are nested in the volume they belong
    // to.
    GerarLacres(i);
    Gerador.wGrupo("/vol");
  }
}

// Index is the position of the volume, not of a seal, and must lie within the Vol collection;
// GerarVol passes its own loop counter.
void TNFeW::GerarLacres(int Index) {
  const TLacresCollection& lacres = NFe.Transp.Vol[Index].Lacres;
  for (int i = 0; i < lacres.Count(); ++i) {
    // Each seal gets a separate lacres group holding a single nLacre, so three seals give three
    // groups in a row.
    Gerador.wGrupo("lacres", "X33");
    Gerador.wCampo(T::tcStr, "X34", "nLacre", 1, 60, 1, lacres[i].nLacre, "Número dos Lacres");
    Gerador.wGrupo("/lacres");
  }
}

}  // namespace pcn
