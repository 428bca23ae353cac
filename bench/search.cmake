# A search typed and cleared in the Exercises list at 1k to 100k exercises, in a real (offscreen)
# list view, against the same keystrokes in the Workout route's picker.
liftora_add_benchmark(bench_search liftora_ui Qt6::Quick)
