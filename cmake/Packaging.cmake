# The Debian package, built by CPack from the install layout: `./dev package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME snaphold)
set(CPACK_PACKAGE_VERSION 5.05)
set(CPACK_PACKAGE_VENDOR Tarnwell)
set(CPACK_PACKAGE_CONTACT "Snaphold developers <snaphold@tarnwell.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clipboard history with paste hotkeys")
set(CPACK_PACKAGE_DESCRIPTION
  "Snaphold remembers every text copied in any program and keeps it in a list
of clips. A click on a clip puts it back on the clipboard; system-wide
hotkeys paste a clip by its row, or a series of clips one after another.
Lists can be edited, sorted, coloured, titled, saved, backed up and restored.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tarnwell.com/snaphold/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from the binary itself; the SVG plug-ins that
# draw the icons are loaded at run time, and the toolkit's own translations
# (buttons, standard dialogs, key names) are data files, so both are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
