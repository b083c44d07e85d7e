#pragma once
// Documents built the way the checkout fills an NFC-e, with fixed numeric code and dates so
// that the writer's output is the same on every run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe/model/nfe_tree.h"
#include "nfe/model/nfe_writer.h"
#include "testsupport/pinned_time_zone.h"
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

// The text between the first "<" + tag and the first "</" + tag + ">" after it, both
// included; empty when absent.
std::string Elemento(const std::string& xml, const std::string& tag);

// Writer tests run with the process time zone pinned to Sao Paulo and the offsets taken
// from it, and with alerts rendered as "ID/TAG - MSG" unless a test says otherwise.
class EscritorNFeTeste : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs GerarXml on `nfe` and keeps the output and the alerts.
  bool Gerar(TNFe& nfe, TpcnTagAssinatura assinatura = TpcnTagAssinatura::taSomenteSeAssinada);

  std::string xml_;
  std::vector<std::string> alertas_;

 private:
  testsupport::PinnedTimeZone fuso_{"America/Sao_Paulo"};
};

}  // namespace pcn::testes
