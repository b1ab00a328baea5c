#pragma once
// The program's two fonts. On systems without "Arial" and "Terminal", metric twins stand in
// (Liberation Sans; a bold monospaced face for the Terminal bitmap font).

#include <QFont>

// Registers the stand-ins once; call after the application object exists.
void InstallFontSubstitutes();

QFont ArialFont(bool bold = false);   // Arial, 8 point
QFont TerminalFont();                 // Terminal, bold, 8 point
