# The workout log with 2,000 finished workouts: history, records and checking a set against
# their budgets (100 ms, 100 ms, one frame).
liftora_add_benchmark(bench_workout liftora_workout)
# The progress page's two charts over 500 workouts in a real window: the largest frame against
# one frame (16 ms). Needs a display (QT_QPA_PLATFORM=xcb, Xvfb will do).
liftora_add_benchmark(bench_workout_chart liftora_ui liftora_uiplugin Qt6::Quick)
