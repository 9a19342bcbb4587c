# The floor programs bench/ratios measures the game and the editor against: a bare SDL window
# polling the keys every millisecond, the same playing music through SDL_mixer, the same again
# showing a line of text through SDL_ttf, and a bare Qt main window. Each links only what it uses.
pkg_check_modules(FLOOR_SDL REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FLOOR_MIXER REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer)
pkg_check_modules(FLOOR_TEXT REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer SDL2_ttf)
add_executable(floor_sdl ${CMAKE_CURRENT_LIST_DIR}/floor/sdl_floor.cpp)
target_link_libraries(floor_sdl PRIVATE PkgConfig::FLOOR_SDL)
add_executable(floor_sdl_mixer ${CMAKE_CURRENT_LIST_DIR}/floor/sdl_floor.cpp)
target_compile_definitions(floor_sdl_mixer PRIVATE TOVAR_FLOOR_MUSIC)
target_link_libraries(floor_sdl_mixer PRIVATE PkgConfig::FLOOR_MIXER)
add_executable(floor_sdl_text ${CMAKE_CURRENT_LIST_DIR}/floor/sdl_floor.cpp)
target_compile_definitions(floor_sdl_text PRIVATE TOVAR_FLOOR_MUSIC TOVAR_FLOOR_TEXT)
target_link_libraries(floor_sdl_text PRIVATE PkgConfig::FLOOR_TEXT)
add_executable(floor_qt ${CMAKE_CURRENT_LIST_DIR}/floor/qt_floor.cpp)
target_link_libraries(floor_qt PRIVATE Qt6::Widgets)
