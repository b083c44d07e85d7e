// The stand-in's data folder: what it recorded is written there and read back by a new
// stand-in, which answers as if it had never stopped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "standins/sefaz/tests/sefaz_fixture.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace sefaz_test {
namespace {

// A stand-in keeping its records in `folder`, running while the object lives.
struct RunningStandIn {
  explicit RunningStandIn(const std::string& folder)
      : sefaz([&] {
          sefaz_standin::SefazOptions options;
          options.dataFolder = folder;
          return dfe_test::MakeSefaz(options);
        }()),
        server(StartMounted(*sefaz)),
        client(server->Url("")) {}

  std::unique_ptr<sefaz_standin::Sefaz> sefaz;
  std::unique_ptr<sefaz_standin::SefazServer> server;
  SefazClient client;
};

TEST(SefazDataFolder, ARestartedStandInRemembersWhatItRecorded) {
  testsupport::TempDir folder;
  const DocumentFields fields;
  const std::string key = AccessKey(fields);
  std::string nProt, nRec, voidingProt, newCsc;
  {
    RunningStandIn first(folder.Path());
    const ServiceAnswer authorised = first.client.Call(service::kAuthorisation, EnviNFe({SignedDocument(fields)}));
    nProt = authorised.Text("protNFe/infProt/nProt");
    nRec = first.sefaz->Document(key)->nRec;
    // The cancellation has to name the protocol of the authorisation, so it can only be built once
    // `nProt` is known.
    EXPECT_EQ(first.client.Call(service::kEvents, EnvEvento({SignedEvent(Cancellation(key, nProt))}))
                  .Status("retEvento/infEvento/cStat"),
              135);
    voidingProt = first.client.Call(service::kVoiding, SignedVoiding({5, 6})).Text("infInut/nProt");
    newCsc = first.client.Call(service::kCsc, AdmCscNFCe(2, "11222333"), "NFCe_AM_H").Text("dadosCsc/codigoCsc");
  }
  int records = 0;
  // Only `.xml` files count as records here, so `csc.tsv`, which lies in the same folder, does not
  // disturb the total.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    records += entry.path().extension() == ".xml";
  EXPECT_EQ(records, 3) << "the document, its cancellation and the voiding";
  struct stat cscFile {};
  ASSERT_EQ(stat(folder.File("csc.tsv").c_str(), &cscFile), 0);
  // The mask drops the file type bits and keeps the permissions. 0600 lets the owner read and
  // write and gives nobody else access.
  EXPECT_EQ(cscFile.st_mode & 0777, 0600u) << "the codes are secrets";

  RunningStandIn second(folder.Path());
  const ServiceAnswer consult = second.client.Call(service::kConsult, ConsSitNFe(key));
  EXPECT_EQ(consult.Status(), 101);
  EXPECT_EQ(consult.Text("protNFe/infProt/nProt"), nProt);
  EXPECT_EQ(consult.Text("procEventoNFe/evento/infEvento/tpEvento"), "110111");
  // The document sent again is refused as a duplicate, and the message quotes the receipt number
  // of the first run, so that number must have been read back too.
  EXPECT_EQ(
      second.client.Call(service::kAuthorisation, EnviNFe({SignedDocument(fields)})).Motive("protNFe/infProt/xMotivo"),
      "Duplicidade de NF-e [nRec:" + nRec + "]");
  EXPECT_EQ(second.client.Call(service::kVoiding, SignedVoiding({5, 6})).Text("infInut/nProt"), voidingProt);
  const ServiceAnswer codes = second.client.Call(service::kCsc, AdmCscNFCe(1, "11222333"), "NFCe_AM_H");
  // The code the first run returned for operation 2 must appear in the second run's answer to
  // operation 1.
  EXPECT_NE(codes.body.find(newCsc), std::string::npos);

  DocumentFields next;
  next.nNF = 2;
  const std::string nextProt =
      second.client.Call(service::kAuthorisation, EnviNFe({SignedDocument(next)})).Text("protNFe/infProt/nProt");
  // This compares strings, which agrees with the order of the numbers only while both have the
  // same length. The voiding is the later of the two protocols kept from the first run.
  EXPECT_GT(nextProt, voidingProt) << "protocol numbers go on from the records";
  EXPECT_NE(second.sefaz->Document(AccessKey(next))->nRec, nRec);
}

TEST(SefazDataFolder, ARecordThatDoesNotReadStopsTheStart) {
  testsupport::TempDir folder;
  util::WriteFileAtomic(folder.File("000000000000001-nfe-351000000000001.xml"), "<nfeProc>");
  sefaz_standin::SefazOptions options;
  options.dataFolder = folder.Path();
  EXPECT_THROW(dfe_test::MakeSefaz(options), std::runtime_error);
}

}  // namespace
}  // namespace sefaz_test
