// The page fills the phone: the canvas takes the whole visible page on every portrait shape (bars at the
// sides only for shapes wider than 3:4), follows resizes and turns, draws at device pixels up to a budget
// of 1280 x 720 pixels (the compositor scales the rest), and hands the screen's notch and gesture-bar
// insets to the game as its safe area.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { closeSite, drawingRatio, openSite, root, screenshot, started, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

// The canvas's box in CSS pixels, its drawing buffer, and the safe area the game was given.
function canvasNow(page) {
    return page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return { box: [r.left, r.top, r.width, r.height], buffer: [c.width, c.height], safeArea: Module.tidepop.safeArea };
    });
}

function near(actual, expected, what, slack = 1) {
    assert.ok(Math.abs(actual - expected) <= slack, `${what}: ${actual}, expected ${expected}`);
}

// The buffer follows the box at `ratio` pixels per CSS pixel (SDL resizes it a frame or two after the page
// changes).
async function settled(page, width, height, ratio) {
    await page.waitForFunction(
        ([w, h]) => {
            const c = document.getElementById('canvas');
            return Math.abs(c.width - w) <= 1 && Math.abs(c.height - h) <= 1;
        },
        [width * ratio, height * ratio],
        { timeout: 10000 },
    );
}

// `query`: the address's; `ratio`: the buffer's pixels per CSS pixel expected.
const phones = [
    { name: '390x844', width: 390, height: 844, dpr: 2, mobile: true },
    { name: '412x915', width: 412, height: 915, dpr: 2.625, mobile: true },
    { name: '768x1024', width: 768, height: 1024, dpr: 2, mobile: true }, // 3:4 exactly: still no bars
    { name: '360x640', width: 360, height: 640, dpr: 1.5, mobile: true }, // within the budget: device pixels
    { name: '900x1200', width: 900, height: 1200, dpr: 1, mobile: false }, // over it at 1: still 1
    { name: '412x915-full', width: 412, height: 915, dpr: 2.625, mobile: true, query: '?drawing=full', ratio: 2.625 },
].map((s) => ({ ratio: drawingRatio(s.width, s.height, s.dpr), query: '', ...s }));

for (const shape of phones) {
    test(`on a ${shape.name} screen the canvas is the whole page, at ${shape.ratio.toFixed(2)} pixels per CSS pixel`, async () => {
        const context = await browser.newContext({
            viewport: { width: shape.width, height: shape.height },
            deviceScaleFactor: shape.dpr,
            isMobile: shape.mobile,
            hasTouch: true,
        });
        const page = await context.newPage();
        const log = watch(page);
        await page.goto(server.url + shape.query);
        await started(page, 20000, 30);
        await settled(page, shape.width, shape.height, shape.ratio);
        const c = await canvasNow(page);
        assert.deepEqual(c.box, [0, 0, shape.width, shape.height]);
        near(c.buffer[0], Math.round(shape.width * shape.ratio), 'buffer width');
        near(c.buffer[1], Math.round(shape.height * shape.ratio), 'buffer height');
        assert.deepEqual(c.safeArea, [0, 0, 0, 0], 'no insets on a screen without a notch');
        await page.waitForTimeout(1500); // the menu's opening has played
        await screenshot(page, `web-${shape.name}.png`);
        assert.deepEqual(log.problems, []);
        await context.close();
    });
}

test('shapes wider than 3:4 get bars at the sides; a resize and a turn are followed', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url);
    await started(page, 20000, 30);
    let c = await canvasNow(page);
    near(c.box[2], 540, 'a desktop window: width, 3:4 of the height');
    near(c.box[3], 720, 'a desktop window: height');
    near(c.box[0], (1280 - 540) / 2, 'centred');
    await screenshot(page, 'web-1280x720.png');

    await page.setViewportSize({ width: 412, height: 915 }); // a phone's shape, as a window resized to it
    await settled(page, 412, 915, 1);
    c = await canvasNow(page);
    assert.deepEqual(c.box, [0, 0, 412, 915]);

    await page.setViewportSize({ width: 915, height: 412 }); // turned on its side
    await settled(page, Math.round((412 * 3) / 4), 412, 1);
    c = await canvasNow(page);
    near(c.box[2], (412 * 3) / 4, 'turned: 3:4 of the height');
    near(c.box[0], (915 - (412 * 3) / 4) / 2, 'turned: centred');
    assert.deepEqual(log.problems, []);
    await context.close();
});

test("the screen's notch and gesture bar reach the game as its safe area", async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    // An iPhone-like notch and home bar, in CSS pixels, as env(safe-area-inset-*) reports them.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    const log = watch(page);
    await page.goto(server.url);
    await started(page, 20000, 30);
    await page.waitForFunction(() => Module.tidepop.safeArea && Module.tidepop.safeArea[1] > 0, null, { timeout: 5000 });
    let c = await canvasNow(page);
    assert.deepEqual(c.box, [0, 0, 390, 844], 'the canvas still covers the notch: the game keeps clear of it');
    const r = drawingRatio(390, 844, 2);
    assert.deepEqual(c.safeArea.map(Math.round), [0, Math.round(47 * r), 0, Math.round(34 * r)], 'canvas pixels');
    await page.waitForTimeout(1000);
    await screenshot(page, 'web-390x844-notch.png');

    // The insets change (the phone turned, the browser's bars moved): the game follows.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 20, bottom: 0, left: 0, right: 0 } });
    await page.waitForFunction((top) => Math.round(Module.tidepop.safeArea[1]) === top && Module.tidepop.safeArea[3] === 0, Math.round(20 * r), {
        timeout: 5000,
    });
    assert.deepEqual(log.problems, []);
    await context.close();
});
