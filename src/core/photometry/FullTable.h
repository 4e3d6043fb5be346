// The companion file of a photometric table: the manufacturer's whole distribution,
// every C plane and γ angle of the imported file after its symmetry is expanded, in
// cd/klm, which the .TAB format (at most 54 angles each way) cannot hold. The catalogue
// import writes it beside the .TAB it belongs to; loading a table reads it when it is
// there (Tabla.h) and the calculation then uses the whole distribution.
//
// File "<table name without its extension>.FTB", little-endian:
//   8 bytes  "NORVAKFT"
//   uint32   version (1)
//   uint32   nC, uint32 nG: angles per axis, 1..kTablaMaxFullAngles each
//   uint64   size and uint64 FNV-1a hash of the .TAB file it belongs to
//   float32  nC C angles (degrees, ascending in [0, 360]), nG γ angles (ascending in
//            [0, 180]), then nG rows of nC intensities (cd/klm)
//   uint64   FNV-1a hash of every byte before it
// Nothing may follow. A companion whose .TAB size or hash no longer match (the .TAB was
// replaced) is not used.
#pragma once

#include "core/photometry/LightDistribution.h"
#include "core/photometry/Tabla.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace norvak {

inline constexpr std::string_view kFullTableMagic = "NORVAKFT";
inline constexpr std::uint32_t kFullTableVersion = 1;

// The companion file of the table file `tabPath`: its extension replaced by ".FTB".
std::string companionPathOf(const std::string& tabPath);

// 64-bit FNV-1a of the bytes.
std::uint64_t fnv1a64(std::string_view bytes);

// The companion bytes for the distribution `d` (every angle it holds), belonging to the
// .TAB file whose bytes are `tabBytes`.
std::string fullTableBytes(const LightDistribution& d, std::string_view tabBytes);

// Why a companion was not used.
enum class FullTableRefusal
{
    None,
    Malformed, // short, wrong magic, version or counts, bad angles or intensities
    Stale,     // it belongs to another .TAB than `tabBytes`
};

// Decodes companion bytes into a completed table (its whole distribution). False with
// a reason, and which case it was, when the bytes are malformed or belong to another
// .TAB than `tabBytes`.
bool decodeFullTable(std::string_view bytes, std::string_view tabBytes, TablaPolar& out, std::string& error,
                     FullTableRefusal& refusal);

} // namespace norvak
