# What names the product everywhere: the package, the desktop entry, the AppStream metadata, the
# About page and --version all read these, so they cannot drift apart. The version is the
# project's (project(VERSION) in the top-level list).
set(LIFTORA_APP_ID "app.liftora.Liftora")            # desktop entry, metainfo and icon name
set(LIFTORA_PACKAGE_NAME "liftora")
set(LIFTORA_MAINTAINER "Liftora Team <team@liftora.app>")
set(LIFTORA_HOMEPAGE "https://liftora.app")
set(LIFTORA_SOURCE_URL "https://liftora.app/source")
set(LIFTORA_ISSUES_URL "https://liftora.app/support")
# SPDX expression of Liftora's own licence. No licence has been granted to the public yet.
set(LIFTORA_LICENCE "LicenseRef-proprietary")
set(LIFTORA_COPYRIGHT "2026 The Liftora authors")
# The date of this version's release, for the AppStream releases list.
set(LIFTORA_RELEASE_DATE "2026-12-16")

# The app icon: one SVG, rendered to these PNG sizes when building (cmake/AppIcon.cmake).
set(LIFTORA_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icons/${LIFTORA_APP_ID}.svg)
set(LIFTORA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
# The sizes the window icon carries; the others exist for the desktop's menus and docks.
set(LIFTORA_WINDOW_ICON_SIZES 16 24 32 48 64 128 256)
set(LIFTORA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

# The libraries Liftora links or ships inside its binary, with their licences: one record per
# line, fields separated by "|": name|version|SPDX licence|address|how it is used. The About page
# and the package's copyright file are both made from this list.
find_package(SQLite3 REQUIRED)
set(LIFTORA_MATERIAL_ICONS_VERSION "" CACHE STRING "Version of the embedded Material Icons font (read from its package when empty)")
if(NOT LIFTORA_MATERIAL_ICONS_VERSION)
  execute_process(COMMAND dpkg-query -W -f=\${Version} fonts-material-design-icons-iconfont
                  OUTPUT_VARIABLE _icons_version ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "[+~-].*$" "" _icons_version "${_icons_version}")
  set(LIFTORA_MATERIAL_ICONS_VERSION "${_icons_version}")
endif()
set(LIFTORA_THIRD_PARTY
  "Qt|${Qt6_VERSION}|LGPL-3.0-only OR GPL-2.0-only OR GPL-3.0-only|https://www.qt.io/licensing/|linked"
  "QCoro|${QCoro6_VERSION}|MIT|https://github.com/qcoro/qcoro|linked"
  "SQLiteCpp|${SQLiteCpp_VERSION}|MIT|https://github.com/SRombauts/SQLiteCpp|linked"
  "nlohmann/json|${nlohmann_json_VERSION}|MIT|https://github.com/nlohmann/json|built in"
  "QtKeychain|${Qt6Keychain_VERSION}|BSD-3-Clause|https://github.com/frankosterfeld/qtkeychain|linked"
  "SQLite|${SQLite3_VERSION}|blessing|https://www.sqlite.org/copyright.html|linked"
  "Material Icons|${LIFTORA_MATERIAL_ICONS_VERSION}|Apache-2.0|https://github.com/google/material-design-icons|built in"
)
