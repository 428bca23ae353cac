# The history as CSV: import of 50,000 sets (against 5 s, and the UI thread's largest stall
# against 50 ms) and export of 2,000 workouts.
liftora_add_benchmark(bench_history_csv)
