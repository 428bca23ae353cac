# The ctest "qmllint": Qt's qmllint over every QML file, each QML module with the import paths
# and resource files its own <module>_qmllint target uses, plus the Qt Quick Test files in
# tests/qml against the built modules. Included after every subdirectory, so every module is
# known; the levels it fails on are in cmake/RunQmlLint.cmake.

# Every target of the build that is a QML module, in this directory and below.
function(_liftora_qml_modules dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(uri ${target} QT_QML_MODULE_URI)
    get_target_property(files ${target} QT_QML_LINT_FILES)
    if(uri AND files)
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _liftora_qml_modules(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(liftora_add_qmllint_test)
  _liftora_qml_modules(${PROJECT_SOURCE_DIR} modules)
  set(qt_qml_dir ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML})
  # Every module's base folder goes to every run, so a module finds the modules it imports
  # wherever their targets put them.
  set(module_dirs)
  foreach(target IN LISTS modules)
    get_target_property(output_dir ${target} QT_QML_MODULE_OUTPUT_DIRECTORY)
    get_target_property(target_path ${target} QT_QML_MODULE_TARGET_PATH)
    string(REGEX REPLACE "/${target_path}$" "" base_dir "${output_dir}")
    list(APPEND module_dirs ${base_dir})
  endforeach()
  if(QT_QML_OUTPUT_DIRECTORY)
    list(APPEND module_dirs ${QT_QML_OUTPUT_DIRECTORY})
  endif()
  list(REMOVE_DUPLICATES module_dirs)
  list(JOIN module_dirs " -I " module_imports)
  # One line per run: the files, then "|", then the import paths and resource files.
  set(runs)
  foreach(target IN LISTS modules)
    string(APPEND runs
      "$<JOIN:$<TARGET_PROPERTY:${target},QT_QML_LINT_FILES>, >|"
      "-I ${module_imports} -I ${qt_qml_dir}"
      "$<$<BOOL:$<TARGET_PROPERTY:${target},QT_QML_IMPORT_PATH>>: -I $<JOIN:$<TARGET_PROPERTY:${target},QT_QML_IMPORT_PATH>, -I >>"
      "$<$<BOOL:$<TARGET_PROPERTY:${target},_qt_generated_qrc_files>>: --resource $<JOIN:$<TARGET_PROPERTY:${target},_qt_generated_qrc_files>, --resource >>\n")
  endforeach()
  file(GLOB quick_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/qml/*.qml)
  if(quick_tests)
    list(JOIN quick_tests " " quick_test_files)
    string(APPEND runs "${quick_test_files}|-I ${module_imports} -I ${qt_qml_dir}\n")
  endif()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/qmllint-runs.txt CONTENT "${runs}")
  add_test(NAME qmllint
           COMMAND ${CMAKE_COMMAND} -DQMLLINT=$<TARGET_FILE:Qt6::qmllint>
                   -DRUNS=${CMAKE_BINARY_DIR}/qmllint-runs.txt
                   -P ${PROJECT_SOURCE_DIR}/cmake/RunQmlLint.cmake)
  set_tests_properties(qmllint PROPERTIES LABELS lint TIMEOUT 300)
endfunction()
