/*
 * Keeps the responses of the open sale in memory and mirrors those that matter in files.
 * AdicionarRespostaTEF copies a response in and SaveResponse gives it a file, whose path the
 * response then carries for later rewriting and deletion. A change of sale drops the settled
 * responses, while those awaiting confirmation stay. CarregarRespostasDoDiretorioTrabalho rebuilds
 * the list and the current sale from the folder.
 */
#include "tef/tef_api_respostas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tef/tef_errors.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFilePrefix = "ZOVi_";
constexpr std::string_view kFileSuffix = ".tef";

// The length test runs first because the substr calls need it: a shorter name would make the
// suffix position wrap. The part between prefix and suffix is not checked, so "ZOVi_.tef" passes.
bool IsResponseFileName(const std::string& name) {
  return name.size() >= kFilePrefix.size() + kFileSuffix.size() &&
         util::SameText(name.substr(0, kFilePrefix.size()), kFilePrefix) &&
         util::SameText(name.substr(name.size() - kFileSuffix.size()), kFileSuffix);
}

bool AwaitsFinalisation(const TZOViTEFResp& response) { return response.Confirmar && !response.CNFEnviado(); }

}  // namespace

TZOViTEFAPIRespostas::TZOViTEFAPIRespostas(TZOViTEFRespClass responseClass, const std::string& DiretorioTrabalho,
                                           bool GravarRespostas, bool LimparRespostasPorTransacao)
    : responseClass_(responseClass),
      folder_(util::IncludeTrailingSlash(util::Trim(DiretorioTrabalho))),
      saveResponses_(GravarRespostas),
      clearPerSale_(LimparRespostasPorTransacao) {}

std::string TZOViTEFAPIRespostas::DiretorioTrabalho() const {
  return folder_.empty() ? util::ExecutableFolder() + "tef/" : folder_;
}

// Comparing with sale_ as well as identifier_ lets a sale resume after an administrative call:
// going from "10" to blank and back to "10" leaves sale_ at "10", so nothing is dropped.
void TZOViTEFAPIRespostas::SetIdentificadorTransacao(const std::string& value) {
  if (value == identifier_) return;
  if (!util::Trim(value).empty() && value != sale_) {
    // Runs before either field changes, so if a file cannot be deleted the old sale stays current
    // and the next call tries again.
    if (clearPerSale_) DropSettledResponses();
    sale_ = value;
  }
  identifier_ = value;
}

int TZOViTEFAPIRespostas::AdicionarRespostaTEF(const TZOViTEFResp& Resposta) {
  // A response lacking its network or NSU cannot be recognised as a duplicate, so it is stored
  // each time.
  if (!util::Trim(Resposta.Rede).empty() && !util::Trim(Resposta.NSU).empty()) {
    const int stored = AcharTransacao(Resposta.Rede, Resposta.NSU, Resposta.Finalizacao);
    if (stored >= 0) return stored;
  }
  std::unique_ptr<TZOViTEFResp> copy = responseClass_();
  copy->Assign(Resposta);
  // Added before saving because SaveResponse works on the stored entry; if the write fails, the
  // exception leaves that entry in the list.
  const int index = responses_.Add(std::move(copy));
  if (saveResponses_) SaveResponse(index);
  return index;
}

int TZOViTEFAPIRespostas::AcharTransacao(const std::string& Rede, const std::string& NSU,
                                         const std::string& CodigoFinalizacao) const {
  for (int i = 0; i < Count(); ++i) {
    const TZOViTEFResp& response = Items(i);
    if (response.Rede == Rede && response.NSU == NSU &&
        (CodigoFinalizacao.empty() || response.Finalizacao == CodigoFinalizacao))
      return i;
  }
  return -1;
}

void TZOViTEFAPIRespostas::SalvarRespostasTEF() {
  for (int i = 0; i < Count(); ++i) SaveResponse(i);
}

void TZOViTEFAPIRespostas::SaveResponse(int index) {
  TZOViTEFResp& response = Items(index);
  if (!response.Confirmar && response.ImagemComprovante1aVia.empty() && response.ImagemComprovante2aVia.empty()) return;
  EnsureWorkingFolder();
  // A response that already has a file overwrites it, so saving again creates no second one. The
  // path is recorded only after the write succeeds.
  const std::string file = response.ArqBackup().empty() ? FreeFileName() : response.ArqBackup();
  response.Conteudo().GravarArquivo(file);
  response.SetArqBackup(file);
}

// Counts up from 0 and fills gaps: with ZOVi_000.tef and ZOVi_002.tef taken, the result is
// ZOVi_001.tef.
std::string TZOViTEFAPIRespostas::FreeFileName() const {
  const std::string folder = DiretorioTrabalho();
  for (int number = 0;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "ZOVi_%03d.tef", number);
    const std::string file = folder + name;
    bool used = false;
    for (int i = 0; i < Count() && !used; ++i) used = Items(i).ArqBackup() == file;
    std::error_code error;
    if (!used && !fs::exists(file, error)) return file;
  }
}

void TZOViTEFAPIRespostas::GravarRespostaTEF(TZOViTEFResp& Resposta) {
  if (!Resposta.ArqBackup().empty()) Resposta.Conteudo().GravarArquivo(Resposta.ArqBackup());
}

void TZOViTEFAPIRespostas::AtualizarTransacaoComTerceiraPerna(TZOViTEFResp& Resposta) {
  // Set before the rewrite, so the file is written from the response already marked.
  Resposta.SetCNFEnviado(true);
  GravarRespostaTEF(Resposta);
}

void TZOViTEFAPIRespostas::AtualizarTransacaoComTerceiraPerna(const std::string& Rede, const std::string& NSU,
                                                              const std::string& CodigoFinalizacao) {
  const int index = AcharTransacao(Rede, NSU, CodigoFinalizacao);
  // A transaction that is not stored is ignored.
  if (index >= 0) AtualizarTransacaoComTerceiraPerna(Items(index));
}

// The file goes first: if it cannot be removed, the exception keeps the entry in the list, still
// matching its file. An index out of range does nothing.
void TZOViTEFAPIRespostas::ApagarRespostaTEF(int Index) {
  if (Index < 0 || Index >= Count()) return;
  const std::string& file = Items(Index).ArqBackup();
  std::error_code error;
  if (!file.empty() && fs::exists(file, error) && !fs::remove(file, error))
    throw EZOViTEFArquivo("Não foi possível apagar o arquivo " + file + ": " + error.message());
  responses_.Delete(Index);
}

// Each pass removes the first entry or throws, so the loop ends even when a file cannot be
// deleted.
void TZOViTEFAPIRespostas::LimparRespostasTEF() {
  while (Count() > 0) ApagarRespostaTEF(0);
}

void TZOViTEFAPIRespostas::DropSettledResponses() {
  // Goes backwards because a deletion shifts the later entries down; going forwards would skip the
  // one after each deleted response.
  for (int i = Count() - 1; i >= 0; --i)
    if (!AwaitsFinalisation(Items(i))) ApagarRespostaTEF(i);
}

void TZOViTEFAPIRespostas::EnsureWorkingFolder() {
  const std::string folder = DiretorioTrabalho();
  try {
    util::ForceDirectories(folder);
  } catch (const std::runtime_error&) {
    // Reported below with the component's own message.
  }
  if (!util::DirectoryExists(folder)) throw EZOViTEFAPIErro("Diretorio " + folder + " não existe");
}

void TZOViTEFAPIRespostas::CarregarRespostasDoDiretorioTrabalho() {
  EnsureWorkingFolder();
  // Empties only the list in memory; the files stay and are read back below.
  responses_.Clear();
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(DiretorioTrabalho())) {
    std::error_code error;
    if (entry.is_regular_file(error) && IsResponseFileName(entry.path().filename().string()))
      files.push_back(entry.path().string());
  }
  // Directory iteration has no defined order, and the last file decides the current sale.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    std::unique_ptr<TZOViTEFResp> response = responseClass_();
    response->LeArquivo(file);
    // Ties the response to the file it came from, so later updates and deletions act on that file.
    response->SetArqBackup(file);
    responses_.Add(std::move(response));
  }
  if (Count() > 0) {
    identifier_ = Items(Count() - 1).DocumentoVinculado;
    // With sale_ set too, continuing the same sale after a restart does not drop the loaded
    // responses.
    sale_ = identifier_;
  }
}
