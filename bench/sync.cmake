# Synchronisation with liftora-devserver: a pull of 100,000 rows against a bulk insert of the same
# rows through the SQLite C API, with the longest stall of the UI thread; a push of 50,000 rows.
if(TARGET liftora_devserver_process)
  liftora_add_benchmark(bench_sync liftora_devserver_process SQLite::SQLite3)
endif()
