#pragma once
// Documents built the way the checkout fills an NFC-e, with fixed numeric code and dates so
// that the writer's output is the same on every run.
#include <string>

#include "nfe/model/nfe_tree.h"
#include "util/datetime.h"

namespace pcn::testes {

inline constexpr const char* kCNPJEmitente = "11222333000181";
inline constexpr const char* kCPFComprador = "11144477735";

util::DateTime DataEmissao();

// A product item with its quantities and values; nItem is its number in the document.
TDetCollectionItem& NovoItem(TNFe& nfe, int nItem, const std::string& cProd, const std::string& xProd,
                             double qCom, double vUnCom);

// Production NFC-e 4.00 of a Simples Nacional issuer, consumer without document, two
// items under CSOSN 102, cash payment.
TNFe NFCeSemComprador();

// Homologation NFC-e 4.00 of a regular-regime issuer, buyer identified by CPF, one item
// under CST 00 (18%) and one under CST 60.
TNFe NFCeComCPF();

// The CPF NFC-e paid by credit card, with texts holding "&", "<", quotes, accents and a line
// break, signed, with its QR code, and authorised (protocol set).
TNFe NFCeCartaoAutorizada();

// An NFC-e whose fields break the layout in several places.
TNFe NFCeComDadosRuins();

}  // namespace pcn::testes
