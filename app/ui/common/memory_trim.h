#pragma once
// The memory trim after a completed sale: freed heap memory goes back to the system,
// then the pending window events run once.
void limpar_memoria();
