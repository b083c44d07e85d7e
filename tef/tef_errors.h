#pragma once
// Error types of the card-payment layer. Every failure of the layer derives from EZOViTEFErro,
// so the checkout can catch the layer as a whole.
#include <stdexcept>

class EZOViTEFErro : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A response file that is missing or cannot be written.
class EZOViTEFArquivo : public EZOViTEFErro {
 public:
  using EZOViTEFErro::EZOViTEFErro;
};

// A failure reported by the TEF component or its driver.
class EZOViTEFAPIErro : public EZOViTEFErro {
 public:
  using EZOViTEFErro::EZOViTEFErro;
};
