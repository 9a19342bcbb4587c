// The programs' versions and the credit line both show: the game in its window caption and on
// its title page, the editor in its about line.
#pragma once

namespace stage {

inline constexpr const char* GameVersion = "2.06";
inline constexpr const char* EditorVersion = "2.00";
inline constexpr const char* CreditLine = "(C) 2026 Tovarinth ORB Team";

}  // namespace stage
