// The libraries and the page API in the browser, through the smoke page
// (build/web-smoke: tests/web/smoke/main.cpp in the same shell as the game).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { drawingRatio, launch, phone, pixels, root, screenshot, serve, watch } from './harness.mjs';

let server, browser;
before(async () => {
    server = await serve(path.join(root, 'build/web-smoke'));
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.stop();
});

async function open() {
    const context = await phone(browser);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url);
    await log.waitFor(/^smoke: frames 120/);
    return { context, page, log };
}

test('SDL2, SDL2_image, Box2D and the header-only libraries run and draw', async () => {
    const { context, page, log } = await open();
    assert.match(await log.waitFor(/^smoke: renderer/), /opengles2/);
    assert.equal(await log.waitFor(/^smoke: audio/), 'smoke: audio open');
    assert.equal(await log.waitFor(/^smoke: svg/), 'smoke: svg 64x64');
    // pcg32(42) and stb_perlin give what they give on the desktop; with -fexceptions a throw is caught
    const cache = readFileSync(path.join(root, 'build/web-cmake/CMakeCache.txt'), 'utf8');
    const exceptions = /^TIDEPOP_WEB_EXCEPTIONS:BOOL=ON$/m.test(cache) ? 'caught' : 'off';
    assert.equal(await log.waitFor(/^smoke: json/), `smoke: json 3 pcg 3270867926 perlin -0.078 coroutine 10 exceptions ${exceptions}`);
    // SDL follows the CSS box (the whole 390 x 844 page) at the drawing ratio of 2 device pixels (the page's
    // pixel budget); the ball fell 8 m and rests on the floor
    const m = /output (\d+)x(\d+) ball ([\d.-]+) ([\d.-]+)/.exec(await log.waitFor(/^smoke: frames 120/));
    const r = drawingRatio(390, 844, 2);
    for (const [got, css] of [[Number(m[1]), 390], [Number(m[2]), 844]]) assert.ok(Math.abs(got - css * r) < 1, `output ${m[1]}x${m[2]}, ratio ${r}`);
    assert.equal(Number(m[3]), 5);
    assert.ok(Math.abs(Number(m[4]) - 0.5) < 0.05, `ball at height ${m[4]}`);

    // the page's loading screen has gone (this page counts no game frames: it goes a moment after the start)
    await page.waitForFunction(
        () => {
            const l = document.getElementById('loading');
            return !l || getComputedStyle(l).opacity === '0';
        },
        null,
        { timeout: 15000 },
    );
    const { png } = await screenshot(page, 'smoke.png');
    const floorTop = 844 * 0.9;
    const [sea, floor, disc, corner] = await pixels(context, png, [
        [195, 100], // background
        [195, 844 - 15], // floor strip (bottom tenth)
        [195, floorTop - 20], // the SVG disc's middle, one radius above the floor
        [5, 5], // the canvas reaches the page's corner: no page background shows
    ]);
    const near = (got, want) => got.every((v, i) => Math.abs(v - want[i]) < 12);
    assert.ok(near(sea, [0x12, 0x34, 0x56]), `background ${sea}`);
    assert.ok(near(floor, [0x20, 0xc0, 0x40]), `floor ${floor}`);
    assert.ok(near(disc, [0xff, 0x7a, 0x40]), `disc ${disc}`);
    assert.ok(near(corner, [0x12, 0x34, 0x56]), `corner ${corner}`);
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('a tap reaches SDL as a touch, relative to the canvas', async () => {
    const { context, page, log } = await open();
    await page.touchscreen.tap(97.5, 844 * 0.75);
    const [x, y] = (await log.waitFor(/^smoke: touch/)).split(' ').slice(2).map(Number);
    assert.ok(Math.abs(x - 0.25) < 0.01 && Math.abs(y - 0.75) < 0.01, `touch at ${x} ${y}`);
    await context.close();
});

test('saves in /persist survive a reload through IndexedDB', async () => {
    const { context, page, log } = await open();
    assert.equal(await log.waitFor(/^smoke: visits/), 'smoke: visits 1');
    await page.waitForFunction(() => Module.tidepop.persistent && Module.tidepop.saveSyncs >= 1);
    const again = watch(page);
    await page.reload();
    assert.equal(await again.waitFor(/^smoke: visits/), 'smoke: visits 2');
    assert.equal(await page.evaluate(() => Module.tidepop.lastSyncError), '');
    await context.close();
});

test('hiding the page pauses audio, flushes saves and tells SDL', async () => {
    const { context, page, log } = await open();
    await page.touchscreen.tap(195, 400); // the gesture that lets audio start
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    const setVisibility = (hidden) =>
        page.evaluate((hidden) => {
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);

    const syncsBefore = await page.evaluate(() => Module.tidepop.saveSyncs);
    let from = log.mark();
    await setVisibility(true);
    await log.waitFor(/^smoke: hidden/, { from });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended');
    await page.waitForFunction((n) => Module.tidepop.saveSyncs > n, syncsBefore);
    assert.deepEqual(await page.evaluate(() => [Module.tidepop.hidden, Module.tidepop.visibilityEpoch]), [true, 1]);

    from = log.mark();
    await setVisibility(false);
    await log.waitFor(/^smoke: shown/, { from });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running');
    assert.deepEqual(await page.evaluate(() => [Module.tidepop.hidden, Module.tidepop.visibilityEpoch]), [false, 2]);
    await context.close();
});
