#pragma once
// The texts the NF-e writer puts in a document in place of the tree's own, so that what is
// printed from a tree says what its document says.
#include <string>

#include "nfe/model/nfe_tree.h"

namespace pcn {

// The xProd the document carries for the item: in homologation the first item of an NFC-e
// carries the homologation text instead of the product's name.
std::string ProductNameInDocument(const TNFe& nfe, const TProd& prod);

// The xNome the document carries for the buyer: in homologation, the homologation text.
std::string BuyerNameInDocument(const TNFe& nfe);

}  // namespace pcn
