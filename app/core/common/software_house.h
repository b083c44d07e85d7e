#pragma once
// The maker of this checkout, as the fiscal documents (the technical responsible) and the
// TEF host are told.
namespace app {

inline constexpr const char* kSoftwareHouseCNPJ = "48019352000115";
inline constexpr const char* kSoftwareHouseNome = "VORN SISTEMAS";

}  // namespace app
