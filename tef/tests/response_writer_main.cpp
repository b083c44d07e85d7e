// Stores, confirms and deletes TEF responses in the folder given as argument, without end,
// for the test that kills it at random points: it first takes over the responses a killed run
// left, says "ready" once it has stored one, and keeps at most six responses.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tef/tef_api_respostas.h"
#include "tef/tests/response_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  TZOViTEFAPIRespostas store(&tef::NewResponse<TZOViTEFResp>, argv[1], true, false);
  store.CarregarRespostasDoDiretorioTrabalho();
  const std::string run = std::to_string(::getpid());
  for (int round = 0;; ++round) {
    TZOViTEFResp response;
    tef::testing::FillWrittenResponse(response, run + "-" + std::to_string(round));
    store.AdicionarRespostaTEF(response);
    if (round == 0) {
      std::puts("ready");
      std::fflush(stdout);
    }
    if (round % 2 == 1) store.AtualizarTransacaoComTerceiraPerna(store.Items(store.Count() - 1));
    if (store.Count() > 6) store.ApagarRespostaTEF(0);
  }
}
