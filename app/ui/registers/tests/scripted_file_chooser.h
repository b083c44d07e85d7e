#pragma once
// A FileChooser that answers from a queue of scripted files (nothing queued, or a
// std::nullopt, is Cancel) and notes each request's title and filter.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/registers/file_chooser.h"

class ScriptedFileChooser : public app::FileChooser {
 public:
  struct Request {
    std::string titulo;
    std::string filtro;
    std::string inicial;
  };

  std::optional<std::string> Abrir(QWidget*, const std::string& titulo, const std::string& filtro,
                                   const std::string& inicial) override {
    return Next(titulo, filtro, inicial);
  }
  std::optional<std::string> Salvar(QWidget*, const std::string& titulo, const std::string& filtro,
                                    const std::string& inicial) override {
    return Next(titulo, filtro, inicial);
  }

  std::deque<std::optional<std::string>> arquivos;
  std::vector<Request> pedidos;

 private:
  std::optional<std::string> Next(const std::string& titulo, const std::string& filtro, const std::string& inicial) {
    pedidos.push_back({titulo, filtro, inicial});
    if (arquivos.empty()) return std::nullopt;
    std::optional<std::string> next = arquivos.front();
    arquivos.pop_front();
    return next;
  }
};
