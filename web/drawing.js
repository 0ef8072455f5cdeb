// Linked into the game's JavaScript with --js-library: how many drawing-buffer pixels the canvas gets per
// CSS pixel. SDL sizes the canvas to its CSS box times this ratio (a window with SDL_WINDOW_ALLOW_HIGHDPI)
// at start and on every resize, and the browser's compositor scales the buffer to the box.
//
// A phone's full device resolution (412 x 915 CSS pixels at 2.625 is 2.6 million pixels) costs every
// full-screen layer of the game (the seascape, the rink, the panels) that many pixels of fill each frame,
// and on a phone without a fast GPU (or a browser that draws WebGL on the CPU and reads each frame back
// for its software compositor) that alone is more than a 60 Hz frame. The game's art is soft (gradients,
// round shapes, large type), so the buffer is held to a pixel budget instead: the device ratio while the
// box times its square fits kDrawingPixels, less where it would not, and never under one pixel per CSS
// pixel. ?drawing=full in the address turns the budget off (for measuring what it saves).
mergeInto(LibraryManager.library, {
    emscripten_get_device_pixel_ratio: function () {
        var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
        if (Module.tidepop && Module.tidepop.drawingRatio) return Module.tidepop.drawingRatio(device);
        return device;
    },
});
