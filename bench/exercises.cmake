# The exercise list with 10,000 exercises in a real (offscreen) list view: a write applied as
# differences against the same write applied as a reset.
liftora_add_benchmark(bench_exercises liftora_ui Qt6::Quick)
