# The editor's commands on a full chart: a note click with its grid refresh, a row insertion and
# deletion, an insertion undone and redone, a note key, a burst of note keys with the recovery
# copy following them, one write of that copy, the undo history of 100 000 keys, a scroll, the
# density measure, and a save and a load of 2000 positions.
add_executable(bench_editor ${CMAKE_CURRENT_LIST_DIR}/editor_commands_bench.cpp)
target_link_libraries(bench_editor PRIVATE qxe_test_host benchmark::benchmark)

# The editor's waveform: a five-minute MP3's outline (target under 1 s) and a scroll step of
# the real window with the waveform shown (target under 16 ms), on Qt's offscreen platform.
add_executable(bench_editor_music ${CMAKE_CURRENT_LIST_DIR}/editor_music_bench.cpp)
target_link_libraries(bench_editor_music PRIVATE qxe_window qxe_test_host tovar_sound
                                                 benchmark::benchmark)
add_dependencies(bench_editor_music qxe_sound)
