// The contingency key printed on a DANFE issued outside the normal authorisation.
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

constexpr std::string_view kPesos = "43298765432987654329876543298765432";

// The value in cents, a tie going to the even cent.
long long CentavosPar(util::Currency valor) {
  const long long raw = valor.Raw();
  long long centavos = raw / 100;
  const long long resto = raw % 100;
  const long long metade = resto < 0 ? -resto : resto;
  const long long passo = raw < 0 ? -1 : 1;
  if (metade > 50 || (metade == 50 && centavos % 2 != 0)) centavos += passo;
  return centavos;
}

std::string DigitoEmissao(pcn::TpcnTipoEmissao tpEmis) {
  switch (tpEmis) {
    case pcn::TpcnTipoEmissao::teContingencia:
    case pcn::TpcnTipoEmissao::teFSDA:
    case pcn::TpcnTipoEmissao::teSVCAN:
    case pcn::TpcnTipoEmissao::teSVCRS: return pcn::TipoEmissaoParaTexto(tpEmis);
    default: return "0";
  }
}

bool SoDigitos(std::string_view texto) { return texto.find_first_not_of("0123456789") == std::string_view::npos; }

}  // namespace

std::string TZOViNFe::GerarChaveContingencia(const pcn::TNFe& FNFe) {
  const bool exterior = FNFe.Dest.EnderDest.UF == "EX";
  std::string chave;
  if (exterior) {
    chave = "99";
  } else {
    const int cMun = FNFe.Ide.tpNF == pcn::TpcnTipoNFe::tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
    chave = std::to_string(cMun).substr(0, 2);
  }
  chave += DigitoEmissao(FNFe.Ide.tpEmis);
  chave += exterior ? std::string(14, '0') : util::PreencherAEsquerda(util::Trim(FNFe.Dest.CNPJCPF), 14, '0');
  chave += util::PreencherAEsquerda(std::to_string(CentavosPar(FNFe.Total.ICMSTot.vNF)), 14, '0');
  chave += FNFe.Total.ICMSTot.vICMS.IsZero() ? "2" : "1";
  chave += FNFe.Total.ICMSTot.vST.IsZero() ? "2" : "1";
  chave += util::PreencherAEsquerda(std::to_string(FNFe.Ide.dEmi.Decode().day), 2, '0');
  // A municipality code below 10, separators in the recipient's document or a negative
  // total would make the check digit meaningless: such a key is refused.
  if (chave.size() != kPesos.size() || !SoDigitos(chave))
    throw EZOViNFeException("Dados insuficientes para gerar a chave de contingência: " + chave);
  int soma = 0;
  for (std::size_t i = 0; i < kPesos.size(); ++i) soma += (chave[i] - '0') * (kPesos[i] - '0');
  const int resto = soma % 11;
  chave += resto <= 1 ? '0' : static_cast<char>('0' + (11 - resto));
  return chave;
}
