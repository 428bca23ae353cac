# The backup at growing sizes (1k to 100k exercises, 200 to 20,000 workouts): export, restore
# into an empty store and over a full one, against SQLite's own copy of the store.
liftora_add_benchmark(bench_backup)
