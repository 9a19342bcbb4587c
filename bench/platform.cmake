# The game platform: printing a frame's texts through the glyph cache (against rendering every
# glyph afresh), and the blits that build a play frame.
add_executable(bench_platform ${CMAKE_CURRENT_LIST_DIR}/platform_bench.cpp)
target_link_libraries(bench_platform PRIVATE tovar_screens tovar_platform_sim benchmark::benchmark)

# Showing a frame: the whole-number scaling alone, and the real platform's present (under Xvfb).
add_executable(bench_present ${CMAKE_CURRENT_LIST_DIR}/present_bench.cpp)
target_link_libraries(bench_present PRIVATE tovar_platform_real benchmark::benchmark)
