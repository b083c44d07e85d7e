#pragma once
// The entry points of Elgin's printer library that the Elgin hook calls, as function types.
// The maker's wide-string arguments are UTF-8 texts on this platform. Every call answers 0
// on success.
namespace devices::hprt {

// Creates the printer object of the model named.
using PrtPrinterCreatorW = int(void** printer, const char* model);
using PrtPortOpenW = int(void* printer, const char* port);
using PrtPortClose = int(void* printer);
// Writes `writeCount` bytes and reads up to `readCapacity`, telling how many in `readCount`;
// either side may be empty.
using PrtDirectIO = int(void* printer, const unsigned char* writeData, unsigned int writeCount, unsigned char* readData,
                        unsigned int readCapacity, unsigned int* readCount);

}  // namespace devices::hprt
