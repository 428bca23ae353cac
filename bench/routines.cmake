# The routines list with 500 routines of 10 exercises: opening it and one routine's editor
# against the 100 ms budget.
liftora_add_benchmark(bench_routines liftora_catalogue)
