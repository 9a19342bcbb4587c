// The least a game must do for a play: a 640 x 640 window and a loop that polls the keyboard
// every millisecond. With TOVAR_FLOOR_MUSIC the same program also plays a music file through
// SDL_mixer from start to end; with TOVAR_FLOOR_TEXT as well, it also shows one line of Japanese
// text in a face of the game's, as every screen of the game shows text. bench/ratios measures
// the game against these.
//
// usage: floor_sdl [--seconds S] [--gaps FILE] [--music FILE] [--text FONT]
//   --seconds S   run S seconds, then end (default 10; 0 ends once the window is shown)
//   --gaps FILE   write the microseconds between two polls, one a line, to FILE
//   --music FILE  (floor_sdl_mixer and floor_sdl_text only) play FILE from its start
//   --text FONT   (floor_sdl_text only) show one line drawn with the face file FONT
#include <SDL.h>
#ifdef TOVAR_FLOOR_MUSIC
#include <SDL_mixer.h>
#endif
#ifdef TOVAR_FLOOR_TEXT
#include <SDL_ttf.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    double seconds = 10.0;
    const char* gaps = nullptr;
    const char* music = nullptr;
    const char* font = nullptr;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            options.seconds = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--gaps") == 0 && hasValue) {
            options.gaps = argv[++i];
        } else if (std::strcmp(argv[i], "--music") == 0 && hasValue) {
            options.music = argv[++i];
        } else if (std::strcmp(argv[i], "--text") == 0 && hasValue) {
            options.font = argv[++i];
        } else {
            return false;
        }
    }
    return options.seconds >= 0.0 && options.seconds <= 3600.0;
}

#ifdef TOVAR_FLOOR_TEXT
// One line in monochrome glyphs, as the game draws its texts, put on the window's surface. The
// face stays open, as the game's faces stay open for the texts of every frame.
TTF_Font* ShowText(SDL_Window* window, const char* fontFile) {
    if (TTF_Init() != 0) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fontFile, 16);
    if (font == nullptr) {
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_MONO);
    SDL_Surface* line =
        TTF_RenderUTF8_Solid(font, "ステージを選んでください", {255, 255, 255, 255});
    // The window's pixels in plain memory, not through a renderer, as the game shows its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const bool shown = line != nullptr && surface != nullptr &&
                       SDL_BlitSurface(line, nullptr, surface, nullptr) == 0 &&
                       SDL_UpdateWindowSurface(window) == 0;
    SDL_FreeSurface(line);
    if (!shown) {
        TTF_CloseFont(font);
        return nullptr;
    }
    return font;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seconds S] [--gaps FILE] [--music FILE] [--text FONT]\n",
                     argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          640, 640, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return 1;
    }
#ifdef TOVAR_FLOOR_MUSIC
    Mix_Music* music = nullptr;
    if (options.music != nullptr) {
        Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
        if (const char* fonts = std::getenv("SDL_SOUNDFONTS"); fonts != nullptr) {
            Mix_SetSoundFonts(fonts);
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0 ||
            (music = Mix_LoadMUS(options.music)) == nullptr || Mix_PlayMusic(music, 0) != 0) {
            std::fprintf(stderr, "music: %s\n", Mix_GetError());
            return 1;
        }
    }
#else
    if (options.music != nullptr) {
        std::fprintf(stderr, "this floor plays no music: use floor_sdl_mixer\n");
        return 2;
    }
#endif
#ifdef TOVAR_FLOOR_TEXT
    TTF_Font* font = nullptr;
    if (options.font != nullptr && (font = ShowText(window, options.font)) == nullptr) {
        std::fprintf(stderr, "text: %s\n", TTF_GetError());
        return 1;
    }
#else
    if (options.font != nullptr) {
        std::fprintf(stderr, "this floor shows no text: use floor_sdl_text\n");
        return 2;
    }
#endif
    std::vector<Uint64> gaps;
    gaps.reserve(static_cast<std::size_t>(options.seconds * 1200.0) + 16);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 end =
        start + static_cast<Uint64>(options.seconds * static_cast<double>(frequency));
    Uint64 last = start;
    int keysDown = 0;
    for (bool running = true; running;) {
        SDL_PumpEvents();
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        keysDown += count > SDL_SCANCODE_Z && keys[SDL_SCANCODE_Z] != 0;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (options.gaps != nullptr) {
            gaps.push_back((now - last) * 1000000 / frequency);
        }
        last = now;
        running = now < end && SDL_HasEvent(SDL_QUIT) == SDL_FALSE;
        if (running) {
            SDL_Delay(1);
        }
    }
    if (options.gaps != nullptr) {
        if (std::FILE* out = std::fopen(options.gaps, "w")) {
            for (std::size_t i = 1; i < gaps.size(); ++i) {
                std::fprintf(out, "%llu\n", static_cast<unsigned long long>(gaps[i]));
            }
            std::fclose(out);
        }
    }
#ifdef TOVAR_FLOOR_MUSIC
    if (music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
    }
#endif
#ifdef TOVAR_FLOOR_TEXT
    if (font != nullptr) {
        TTF_CloseFont(font);
        TTF_Quit();
    }
#endif
    SDL_DestroyWindow(window);
    SDL_Quit();
    return keysDown >= 0 ? 0 : 1;
}
