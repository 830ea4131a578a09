# A Debian package of the installed files: cpack -G DEB in the build folder.
# The shared libraries' packages are found by dpkg-shlibdeps (libqt6gui6
# brings the X11 platform plugin); the packages listed here are what the
# program needs beyond linking: the SVG icon loader, the desktop's URL opener,
# the certificates for mail connections and Qt's own texts in German (the
# buttons of every question box). The Wayland plugin, the icon theme, the
# print fonts' stand-ins and the desktop's look are recommended.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "ktxclient")
set(CPACK_PACKAGE_VENDOR "The ZodIzuz Pro developers")
set(CPACK_PACKAGE_CONTACT "The ZodIzuz Pro developers <support@zodizuz.de>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Customer address book with a bulk e-mail sender")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps a file of customers with addresses, telephone numbers and products,\n"
    "lists, sorts and prints it, and sends personalised mailings to lists built\n"
    "from it through the operator's own SMTP account, at once or scheduled.\n"
    "Every window speaks German or English.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "mail")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zodizuz.com/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6svg6, qt6-translations-l10n, xdg-utils, ca-certificates, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, adwaita-icon-theme, fonts-liberation2, qt6-gtk-platformtheme")
# Files and folders of the package owned by root with the usual modes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
