// The least any SDL2 game can weigh here: a 1280x720 window with SDL's default renderer
// that draws one small texture for three seconds, then prints its peak resident memory.
// What the window, the driver (Mesa's llvmpipe and its LLVM code under Xvfb) and SDL cost
// before a game loads anything; compare.sh prints it beside the games' peaks.
//   gcc -O2 $(sdl2-config --cflags) -o floor floor.c $(sdl2-config --libs)
#include <SDL.h>
#include <stdio.h>
#include <sys/resource.h>

int main(void) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
    if (!renderer) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (int i = 0; SDL_GetTicks() < 3000; i = (i + 1) % 600) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect to = {i, i / 2, 64, 64};
        SDL_RenderCopy(renderer, texture, NULL, &to);
        SDL_RenderPresent(renderer);
    }
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    printf("renderer=%s peak_rss_mb=%.1f\n", info.name, ru.ru_maxrss / 1024.0);
    SDL_Quit();
    return 0;
}
