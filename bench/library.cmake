# The built-in exercise library: reading it, a search per keystroke and the import's name matching.
liftora_add_benchmark(bench_library liftora_catalogue)
