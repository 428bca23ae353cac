# Runs qmllint over the files listed in RUNS (written by cmake/QmlLint.cmake: one line per QML
# module, "<files>|<import paths and resources>") and fails when any run fails.
#
# What fails: syntax errors (always), imports that cannot be resolved, and the checks that have no
# false positives on Qt 6.4: aliases, inheritance cycles, required properties, signal handler
# parameters, deprecated API, ids on deferred properties, `with`, plugin findings.
# What is only reported: "type" and "property" (Qt 6.4's linter knows no QtGui value types such as
# QColor or QSizeF from a module's type information, and refuses the C++ screen states a view
# holds as children), "unqualified" (delegates reading modelData and ids of an enclosing
# component, which Qt 6.4 flags everywhere), unused imports and multi-line strings.
# --ignore-settings is not used: qmllint 6.4 drops the -I paths with it.
set(levels
  --import warning --alias warning --inheritance-cycle warning --required warning
  --signal warning --deprecated warning --deferred-property-id warning --with warning
  --plugin warning
  --type info --property info --unqualified info --unused-imports info --multiline-strings info)

file(STRINGS "${RUNS}" runs)
set(failed 0)
foreach(run IN LISTS runs)
  string(FIND "${run}" "|" bar)
  string(SUBSTRING "${run}" 0 ${bar} files)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${run}" ${after} -1 paths)
  separate_arguments(files UNIX_COMMAND "${files}")
  separate_arguments(paths UNIX_COMMAND "${paths}")
  if(NOT files)
    continue()
  endif()
  list(LENGTH files count)
  execute_process(COMMAND "${QMLLINT}" --bare ${paths} ${levels} ${files}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    message("qmllint: ${count} files passed")
  else()
    message("qmllint: ${count} files failed")
    set(failed 1)
  endif()
  if(out)
    message("${out}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "qmllint found faults (lines starting with \"Warning:\" above)")
endif()
