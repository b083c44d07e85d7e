#pragma once
// Documents that fill every group after the items, and for the NF-e every item-tax and
// product-specific group the layout allows together, with fixed values so that the
// writer's output is the same on every run.
#include "nfe/model/nfe_tree.h"

namespace pcn::testes {

// Turns an NFC-e into an NF-e (model 55) printed in portrait, interstate, whose buyer has
// an address in Minas Gerais.
void TornarNFe(TNFe& nfe);

// The CPF NFC-e turned into an NF-e.
TNFe NFeComCPF();

// The CPF NFC-e with its totals, PIS and COFINS groups, cash and card payments with change,
// intermediary, additional information with observations and process reference, and the
// technical responsible.
TNFe NFCeCompleta();

// An NF-e (model 55) with a referenced document of each kind (signed NF-e included), pick-up
// and delivery places and authorised parties, and seven items: ICMS, IPI (taxed and not
// taxed), II, PIS, PIS-ST, COFINS, COFINS-ST, ICMSUFDest, ISSQN, returned tax and item
// observations; NVE, import, export, traceability, vehicle, medicine, weapon and fuel
// groups; every closing group (totals with ISSQNtot and retTrib, carrier, retained transport
// ICMS, vehicle, trailer, volumes with seals, invoice and instalments, payments,
// intermediary, additional information, export, purchase, sugar cane, technical
// responsible).
TNFe NFe55Completa();

}  // namespace pcn::testes
