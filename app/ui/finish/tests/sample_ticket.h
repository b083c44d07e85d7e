#pragma once
// A sale's ticket as the printer's tests print it: the default client's or a client with an
// address, two items (one with its own description) and two payment lines; and a shop's logo.
#include <QImage>
#include <string>

#include "app/core/finish/ticket.h"

namespace finishtest {

inline app::TicketData SampleTicket(bool consumidor) {
  app::TicketData ticket;
  ticket.razaoSocial = "MERCADINHO BOA VISTA";
  ticket.telefone = "1133334444";
  ticket.cupPedido = "57";
  ticket.dtaEmissao = "31/01/2026 10:30:00";
  ticket.colNome = consumidor ? "CONSUMIDOR" : "JOSÉ DA SILVA";
  ticket.endereco = "RUA DO COMÉRCIO, 45";
  ticket.cidade = "SÃO PAULO";
  ticket.fone = "11955554444";
  ticket.defaultClient = consumidor;
  ticket.itens = {{"ARROZ BRANCO TIPO 1 BOA VISTA 1KG", "", "2,000", "16,20", "32,40"},
                  {"BOLO CASEIRO", "FATIA DE BOLO DE FUBÁ COM GOIABADA", "1,000", "5,00", "5,00"}};
  ticket.paymentLines = {"PGTO: DINHEIRO - R$: 10,00", "PGTO: PIX - R$: 27,40"};
  ticket.pago = "37,40";
  ticket.troco = "0,00";
  ticket.total = "37,40";
  return ticket;
}

// A logo of the ticket's logo size written to `file` as a BMP; false when it could not be.
inline bool SaveLogo(const std::string& file) {
  QImage logo(84, 80, QImage::Format_RGB32);
  logo.fill(Qt::black);
  return logo.save(QString::fromStdString(file));
}

}  // namespace finishtest
