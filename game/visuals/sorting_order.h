#pragma once
// The fixed render orders of the slot scene's layers; higher is drawn in front.
namespace Sorvo::SortingOrder {

inline constexpr int Base = 1;
inline constexpr int Symbols = 7;
inline constexpr int SymbolsToFront = 11;
inline constexpr int Lines = 13;
inline constexpr int LinesButton = 17;

}  // namespace Sorvo::SortingOrder
