#pragma once
// Key filters of the hexadecimal address and value boxes.

namespace ts {

// The character a hex box keeps for a typed character: digits, A-F and
// Backspace (8) pass, a-f become A-F; anything else gives 0 (dropped).
char HexKeyFilter(char key);

// Key-down filter of a hex address box: Shift+Insert (virtual key 45) is
// swallowed; with `refuseCtrl` every key pressed with Ctrl is swallowed as
// well. True when the key is to be dropped.
bool DropAddressKey(unsigned virtualKey, bool shift, bool ctrl, bool refuseCtrl);

}  // namespace ts
