# The backup of 10,000 exercises with their sets and 2,000 workouts: the export against its
# 2 s budget, and the restore of that file into an empty store and over a full one.
liftora_add_benchmark(bench_backup)
