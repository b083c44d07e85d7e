#include <cstdio>

int main() {
  std::fputs("O caixa ainda não está disponível nesta versão.\n", stderr);
  return 1;
}
