// The game in a second browser engine: Debian's Firefox ESR, driven by puppeteer-core over WebDriver
// BiDi, with a window under Xvfb so that it has WebGL (Mesa). By mouse, as on a desktop: the menu, Play
// and a launch; a whole autoplayer game and its saves after a reload; a start with the server gone (the
// service worker's copy); and a native recording replayed to the same state hash.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { canvasPoint, kPhone916, onPath, root, serve, shots } from './harness.mjs';

const site = path.join(root, 'build/web');
const native = process.env.TIDEPOP_NATIVE || path.join(root, 'build/release/tidepop');
const served = mkdtempSync(path.join(os.tmpdir(), 'tidepop-firefox-'));
let server, browser, xvfb;

function required(name) {
    const found = onPath(name);
    if (!found) throw new Error(`no ${name} on PATH: run scripts/setup web browser`);
    return found;
}

// An X display of its own: the first free number from 90.
async function startXvfb() {
    for (let n = 90; n < 140; ++n) {
        if (existsSync(`/tmp/.X${n}-lock`)) continue;
        const proc = spawn(required('Xvfb'), [`:${n}`, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
        const up = await new Promise((resolve) => {
            const timer = setInterval(() => {
                if (existsSync(`/tmp/.X11-unix/X${n}`)) {
                    clearInterval(timer);
                    resolve(true);
                }
            }, 50);
            proc.on('exit', () => {
                clearInterval(timer);
                resolve(false);
            });
        });
        if (up) return { display: `:${n}`, stop: () => proc.kill() };
    }
    throw new Error('no free X display for Xvfb');
}

before(async () => {
    mkdirSync(shots, { recursive: true });
    if (!existsSync(path.join(site, 'index.html'))) throw new Error(`${site} has no index.html: run make web`);
    for (const f of readdirSync(site)) symlinkSync(path.join(site, f), path.join(served, f));
    server = await serve(served);
    xvfb = await startXvfb();
    browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: required('firefox-esr'),
        headless: false,
        env: { ...process.env, DISPLAY: xvfb.display },
        args: ['--width=480', '--height=960'],
        extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, 'datareporting.policy.dataSubmissionEnabled': false },
    });
});
after(async () => {
    await browser?.close();
    xvfb?.stop();
    server?.stop();
    rmSync(served, { recursive: true, force: true });
});

async function open(query = '', base = server.url) {
    const page = await browser.newPage();
    await page.setViewport({ width: kPhone916.width, height: kPhone916.height }); // it clicks by reference points
    const problems = [];
    page.on('console', (msg) => {
        // the game's own warnings (a save file not there yet) are no problem
        if (msg.type() === 'error' && !/^warning: /.test(msg.text())) problems.push(msg.text());
    });
    page.on('pageerror', (err) => problems.push(String(err)));
    await page.goto(base + query);
    return { page, problems };
}

const started = (page) => page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 10, { timeout: 60000, polling: 200 });
const trace = (page, event) => page.evaluate((e) => Module.tidepop.trace().filter((l) => !e || l.event === e), event);
const waitForEvent = (page, event, timeout = 30000) =>
    page.waitForFunction((e) => Module.tidepop.trace().some((l) => l.event === e), { timeout, polling: 200 }, event);

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('Firefox: the menu, Play and a launch by mouse, drawn with WebGL', async (t) => {
    const { page, problems } = await open('?trace=1');
    await started(page);
    assert.notEqual(await page.evaluate(() => Module.tidepop.softwareDrawing), true, 'Firefox under Xvfb has WebGL');
    await pause(1500);
    await page.screenshot({ path: path.join(shots, 'firefox-menu.png') });
    const play = await canvasPoint(page, [540, 520]);
    for (let i = 0; i < 20 && !(await trace(page, 'scene_change')).some((l) => l.build_index === 1); ++i) {
        await page.mouse.click(play.x, play.y);
        await pause(1000);
    }
    await waitForEvent(page, 'bubble_spawned', 15000);
    await pause(2000);
    const points = await Promise.all([0, 0.25, 0.5, 0.75, 1].map((f) => canvasPoint(page, [540 + 120 * f, 1500 - 500 * f])));
    await page.mouse.move(points[0].x, points[0].y);
    await page.mouse.down();
    for (const p of points.slice(1)) {
        await pause(34);
        await page.mouse.move(p.x, p.y);
    }
    await pause(34);
    await page.mouse.up();
    await waitForEvent(page, 'launch', 10000);
    await pause(1000);
    await page.screenshot({ path: path.join(shots, 'firefox-play.png') });
    const firstFrameMs = await page.evaluate(() => Module.tidepop.firstFrameMs);
    t.diagnostic(`Firefox: navigation to the first frame ${Math.round(firstFrameMs)} ms`);
    writeFileSync(path.join(shots, 'firefox.txt'), `navigation to the first frame\t${Math.round(firstFrameMs)} ms\n`);
    assert.deepEqual(problems, []);
    await page.close();
});

test('Firefox: a whole autoplayer game; the saves after a reload; a start with the server gone', async () => {
    const { page, problems } = await open('?bot=1&seed=1&skill=0&trace=1');
    await started(page);
    await waitForEvent(page, 'game_end', 240000);
    const [end] = await trace(page, 'game_end');
    assert.ok(end.score > 0, JSON.stringify(end));
    // (a page on scratch saves stores nothing in the browser: it is a 'reader')
    await page.waitForFunction(() => Module.tidepop.saveSyncs > 0 || Module.tidepop.saveRole === 'reader', { timeout: 10000, polling: 200 });
    await pause(500);
    // The autoplayer plays on scratch saves or on the player's: either way a dump after a reload reads
    // the saves the browser kept, and they are whole.
    await page.goto(server.url + '?dump=1');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => l.startsWith('{')), { timeout: 60000, polling: 200 });
    const saved = JSON.parse((await page.evaluate(() => Module.tidepop.output)).find((l) => l.startsWith('{')));
    assert.equal(typeof saved.playerHighScore, 'number');
    assert.equal(typeof saved.music, 'boolean');

    // The service worker has the site by now: with the server stopped, the game still starts.
    await page.goto(server.url);
    await started(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await pause(1000);
    server.stop();
    try {
        await page.reload();
        await started(page);
    } finally {
        server = await serve(served);
    }
    assert.deepEqual(problems, []);
    await page.close();
});

test('Firefox: a native recording replays to the native state hash', async (t) => {
    if (!existsSync(native)) throw new Error(`no native program at ${native}: build it first (make build) or set TIDEPOP_NATIVE`);
    const record = path.join(served, 'ff-run.json');
    execFileSync(native, ['--bot', '--seed', '2', '--bot-skill', '0', '--record', record], { stdio: ['ignore', 'ignore', 'inherit'] });
    const hashLine = (text) => (/^hash ([0-9a-f]{16})$/m.exec(text) || [])[1];
    const nativeHash = hashLine(execFileSync(native, ['--replay', record, '--hash'], { encoding: 'utf8' }));
    const { page, problems } = await open('?replay=ff-run.json');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => /^hash /.test(l)), { timeout: 240000, polling: 500 });
    const webHash = hashLine((await page.evaluate(() => Module.tidepop.output)).join('\n'));
    t.diagnostic(`state hash: native ${nativeHash}, Firefox ${webHash}`);
    assert.equal(webHash, nativeHash);
    assert.deepEqual(problems, []);
    await page.close();
});
