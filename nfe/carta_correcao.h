#pragma once
// TCartaCorrecao: the correction letters a host prepares for the component's
// EnviarCartaCorrecao, kept apart from the event batch that is sent.
#include "nfe/evento_nfe.h"

class TCartaCorrecao {
 public:
  nfe::TEventoNFe CCe;
};
