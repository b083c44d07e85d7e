#pragma once
// Base of the writer tests: time zone pinned, GerarXml run with the test's alert form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfe/model/nfe_writer.h"
#include "nfe/model/tests/nfe_writer_documents.h"
#include "testsupport/pinned_time_zone.h"

namespace pcn::testes {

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
