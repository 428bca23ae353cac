# A window animating while the store works (a new phase over 10,000 exercises, a pull of 100,000
# rows, a push of 50,000, the history of 2,000 workouts): the UI thread's timer gaps and the
# frame intervals, p99 and largest, against one frame. Best on a display (QT_QPA_PLATFORM=xcb).
if(TARGET liftora_devserver_process)
  liftora_add_benchmark(bench_frames liftora_devserver_process liftora_ui liftora_uiplugin Qt6::Quick)
endif()
