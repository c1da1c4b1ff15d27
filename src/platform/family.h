#pragma once
// The platform family, decided once at start.

namespace ts::platform {

enum class Family { NT, Win9x };

// Reads the system's platform id: 2 (VER_PLATFORM_WIN32_NT) is the NT family,
// anything else the 9x family. Returns the family now in force.
Family InitPlatformFamily();
// The family decided by InitPlatformFamily (NT until then).
Family PlatformFamily();
// Tests run the 9x paths on an NT system.
void ForcePlatformFamily(Family family);

inline bool IsNT() { return PlatformFamily() == Family::NT; }

}  // namespace ts::platform
