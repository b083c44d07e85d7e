#pragma once
// The content of a response: its lines kept in byte order without repeats, read and written
// by item, and stored as a response file (the lines in order, each ended by CR LF, UTF-8,
// no byte-order mark).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tef/informacao.h"
#include "tef/tef_linha.h"

class TZOViTEFArquivo {
 public:
  const std::vector<std::string>& Conteudo() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  void Clear() { lines_.clear(); }

  // Removes the first line of the item, then adds Chave + " = " + Informacao unless the value
  // is empty: an empty value deletes the item.
  void GravaInformacao(std::string_view Chave, std::string_view Informacao);
  void GravaInformacao(std::string_view Chave, const TZOViInformacao& Informacao);
  void GravaInformacao(int Identificacao, std::int16_t Sequencia, std::string_view Informacao);
  void GravaInformacao(int Identificacao, std::int16_t Sequencia, const TZOViInformacao& Informacao);

  // The first line of the item in sort order; an absent item reads as the line key + " =  ",
  // so its value is one blank as text and 0 through the typed readers.
  TZOViTEFLinha LeLinha(int Identificacao, std::int16_t Sequencia) const;
  TZOViInformacao LeInformacao(int Identificacao, std::int16_t Sequencia) const;
  // The line at Index (0-based); EZOViTEFErro outside the list.
  TZOViTEFLinha Linha(int Index) const;

  // Writes the file through a temporary file, flushed to the disk and renamed over the
  // target, so a power cut leaves either the old or the new file whole. EZOViTEFArquivo
  // when it cannot be written.
  void GravarArquivo(const std::string& NomeArquivo) const;
  // Replaces the lines with those of the file; a missing file raises EZOViTEFArquivo
  // "Arquivo: %s não encontrado", and one over 1 MB one naming it and its size, each
  // leaving the content empty.
  void LeArquivo(const std::string& NomeArquivo);

 private:
  void Add(std::string line);
  // Index of the first line that begins with `prefix`, or -1.
  int Find(std::string_view prefix) const;

  std::vector<std::string> lines_;
};
