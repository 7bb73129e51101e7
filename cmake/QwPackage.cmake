# The Debian package of what `cmake --install` installs (bash scripts/package builds it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarkwell)
set(CPACK_PACKAGE_VENDOR Quarkwell)
set(CPACK_PACKAGE_CONTACT "Quarkwell developers <developers@quarkwell.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive physics simulation for teaching")
set(CPACK_PACKAGE_DESCRIPTION "Quarkwell lets a class watch physics happen: worlds of balls, bricks, springs, \
cars, planets and gas molecules that the teacher plays, pauses, rewinds and changes with the mouse, seen \
through cameras and followed in graphs of energy and of any value against time. It comes with 22 built-in \
worlds and a snooker game, lesson pages that steer it from a web browser, a runner without a display \
(qwell-sim) and a user guide.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries the programs link: the tool-bar pictures are drawn by the SVG icon
# engine, a plugin; the desktop finds the icon in the hicolor theme.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, hicolor-icon-theme")
# A browser shows the user guide and the lessons, and the launcher opens pages in one.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium | firefox-esr | www-browser, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QW_HOMEPAGE})
include(CPack)
