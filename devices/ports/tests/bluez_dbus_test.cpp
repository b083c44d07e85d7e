// The BlueZ D-Bus client against a stand-in BlueZ on a private bus: the adapter's state,
// switching it on, the paired devices; then the Bluetooth port on this machine's stack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bluez_standin.h"
#include "devices/ports/bluez_dbus.h"
#include "devices/ports/device.h"
#include "devices/ports/device_bluetooth.h"
#include "devices/ports/device_error.h"
#include "testsupport/thrown_message.h"

namespace {

using namespace devices;
using testsupport::ThrownMessage;

// One device for each case: paired with a name, not paired, and paired with an empty name so that
// the alias has to serve.
std::vector<testsupport::StandInDevice> Devices() {
  return {{"dev_00_11_22_33_44_01", "00:11:22:33:44:01", "Impressora MPT-II", "Impressora MPT-II", 0x0680, true},
          {"dev_00_11_22_33_44_02", "00:11:22:33:44:02", "Vizinho", "Vizinho", 0x0680, false},
          {"dev_00_11_22_33_44_03", "00:11:22:33:44:03", "", "Fone JBL", 0x0404, true}};
}

// One bus for the program: libdbus reads the system bus address once per process.
class BluezDbus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    standIn_ = new testsupport::BluezStandIn();
    // The address must be in the environment before the first adapter is used, because libdbus
    // does not read it again afterwards.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", standIn_->Address().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete standIn_;
    standIn_ = nullptr;
  }
  static testsupport::BluezStandIn* standIn_;
};

testsupport::BluezStandIn* BluezDbus::standIn_ = nullptr;

TEST_F(BluezDbus, TheAdapterItsStateAndThePairedDevices) {
  BluezDbusAdapter adapter;
  EXPECT_FALSE(adapter.IsOn()) << "no BlueZ on the bus yet";
  // An absent result, unlike an empty list, says that the paired devices could not be read.
  EXPECT_FALSE(adapter.PairedDevices());
  const std::string message = ThrownMessage<DeviceError>([&] { adapter.TurnOn(); }, "ligado");
  EXPECT_TRUE(message.starts_with("Bluetooth indisponível: ")) << message;

  standIn_->Serve(Devices(), false);
  EXPECT_FALSE(adapter.IsOn());
  adapter.TurnOn();
  EXPECT_TRUE(standIn_->Powered());
  EXPECT_TRUE(adapter.IsOn());
  const auto paired = adapter.PairedDevices();
  ASSERT_TRUE(paired);
  ASSERT_EQ(paired->size(), 2u) << "the unpaired device is left out";
  EXPECT_EQ((*paired)[0].name, "Impressora MPT-II");
  EXPECT_EQ((*paired)[0].address, "00:11:22:33:44:01");
  EXPECT_EQ((*paired)[0].classOfDevice, 0x0680u);
  EXPECT_EQ((*paired)[1].name, "Fone JBL") << "a device without a name goes by its alias";
  EXPECT_EQ((*paired)[1].classOfDevice, 0x0404u);

  TZOViDevice device;
  std::vector<std::string> ports;
  device.AcharPortasBlueTooth(ports, false);
  EXPECT_EQ(ports, std::vector<std::string>{"BTH:Impressora MPT-II"});
  device.SetTimeOutMilissegundos(2000);
  device.SetPorta("BTH:impressora");
  EXPECT_EQ(ThrownMessage<DeviceError>([&] { device.Ativar(); }, "ativo"),
            "Erro ao conectar com Dispositivo [Impressora MPT-II]")
      << "paired on the bus, but no such device on the air";
}

}  // namespace
