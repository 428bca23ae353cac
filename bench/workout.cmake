# The workout log with 2,000 finished workouts: history, records and checking a set against
# their budgets (100 ms, 100 ms, one frame).
liftora_add_benchmark(bench_workout)
