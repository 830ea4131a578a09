# A Debian package of the installed files: cpack -G DEB in the build folder.
# The shared libraries' packages are found by dpkg-shlibdeps; the packages
# listed here are what the program needs beyond linking: the X11/Wayland
# platform plugins, the SVG icon loader, the desktop's URL opener and the
# certificates for mail connections.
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
    "qt6-qpa-plugins, libqt6svg6, xdg-utils, ca-certificates, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, fonts-liberation2, qt6-gtk-platformtheme")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pkexec")
include(CPack)
