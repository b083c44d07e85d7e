#pragma once
// The field writer owned by one object of the document tree (the signature, the authorised
// document): copying the owner copies its values only, and each copy keeps its own writer
// with its own output and alerts.
#include "dfe/layout/gerador.h"

namespace pcn {

class TGeradorProprio : public TGerador {
 public:
  TGeradorProprio() = default;
  TGeradorProprio(const TGeradorProprio&) : TGerador() {}
  TGeradorProprio& operator=(const TGeradorProprio&) { return *this; }
  ~TGeradorProprio() = default;
};

}  // namespace pcn
