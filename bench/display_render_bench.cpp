#include <benchmark/benchmark.h>

#include "bench/display_bench_stage.h"

BENCHMARK(displaybench::BM_StageOf500MixedObjects)->Unit(benchmark::kMillisecond);
