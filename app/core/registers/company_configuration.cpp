/*
 * Holds the company form's fields and moves them between the company row, the NFC-e counter, the
 * operator's login and the NFC-e settings file. lida_ and notaLida_ keep what was last read or
 * saved, while the public fields carry the edits. A save looks up the city code, checks every
 * field, asks about a number already used, writes the database and then the file, and only then
 * refreshes that state. A wish to close is left in fechar_ until TakeCloseRequest collects it.
 */
#include "app/core/registers/company_configuration.h"

#include <exception>
#include <utility>

#include "app/core/common/vorn_utils.h"
#include "app/core/nfce/nfce_numbering.h"
#include "app/core/nfce/nfce_settings.h"
#include "app/core/registers/register_input.h"
#include "dfe/layout/layout_text.h"
#include "util/files.h"
#include "util/ini_file.h"
#include "util/strings.h"

namespace app {

namespace {

// The keys of the NFC-e settings file the form edits, in the order they are written.
struct ChaveNFCe {
  const char* secao;
  const char* chave;
  const char* legenda;
  // The member pointer lets loading, checking and saving walk the same table, so a key added there
  // takes part in all three.
  std::string CompanyConfiguration::*campo;
};
const ChaveNFCe kChavesNFCe[] = {
    {"Certificado", "Caminho", "Certificado", &CompanyConfiguration::edtCertificado},
    {"Certificado", "Senha", "Senha Certificado", &CompanyConfiguration::edtSenha_Cert},
    {"Geral", "Token", "CSC / Token", &CompanyConfiguration::edtCSC},
    {"Geral", "SerieNota", "Serie NFCe", &CompanyConfiguration::edtSerieNFCe},
    {"Geral", "IdToken", "ID Token", &CompanyConfiguration::edtIDToken},
};

}  // namespace

CompanyConfiguration::CompanyConfiguration(db::Connection& connection, Prompter& prompter, ErrorLog& errorLog,
                                           std::string shopFolder, CurrentOperator& operador, Launcher& launcher)
    : connection_(connection),
      prompter_(prompter),
      errorLog_(errorLog),
      shopFolder_(std::move(shopFolder)),
      operador_(operador),
      launcher_(launcher),
      dm_(connection) {}

// Depends on lida_, so the company row must have been read before the path is asked for.
std::string CompanyConfiguration::ArquivoNFCe() const {
  return NfceIniPath({shopFolder_, lida_.arquivoIniNfce, lida_.logotipo});
}

void CompanyConfiguration::AbrirTabelas() {
  lida_ = dm_.tblEmpresa();
  notaLida_ = dm_.tblConfig2();
  empresa = lida_.campos;
  // A missing counter shows as an empty field, which Conferir accepts only in that case.
  edtNumeroNFCe = notaLida_ ? std::to_string(*notaLida_) : std::string();
}

void CompanyConfiguration::carregar_configuracao() {
  try {
    AbrirTabelas();
    edtLogo = util::Trim(lida_.logotipo).empty() ? util::JoinPath(shopFolder_, "logo.bmp") : lida_.logotipo;
    const util::IniFile ini(ArquivoNFCe());
    for (const ChaveNFCe& chave : kChavesNFCe) this->*chave.campo = ini.ReadString(chave.secao, chave.chave);
    // The logged operator's own row, found by key: the login changed here is the one in use.
    if (const std::optional<OperatorLogin> usuario = dm_.Usuario(operador_.ven_id); usuario && usuario->venId > 0) {
      lblVen_ID = usuario->venId;
      edtLogin = usuario->login;
      edtSenha = usuario->senha;
      // Also decides the save: while this is false, Conferir leaves the login out.
      pnlLoginVisivel = true;
    }
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Carregar Configuração", e.what());
  }
}

void CompanyConfiguration::btnEditarClick() {
  // A second click while editing does nothing; reading the rows again would throw away what was
  // typed.
  if (!editando_) Reabrir(true, "Falha ao Editar");
}

void CompanyConfiguration::btnCancelarClick() {
  if (editando_) Reabrir(false, "Falha ao Cancelar");
}

// The rows read again (the fields as stored), then editing or read-only.
void CompanyConfiguration::Reabrir(bool editando, const char* falha) {
  try {
    AbrirTabelas();
    // The mode changes only after both reads succeed, so a failed read leaves the form in the mode
    // it had.
    editando_ = editando;
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", falha, e.what());
  }
}

// Runs when the code field is left and again at the start of each save, so a city changed in
// between is looked up too.
void CompanyConfiguration::localizar_codigo_IBGE() {
  if (!editando_) return;
  try {
    if (const std::optional<std::string> codigo = dm_.CodigoIBGE(empresa.estado, empresa.cidade)) {
      empresa.codigoIbge = *codigo;
      return;
    }
    // The code kept would go into every NFC-e: the operator checks it.
    prompter_.ShowWarning("Cidade NÃO encontrada na tabela do IBGE: " + util::Trim(empresa.cidade) + " / " +
                          util::Trim(empresa.estado) + ".\nO COD. IBGE ficou como estava (" +
                          util::Trim(empresa.codigoIbge) + "): confira a Cidade, a UF e o código.");
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Localizar Codigo do IBGE", e.what());
  }
}

void CompanyConfiguration::edtCod_IBGEExit() { localizar_codigo_IBGE(); }

bool CompanyConfiguration::documento_valido(const std::string& documento) {
  // One digit repeated, such as 111.111.111-11, satisfies the CPF check-digit arithmetic, so it is
  // refused before that check.
  if (!pcn::TextoNumerico(documento) || documento.find_first_not_of(documento.front()) == std::string::npos)
    return false;
  if (documento.size() == 11) return verificar_CPF(documento);
  if (documento.size() == 14) return verificar_CNPJ(documento);
  return false;
}

void CompanyConfiguration::btnGravarClick() {
  if (editando_ && Gravar()) fechar_ = true;
}

// True lets the form close: there was nothing to save, or the save succeeded. A refused or failed
// save answers false and keeps it open.
bool CompanyConfiguration::gravar_ao_fechar() { return !editando_ || Gravar(); }

void CompanyConfiguration::btnFecharClick() {
  if (gravar_ao_fechar()) fechar_ = true;
}

// What the save writes, from fields that passed every check, the document first; throws
// CadastroInvalido.
CompanySave CompanyConfiguration::Conferir() {
  CompanySave gravacao;
  // Starts from the row as read, so columns the form does not edit, and a logo that is not
  // replaced, keep their values.
  gravacao.empresa = lida_;
  if (gravacao.empresa.empId <= 0) gravacao.empresa.empId = 1;  // the shop's first company row
  gravacao.empresa.campos = empresa;
  // Stripped before the check, which counts digits: 14 for a CNPJ, 11 for a CPF. The stripped form
  // is also what gets stored.
  gravacao.empresa.campos.cnpj = remover_pontuacao(empresa.cnpj);
  if (!documento_valido(gravacao.empresa.campos.cnpj)) throw CadastroInvalido("CNPJ ou CPF Inválido!");
  for (const CampoEmpresa& campo : kCamposEmpresa)
    ConferirTamanho(campo.legenda, gravacao.empresa.campos.*campo.membro, campo.tamanho);
  gravacao.gravarLogotipo = util::ExtractFileExt(edtLogo) == ".bmp";
  if (gravacao.gravarLogotipo) {
    ConferirTamanho("Logotipo", edtLogo, kTamanhoLogotipo);
    gravacao.empresa.logotipo = edtLogo;
  }
  const std::string nota = util::Trim(edtNumeroNFCe);
  if (!nota.empty() || notaLida_) {
    // Nine digits at most, so the largest value, 999999999, fits an int and stoi cannot overflow.
    // Text that fails the test becomes 0 and is refused on the next line.
    const int numero = pcn::TextoNumerico(nota) && nota.size() <= 9 ? std::stoi(nota) : 0;
    if (numero < 1) throw CadastroInvalido("Número da NFC-e inválido: digite um número inteiro maior que zero.");
    // An unchanged number leaves proximaNota empty, which also skips the duplicate question in
    // Gravar. With no stored number the comparison is always unequal, so a first number counts as
    // a change.
    if (numero != notaLida_) gravacao.proximaNota = numero;
  }
  const std::string serie = util::Trim(edtSerieNFCe);
  if (!serie.empty() && (!pcn::TextoNumerico(serie) || serie.size() > 3))
    throw CadastroInvalido("Série da NFC-e inválida: digite um número de 0 a 999.");
  // A line break inside a value would end its line in the INI file and turn the rest into a line
  // of its own.
  for (const ChaveNFCe& chave : kChavesNFCe) ConferirLinhaUnica(chave.legenda, this->*chave.campo);
  if (pnlLoginVisivel && !util::Trim(edtLogin).empty()) {
    ConferirTamanho("USUÁRIO", edtLogin, kTamanhoLogin);
    ConferirTamanho("SENHA", edtSenha, kTamanhoSenha);
    gravacao.usuario = OperatorLogin{lblVen_ID, edtLogin, edtSenha};
  }
  return gravacao;
}

bool CompanyConfiguration::Gravar() {
  localizar_codigo_IBGE();
  CompanySave gravacao;
  try {
    gravacao = Conferir();
  } catch (const CadastroInvalido& e) {
    prompter_.ShowWarning(e.what());
    return false;
  }
  // Only a warning: the save goes on with the stored logo.
  if (!gravacao.gravarLogotipo)
    prompter_.ShowWarning("O Logotipo Selecionado Deve Ser no Formato [BMP]- Arquivo NÃO Será Salvo.");
  try {
    // A number the shop already issued would be refused by SEFAZ as a duplicate: a reflex
    // Enter keeps it out.
    if (gravacao.proximaNota) {
      const int ultimo = UltimoNumeroNFCeEmitido(connection_);
      // With 120 as the last number issued, 120 asks and 121 does not. Answering No returns before
      // anything is written, and the form stays in editing.
      if (*gravacao.proximaNota <= ultimo &&
          !prompter_.AskDefaultNo("O número da NFC-e " + std::to_string(*gravacao.proximaNota) +
                                  " não é maior que o da última NFC-e emitida (" + std::to_string(ultimo) +
                                  "): a SEFAZ recusará as próximas notas como duplicadas. Gravar assim mesmo?"))
        return false;
    }
    // Worked out before the database write, so a failure here leaves both the row and the file
    // untouched.
    const std::string arquivo = ArquivoNFCe();
    dm_.Gravar(gravacao);
    util::IniFile ini(arquivo);
    // The file holds the certificate password and the CSC, so the restriction is set before the
    // first value is written.
    ini.SetOwnerOnly(true);
    for (const ChaveNFCe& chave : kChavesNFCe) ini.WriteString(chave.secao, chave.chave, this->*chave.campo);
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Gravar", e.what());
    return false;
  }
  // Keeps the session's name in step when the operator has just renamed their own login.
  if (gravacao.usuario && gravacao.usuario->venId == operador_.ven_id) operador_.login = gravacao.usuario->login;
  // Reached only after both writes, so lida_ and notaLida_ do not take on values from a save that
  // failed. The field then shows the document without punctuation.
  lida_ = gravacao.empresa;
  if (gravacao.proximaNota) notaLida_ = gravacao.proximaNota;
  empresa = lida_.campos;
  editando_ = false;
  prompter_.ShowInfo("Cadastro Atualizado com Sucesso");
  return true;
}

void CompanyConfiguration::btnOpenPathXMLClick() {
  try {
    const std::string pasta = util::JoinPath(util::JoinPath(shopFolder_, "NFCe"), "XML");
    // Makes sure the folder exists before it is opened, as in a shop that has no XML yet.
    util::ForceDirectories(pasta);
    launcher_.AbrirPasta(pasta);
  } catch (const std::exception& e) {
    errorLog_.registrar_erro("PDV", "Falha ao Abrir Pasta do XML", e.what());
  }
}

// Reads and clears in one step, so one request closes the form once.
bool CompanyConfiguration::TakeCloseRequest() { return std::exchange(fechar_, false); }

}  // namespace app
