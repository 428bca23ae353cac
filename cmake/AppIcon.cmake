# The app icon: PNG sizes of the hicolor theme rendered from the one SVG in packaging/icons/ when
# the program is built. The window takes its icon from the embedded PNGs (Qt here has no SVG
# image plugin); the package installs them all with the SVG.
find_program(LIFTORA_RSVG_CONVERT rsvg-convert)
if(NOT LIFTORA_RSVG_CONVERT)
  message(FATAL_ERROR "Missing rsvg-convert (renders the app icon): run scripts/install-deps")
endif()

# LIFTORA_ICON_SVG, LIFTORA_ICON_SIZES, LIFTORA_WINDOW_ICON_SIZES and LIFTORA_ICON_DIR come from
# cmake/Identity.cmake, so the install rules at the top level see them too.
set(LIFTORA_ICON_PNGS)
set(LIFTORA_WINDOW_ICON_FILES)
foreach(size IN LISTS LIFTORA_ICON_SIZES)
  set(png ${LIFTORA_ICON_DIR}/hicolor/${size}x${size}/apps/${LIFTORA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LIFTORA_ICON_DIR}/hicolor/${size}x${size}/apps
    COMMAND ${LIFTORA_RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
            --output ${png} ${LIFTORA_ICON_SVG}
    DEPENDS ${LIFTORA_ICON_SVG}
    COMMENT "Rendering the app icon at ${size} px"
    VERBATIM)
  list(APPEND LIFTORA_ICON_PNGS ${png})
  if(size IN_LIST LIFTORA_WINDOW_ICON_SIZES)
    set_source_files_properties(${png} PROPERTIES QT_RESOURCE_ALIAS liftora-${size}.png)
    list(APPEND LIFTORA_WINDOW_ICON_FILES ${png})
  endif()
endforeach()
add_custom_target(liftora_icons ALL DEPENDS ${LIFTORA_ICON_PNGS})
