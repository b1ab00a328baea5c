# Run at install time with SOWTALLY_DESKTOP_ENTRY set: writes the desktop entry into
# share/applications with Exec naming the program where this installation put it, so that
# --prefix and DESTDIR are both honoured.
set(prefix "${CMAKE_INSTALL_PREFIX}")
file(READ "${SOWTALLY_DESKTOP_ENTRY}" entry)
string(REPLACE "Exec=sowtally" "Exec=\"${prefix}/sowtally\"" entry "${entry}")
set(dest "$ENV{DESTDIR}${prefix}/share/applications/sowtally.desktop")
message(STATUS "Installing: ${dest}")
file(WRITE "${dest}" "${entry}")
