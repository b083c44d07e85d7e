#pragma once
// The owning list and the copy base shared by every group and list of the NF-e document tree.
// A list holds its items by value behind stable addresses: copying a list copies every item,
// clearing or destroying it frees them, and two lists never share an item.
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pcn {

// An index outside 0 to Count-1.
class EListaIndiceInvalido : public std::runtime_error {
 public:
  EListaIndiceInvalido() : std::runtime_error("Argument out of range") {}
};

// Gives a group the Assign of the tree: a deep copy of every property of a source of the same
// class (the groups hold their sub-groups and lists by value, so a copy shares nothing).
template <class T>
struct TGrupoCopiavel {
  void Assign(const T& origem) { static_cast<T&>(*this) = origem; }
};

template <class T>
class TOwningList {
 public:
  TOwningList() = default;
  TOwningList(const TOwningList& origem) { CopiarItens(origem); }
  TOwningList(TOwningList&&) noexcept = default;
  TOwningList& operator=(const TOwningList& origem) {
    Assign(origem);
    return *this;
  }
  TOwningList& operator=(TOwningList&&) noexcept = default;
  ~TOwningList() = default;

  // Creates an item with its defaults, appends it and returns it.
  T& New() {
    itens_.push_back(std::make_unique<T>());
    return *itens_.back();
  }
  T& Add() { return New(); }

  int Count() const { return static_cast<int>(itens_.size()); }

  T& GetItem(int indice) { return *itens_[Verificado(indice)]; }
  const T& GetItem(int indice) const { return *itens_[Verificado(indice)]; }
  T& Items(int indice) { return GetItem(indice); }
  const T& Items(int indice) const { return GetItem(indice); }
  T& operator[](int indice) { return GetItem(indice); }
  const T& operator[](int indice) const { return GetItem(indice); }

  // Replaces the item at `indice` (freeing it) with `valor`.
  void SetItem(int indice, T valor) { *itens_[Verificado(indice)] = std::move(valor); }

  // Frees the item at `indice`; the following items move down one place.
  void Delete(int indice) { itens_.erase(itens_.begin() + Verificado(indice)); }
  void Clear() { itens_.clear(); }

  // Clears this list and appends a copy of each item of `origem`, in order.
  void Assign(const TOwningList& origem) {
    if (&origem == this) return;
    Clear();
    CopiarItens(origem);
  }

 private:
  std::size_t Verificado(int indice) const {
    if (indice < 0 || indice >= Count()) throw EListaIndiceInvalido();
    return static_cast<std::size_t>(indice);
  }
  void CopiarItens(const TOwningList& origem) {
    itens_.reserve(itens_.size() + origem.itens_.size());
    for (const auto& item : origem.itens_) itens_.push_back(std::make_unique<T>(*item));
  }

  std::vector<std::unique_ptr<T>> itens_;
};

}  // namespace pcn
