# The history as CSV: import of 50,000 sets (against 5 s, and the UI thread's largest stall
# against 50 ms), a Strong export of 100,000 sets previewed and imported (the stall against one
# frame) and export of 2,000 workouts.
liftora_add_benchmark(bench_history_csv)
