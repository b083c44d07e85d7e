#pragma once
// Base of the writer tests: time zone pinned, GerarXml run with the test's alert form.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "nfe/model/nfe_writer.h"
#include "nfe/model/tests/nfe_writer_documents.h"
#include "testsupport/pinned_time_zone.h"
#include "util/currency.h"

namespace pcn::testes {

// A money value written as text, e.g. V("10.00").
util::Currency V(const char* texto);

// Whether `trecho` stands in `texto`.
bool Contem(const std::string& texto, const std::string& trecho);

// How many times `trecho` stands in `texto`, overlapping ones included.
std::size_t Ocorrencias(const std::string& texto, const std::string& trecho);

// Whether the writer raised exactly this alert, among others.
bool TemAlerta(const std::vector<std::string>& alertas, const std::string& alerta);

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
