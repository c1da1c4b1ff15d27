#pragma once
// The names of the toolkit's colour, cursor and character set constants, as
// they are written in forms and shown by the property inspector.
#include <string>
#include <utility>
#include <vector>

#include "ui/graphics.h"

namespace ts::ui {

template <class T>
using TIdentMap = std::vector<std::pair<T, std::string>>;

// clBlack ... clNone: the sixteen fixed colours, the system colours, clNone.
const TIdentMap<TColor>& ColorIdents();
// crDefault, crArrow ... crSizeAll, in the order of their values.
const TIdentMap<int>& CursorIdents();
// ANSI_CHARSET ... OEM_CHARSET.
const TIdentMap<int>& CharsetIdents();

// Name lookups, exact in both directions; false when there is none.
bool ColorToIdent(TColor color, std::string& name);
bool IdentToColor(const std::string& name, TColor& color);
bool CursorToIdent(int cursor, std::string& name);
bool IdentToCursor(const std::string& name, int& cursor);
bool CharsetToIdent(int charset, std::string& name);
bool IdentToCharset(const std::string& name, int& charset);

// The colour's name, else "$" and eight hexadecimal digits.
std::string ColorToString(TColor color);
// A colour name or an integer text (decimal, "$" hexadecimal); throws
// EConvertError otherwise.
TColor StringToColor(const std::string& text);
// A cursor name or an integer text; throws EConvertError otherwise.
int StringToCursor(const std::string& text);

}  // namespace ts::ui
