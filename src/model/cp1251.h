#pragma once
// The one crossing between the catalogue's Windows-1251 bytes and Qt's Unicode strings.

#include <QString>
#include <string>
#include <string_view>

// Every byte maps to its Windows-1251 character. The one byte the code page leaves
// undefined (0x98) maps to U+0098, so that every byte string survives a round trip.
QString FromCp1251(std::string_view bytes);

// A character that Windows-1251 cannot hold becomes "?", as Windows converts it.
std::string ToCp1251(const QString &text);
