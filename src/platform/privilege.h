#pragma once
// The debug privilege the program enables for itself on the NT family.
#include <optional>
#include <string>

namespace ts::platform {

// Enables SeDebugPrivilege in the program's own token. Answers the text the
// caller shows in an error box: the system error text when
// AdjustTokenPrivileges fails; nothing on success and when the token cannot
// be opened or the privilege looked up (those end the step silently).
std::optional<std::string> EnableDebugPrivilege();

}  // namespace ts::platform
