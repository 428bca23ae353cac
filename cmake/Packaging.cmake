# What an installation holds and how CPack makes the Debian package of it (scripts/package).
# Included after every subdirectory, so programs defined anywhere (liftora-mcp) are known here.
include(GNUInstallDirs)

set(LIFTORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(LIFTORA_GENERATED_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

configure_file(${LIFTORA_PACKAGING_DIR}/${LIFTORA_APP_ID}.desktop.in
               ${LIFTORA_GENERATED_PACKAGING_DIR}/${LIFTORA_APP_ID}.desktop @ONLY)
configure_file(${LIFTORA_PACKAGING_DIR}/${LIFTORA_APP_ID}.metainfo.xml.in
               ${LIFTORA_GENERATED_PACKAGING_DIR}/${LIFTORA_APP_ID}.metainfo.xml @ONLY)

foreach(page IN ITEMS liftora liftora-mcp)
  configure_file(${LIFTORA_PACKAGING_DIR}/${page}.1.in ${LIFTORA_GENERATED_PACKAGING_DIR}/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${LIFTORA_GENERATED_PACKAGING_DIR}/${page}.1.gz
    COMMAND gzip -9nf -k ${LIFTORA_GENERATED_PACKAGING_DIR}/${page}.1
    DEPENDS ${LIFTORA_GENERATED_PACKAGING_DIR}/${page}.1
    VERBATIM)
endforeach()

# The copyright file: Liftora's licence, and in its header every library of the third-party list.
set(LIFTORA_THIRD_PARTY_LINES "")
foreach(record IN LISTS LIFTORA_THIRD_PARTY)
  string(REPLACE "|" ";" fields "${record}")
  list(GET fields 0 tp_name)
  list(GET fields 1 tp_version)
  list(GET fields 2 tp_licence)
  list(GET fields 3 tp_url)
  list(GET fields 4 tp_use)
  string(APPEND LIFTORA_THIRD_PARTY_LINES "\n ${tp_name} ${tp_version} (${tp_use}): ${tp_licence}, ${tp_url}")
endforeach()
if(LIFTORA_LICENCE STREQUAL "LicenseRef-proprietary")
  set(LIFTORA_LICENCE_NOTE "All rights reserved; no licence has been granted to the public.")
else()
  set(LIFTORA_LICENCE_NOTE "The licence's text: https://spdx.org/licenses/${LIFTORA_LICENCE}.html")
endif()
file(WRITE ${LIFTORA_GENERATED_PACKAGING_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Liftora
Upstream-Contact: ${LIFTORA_MAINTAINER}
Source: ${LIFTORA_SOURCE_URL}
Comment: Liftora links these libraries or carries them in its binary:${LIFTORA_THIRD_PARTY_LINES}

Files: *
Copyright: ${LIFTORA_COPYRIGHT}
License: ${LIFTORA_LICENCE}
 ${LIFTORA_LICENCE_NOTE}
")

# The changelog of this version (lintian wants one in every binary package; the version has no
# Debian revision, so the package is native and the file is changelog.gz).
string(TIMESTAMP LIFTORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${LIFTORA_GENERATED_PACKAGING_DIR}/changelog
"${LIFTORA_PACKAGE_NAME} (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${LIFTORA_MAINTAINER}  ${LIFTORA_CHANGELOG_DATE}
")
add_custom_command(
  OUTPUT ${LIFTORA_GENERATED_PACKAGING_DIR}/changelog.gz
  COMMAND gzip -9nf -k ${LIFTORA_GENERATED_PACKAGING_DIR}/changelog
  DEPENDS ${LIFTORA_GENERATED_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(liftora_packaging_files ALL DEPENDS ${LIFTORA_GENERATED_PACKAGING_DIR}/changelog.gz
                                                     ${LIFTORA_GENERATED_PACKAGING_DIR}/liftora.1.gz
                                                     ${LIFTORA_GENERATED_PACKAGING_DIR}/liftora-mcp.1.gz)

# The package is made from a tree that is already built (scripts/package builds first; the
# package test packs the build it runs in): installing must not build every target again.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS liftora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The assistant adapter is packaged when the build defines it; decided once the whole top-level
# list has run, so the order of add_subdirectory lines does not matter.
# Everything the package holds, so scripts/package builds no more than that (no test suites in
# a preset that has them).
add_custom_target(liftora_package_contents DEPENDS liftora liftora_icons liftora_packaging_files)
function(liftora_install_mcp_adapter)
  if(TARGET liftora-mcp)
    install(TARGETS liftora-mcp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${LIFTORA_GENERATED_PACKAGING_DIR}/liftora-mcp.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    add_dependencies(liftora_package_contents liftora-mcp)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL liftora_install_mcp_adapter)
install(FILES ${LIFTORA_GENERATED_PACKAGING_DIR}/liftora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${LIFTORA_GENERATED_PACKAGING_DIR}/${LIFTORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LIFTORA_GENERATED_PACKAGING_DIR}/${LIFTORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LIFTORA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS LIFTORA_ICON_SIZES)
  install(FILES ${LIFTORA_ICON_DIR}/hicolor/${size}x${size}/apps/${LIFTORA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${LIFTORA_GENERATED_PACKAGING_DIR}/copyright
              ${LIFTORA_GENERATED_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${LIFTORA_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LIFTORA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Liftora authors")
set(CPACK_PACKAGE_CONTACT "${LIFTORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "training planner for strength and fitness")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LIFTORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LIFTORA_HOMEPAGE})
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Liftora keeps a catalogue of exercises and, for each one, the sets planned per
training phase. Everything is stored locally first and synchronised with the
Liftora service once signed in. The interface speaks German, English and
French.")
# Libraries the binaries link: computed by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time, which dpkg-shlibdeps cannot see: the QML modules its views
# import, Qt's platform plugins and catalogues, a text font, and a keyring for the credential
# store (without one the tokens go to an owner-only file).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-shapes, \
qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel, qml6-module-qtqml, \
qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtcore, \
qt6-qpa-plugins, qt6-translations-l10n, fontconfig, fonts-dejavu-core | fonts-liberation2")
# The colour emoji font: without it an emoji in a name shows as a box.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "gnome-keyring | kwalletmanager, qt6-wayland, qt6-xdgdesktopportal-platformtheme | qt6-gtk-platformtheme, \
fonts-noto-color-emoji")
include(CPack)
