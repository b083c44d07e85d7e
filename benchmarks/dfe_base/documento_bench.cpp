// Cost of the document-number checks and of composing an access key, with the number of
// heap allocations per call (the result string of the key is the only one expected).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "dfe/base/chave_acesso.h"
#include "dfe/base/validador.h"

namespace {
// Initialised at compile time, so allocations made while other static objects are being built are
// counted correctly too.
std::atomic<long long> alocacoes{0};
}  // namespace

// Replaces the allocator of the whole program; the default new[] also ends up here. One byte is
// asked for when n is 0, because malloc(0) may return null and would look like a failure.
void* operator new(std::size_t n) {
  alocacoes.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both forms must release with free, to match the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

template <typename F>
void Medir(benchmark::State& state, F&& f) {
  // Read after the caller's setup, so only allocations from the loop on are counted.
  const long long antes = alocacoes.load();
  for (auto _ : state) benchmark::DoNotOptimize(f());
  // A mean over the run: 1000 iterations with 1000 allocations show as 1.
  state.counters["alocacoes/chamada"] =
      benchmark::Counter(static_cast<double>(alocacoes.load() - antes) / static_cast<double>(state.iterations()));
}

void BM_MensagemValidacaoCPF(benchmark::State& state) {
  Medir(state, [] { return dfe::MensagemValidacaoCPF("123.456.789-09"); });
}
BENCHMARK(BM_MensagemValidacaoCPF);

void BM_MensagemValidacaoCNPJ(benchmark::State& state) {
  Medir(state, [] { return dfe::MensagemValidacaoCNPJ("11.222.333/0001-81"); });
}
BENCHMARK(BM_MensagemValidacaoCNPJ);

void BM_MensagemValidacaoCNPJouCPF(benchmark::State& state) {
  // Fourteen bare digits, the length of a CNPJ, without the punctuation of the case above.
  Medir(state, [] { return dfe::MensagemValidacaoCNPJouCPF("11222333000181"); });
}
BENCHMARK(BM_MensagemValidacaoCNPJouCPF);

void BM_MontarChaveAcesso(benchmark::State& state) {
  // Built before Medir reads the counter, so the strings in it do not count as allocations of the
  // call.
  const dfe::DadosChaveAcesso dados{35,      util::DateTime::Encode(2024, 5, 17), "11.222.333/0001-81", 65, 1, 123, 1,
                                    12345678};
  Medir(state, [&] { return dfe::MontarChaveAcesso(dados); });
}
BENCHMARK(BM_MontarChaveAcesso);

void BM_MontarChaveAcessoSorteandoCodigo(benchmark::State& state) {
  // Differs from the data of BM_MontarChaveAcesso only in the last field, 0 instead of 12345678,
  // so the gap between the two figures is the cost of that case.
  const dfe::DadosChaveAcesso dados{35, util::DateTime::Encode(2024, 5, 17), "11.222.333/0001-81", 65, 1, 123, 1, 0};
  Medir(state, [&] { return dfe::MontarChaveAcesso(dados); });
}
BENCHMARK(BM_MontarChaveAcessoSorteandoCodigo);

void BM_MensagemValidacaoIE(benchmark::State& state) {
  Medir(state, [] { return dfe::MensagemValidacaoIE("110.042.490.114", "SP"); });
}
BENCHMARK(BM_MensagemValidacaoIE);

}  // namespace
