#pragma once
// The unit price of a product for the sale's client, the rules in order:
//  1. a client discount percentage comes off the sale price (money, four decimals);
//  2. a client of kind "REVENDA ESPECIAL" pays the counter price when it is above 0
//     (without the discount of rule 1);
//  3. a product on promotion with a promotional price above 0 costs that price,
//     whoever the client.
#include <string>

#include "util/currency.h"

struct ClientTerms {
  util::Currency discountPercent;  // CLI_PER_DESCONTO
  std::string kind;                // CLI_TIPO
};

struct ProductPrices {
  util::Currency venda;        // PRO_VLR_VENDA
  util::Currency balcao;       // PRO_VLR_BALCAO
  bool promocao = false;       // PRO_PROMOCAO
  util::Currency promocional;  // PRO_VLR_PROMOCAO
};

namespace PriceRules {

util::Currency unitPrice(const ProductPrices& product, const ClientTerms& client);

}  // namespace PriceRules
