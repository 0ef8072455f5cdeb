// When the browser cannot give the game what it needs: no WebGL (the game draws in software and says so),
// no WebAssembly (the page says what to do), a file that does not arrive (the page says so and offers a
// reload). Chromium, on a phone.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { canvasPoint, kPhone916, launch, phone, root, screenshot, serve, shots, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server;
before(async () => {
    server = await serve(site);
});
after(() => server?.stop());

const trace = (page, event) => page.evaluate((e) => Module.tidepop.trace().filter((l) => !e || l.event === e), event);

function percentile(values, p) {
    const v = [...values].sort((a, b) => a - b);
    return v[Math.min(v.length - 1, Math.floor((p / 100) * v.length))];
}

test('without WebGL the game draws in software, says so, and plays a launch', async (t) => {
    const browser = await launch(['--disable-webgl', '--disable-3d-apis']);
    try {
        const context = await phone(browser, kPhone916); // it taps by reference points
        const { width, height, dpr } = kPhone916;
        const page = await context.newPage();
        const log = watch(page);
        await page.goto(server.url + '?trace=1');
        await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 10, null, { timeout: 30000 });
        assert.equal(await page.evaluate(() => Module.tidepop.softwareDrawing), true);
        await log.waitFor(/drawing in software/);
        const note = await page.evaluate(() => {
            const n = document.getElementById('note');
            return n && !n.hidden ? n.textContent : '';
        });
        assert.match(note, /slower on this device/);
        await page.waitForTimeout(1500);
        await screenshot(page, 'software-menu.png');
        const menuWork = await page.evaluate(() => Module.tidepop.frameWorkMs.slice(-60));

        // Play (through the interstitial if one shows), then a drag from beside the ball, lifted.
        const play = await canvasPoint(page, [540, 520]);
        for (let i = 0; i < 20 && !(await trace(page, 'scene_change')).some((l) => l.build_index === 1); ++i) {
            await page.touchscreen.tap(play.x, play.y);
            await page.waitForTimeout(1000);
        }
        await page.waitForFunction(() => Module.tidepop.trace().some((l) => l.event === 'bubble_spawned'), null, { timeout: 15000 });
        await page.waitForTimeout(2000);
        const cdp = await context.newCDPSession(page);
        const stroke = [0, 0.5, 1].map((f) => [540 + 120 * f, 1500 - 500 * f]);
        const points = await Promise.all(stroke.map((p) => canvasPoint(page, p)));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...points[0], id: 1 }] });
        for (const p of points.slice(1)) {
            await page.waitForTimeout(40);
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...p, id: 1 }] });
        }
        await page.waitForTimeout(40);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await page.waitForFunction(() => Module.tidepop.trace().some((l) => l.event === 'launch'), null, { timeout: 10000 });
        await page.waitForTimeout(1500);
        await screenshot(page, 'software-play.png');
        const playWork = await page.evaluate(() => Module.tidepop.frameWorkMs.slice(-60));
        const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);

        const report = [
            `software drawing at ${size[0]} x ${size[1]} pixels (${width} x ${height} CSS pixels at a ratio of ${dpr})`,
            `menu: frame work p50 ${percentile(menuWork, 50).toFixed(1)} ms, p95 ${percentile(menuWork, 95).toFixed(1)} ms`,
            `play: frame work p50 ${percentile(playWork, 50).toFixed(1)} ms, p95 ${percentile(playWork, 95).toFixed(1)} ms`,
        ];
        mkdirSync(shots, { recursive: true });
        writeFileSync(path.join(shots, 'software.txt'), report.join('\n') + '\n');
        for (const line of report) t.diagnostic(line);
        // one pixel per CSS pixel, not per device pixel
        assert.deepEqual(size, [Math.round(size[0]), Math.round(size[1])]);
        assert.ok(size[0] <= width && size[1] <= height, `the software canvas is ${size}`);
        assert.deepEqual(log.problems.filter((p) => !/no WebGL renderer/.test(p)), []);
        await context.close();
    } finally {
        await browser.close();
    }
});

test('without WebAssembly the page says so and what to do', async () => {
    const browser = await launch();
    try {
        const context = await phone(browser);
        // as in a browser that has none, or has it turned off by a policy
        await context.addInitScript(() => {
            delete window.WebAssembly;
        });
        const page = await context.newPage();
        await page.goto(server.url);
        await page.waitForTimeout(1000);
        const text = await page.evaluate(() => document.getElementById('status').textContent);
        assert.match(text, /WebAssembly is missing or turned off/);
        assert.match(text, /up-to-date Chrome, Firefox or Safari/);
        await context.close();
    } finally {
        await browser.close();
    }
});

test('a file of the game that does not arrive is named, with a reload', async () => {
    // The site without its program's WebAssembly file.
    const partial = mkdtempSync(path.join(os.tmpdir(), 'tidepop-partial-'));
    for (const f of readdirSync(site)) if (f !== 'tidepop.wasm' && f !== 'sw.js') symlinkSync(path.join(site, f), path.join(partial, f));
    const broken = await serve(partial);
    const browser = await launch();
    try {
        const context = await phone(browser);
        const page = await context.newPage();
        await page.goto(broken.url);
        await page.waitForFunction(() => /could not go on|did not arrive/.test(document.getElementById('status').textContent), null, { timeout: 30000 });
        assert.equal(await page.evaluate(() => document.querySelector('#status button').textContent), 'Reload');
        await screenshot(page, 'missing-file.png');
        await context.close();
    } finally {
        await browser.close();
        broken.stop();
        rmSync(partial, { recursive: true, force: true });
    }
});
