#pragma once
// The entry points of Epson's printer library that the Epson hook calls, as function types.
// Texts are in the Windows-1252 code page. The calls answer 1 on success, the status reads
// their codes.
namespace devices::epsonnf {

// Sizes of the buffers the library fills, without the final 0.
constexpr int kTamanhoSituacaoSlip = 4;
constexpr int kTamanhoTexto = 32;

using IniciaPorta = int(const char* porta);
using FechaPorta = int();
using ComandoTX = int(const char* comando, int tamanho);
using Le_Status = int();
using Le_Status_Gaveta = int();
using Le_Status_Slip = int(char* situacao);
using LeModelo = int(char* modelo);
using LeNumeroSerie = int(char* numeroSerie);
using LeMICR = int(char* micr);

}  // namespace devices::epsonnf
