# The start-up trace: moments from main() to the first frame and the bridge answering, logged
# under liftora.startup (off unless enabled).
list(APPEND LIFTORA_CORE_SOURCES
  core/diagnostics/startup_trace.h core/diagnostics/startup_trace.cpp
)
