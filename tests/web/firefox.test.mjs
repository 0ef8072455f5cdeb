// The game in a second browser engine: Debian's Firefox ESR, driven by puppeteer-core over WebDriver
// BiDi, with a window under Xvfb so that it has WebGL (Mesa). By mouse, as on a desktop: the menu, Play
// and a launch; a whole autoplayer game and its saves after a reload; a start with the server gone (the
// service worker's copy); a native recording replayed to the same state hash; a game left by a reload,
// Back, closing the tab or a link keeps its last round; Back pauses in play and leaves in the menu; and a
// daily game's link played as a challenge, answered with both results verified.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { canvasPoint, kPhone916, onPath, panelButton, root, serve, shots } from './harness.mjs';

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

// Counts of `event` in the page's trace.
const count = async (page, event) => (await trace(page, event)).length;
const until = (page, event, n, timeout = 30000) =>
    page.waitForFunction((e, n) => Module.tidepop.trace().filter((l) => l.event === e).length >= n, { timeout, polling: 50 }, event, n);
// Polls the document's own address (a page restored from the back-forward cache may not tell the driver).
const untilUrl = async (page, re) => {
    for (;;) {
        const href = await page.evaluate(() => location.href).catch(() => '');
        if (re.test(href)) return;
        await pause(50);
    }
};

// What the next start holds (the reader page credits a game cut short in memory, as a start does).
async function nextStart() {
    const { page } = await open('?dump=1');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => l.startsWith('{')), { timeout: 60000, polling: 100 });
    const saved = JSON.parse((await page.evaluate(() => Module.tidepop.output)).find((l) => l.startsWith('{')));
    await page.close();
    return saved;
}

// A game by mouse from a page before it: `rounds` whole rounds and, when `inFlight`, one more launch.
// Returns the page and the last round's kept counts.
async function playRounds(rounds, inFlight) {
    const { page } = await open('privacy.html');
    // On the player's own saves: from the menu's Play (a link's ?scene=1 plays on a scratch copy).
    await page.goto(server.url + '?trace=1');
    await started(page);
    // the menu's Play sits 520 reference pixels above the canvas's foot, whatever the page's shape
    const play = await page.evaluate(() => {
        const b = document.getElementById('canvas').getBoundingClientRect();
        return { x: b.left + b.width / 2, y: b.bottom - 520 * Math.min(b.width / 1080, b.height / 1920) };
    });
    // an interstitial the simulated network shows first closes with a button in the same place
    while (!(await trace(page, 'scene_change')).some((l) => l.build_index === 1)) {
        const frames = await page.evaluate(() => Module.tidepop.frames);
        await page.mouse.click(play.x, play.y);
        await page.waitForFunction((n) => Module.tidepop.frames > n, { polling: 16 }, frames + 30);
    }
    await until(page, 'bubble_spawned', 1, 15000);
    const xs = [540, 660, 420, 780, 300, 900];
    const launch = async (i) => {
        const launches = await count(page, 'launch');
        const x = xs[i % xs.length];
        const points = await Promise.all([0, 0.25, 0.5, 0.75, 1].map((f) => canvasPoint(page, [540 + (x - 540) * f, 1500 - 500 * f])));
        // touch comes back once the new row has risen: drag until the ball takes it
        while ((await count(page, 'launch')) === launches) {
            await page.mouse.move(points[0].x, points[0].y);
            await page.mouse.down();
            for (const p of points.slice(1)) await page.mouse.move(p.x, p.y);
            await page.mouse.up();
            const frames = await page.evaluate(() => Module.tidepop.frames);
            await page.waitForFunction((n) => Module.tidepop.frames > n, { polling: 16 }, frames + 5);
        }
    };
    // Whole rounds: `rounds` of them, and on until one has scored (the rows are not seeded on the
    // player's own saves); then, when `inFlight`, one more launch.
    // (a start that credits the game cut short before writes its record too, ended: not this game's)
    const scored = async () => (await trace(page, 'game_kept')).some((l) => !l.ended && l.score > 0);
    let i = 0;
    for (; i < 12 && (i < rounds || !(await scored())); ++i) {
        const kept = await count(page, 'game_kept');
        await launch(i);
        await until(page, 'game_kept', kept + 1);
    }
    if (inFlight) await launch(i);
    const kept = (await trace(page, 'game_kept')).filter((l) => !l.ended);
    return { page, kept: kept[kept.length - 1], all: kept, launches: await count(page, 'launch') };
}

test('Firefox: a reload, Back out of the page, closing the tab or following a link keeps the game up to its last round', async (t) => {
    const leaves = {
        reload: async (page) => {
            await page.reload();
            await started(page);
            await page.close(); // the reloaded page plays a new game: let the next one have the saves
        },
        'Back out of the page': async (page) => {
            await page.evaluate(() => history.go(-2));
            await untilUrl(page, /privacy/);
            await page.close();
        },
        'closing the tab': (page) => page.close(),
        'following a link': async (page) => {
            await page.evaluate(() => (location.href = 'privacy.html'));
            await untilUrl(page, /privacy/);
            await page.close();
        },
    };
    for (const [how, leave] of Object.entries(leaves))
        for (const inFlight of [false, true]) {
            const before = await nextStart();
            const { page, kept, all, launches } = await playRounds(3, inFlight);
            assert.ok(kept && kept.score > 0, `${how}: no round scored: ${JSON.stringify(all)} after ${launches} launches`);
            await leave(page);
            const after = await nextStart();
            const what = `${how}${inFlight ? ' in a flight' : ' after a round'}`;
            assert.ok(after.shellAmount - before.shellAmount >= kept.shell, `${what}: ${after.shellAmount - before.shellAmount} shells stored, ${kept.shell} kept`);
            assert.equal(after.playerLastScore >= kept.score, true, `${what}: last score ${after.playerLastScore}, ${kept.score} kept`);
            t.diagnostic(`${what}: score ${kept.score}, ${kept.shell} shells kept; stored ${after.shellAmount - before.shellAmount}`);
        }
});

test('Firefox: Back pauses and resumes a game; a game that ends normally stores its results once; Back in the menu leaves', async () => {
    const before = await nextStart();
    const { page } = await playRounds(2, false);
    const url = page.url();
    await page.goBack();
    await until(page, 'pause', 1, 5000);
    assert.equal(page.url(), url);
    await page.goBack();
    await until(page, 'resume', 1, 5000);
    assert.equal(page.url(), url);

    await page.keyboard.press('Escape');
    await until(page, 'pause', 2, 5000);
    // (the panel sits in the middle of the screen above the banner's strip: pressed where the button is
    // with and without it, until the game ends)
    for (const y of [770, 810, 850, 890]) {
        const end = await canvasPoint(page, [540, y]);
        await page.mouse.click(end.x, end.y);
        if (await until(page, 'game_ended_by_player', 1, 2000).then(() => true, () => false)) break;
    }
    await until(page, 'game_end', 1, 10000);
    const [done] = await trace(page, 'game_end');
    await page.goBack();
    await until(page, 'tally_done', 1, 5000);
    await page.goBack();
    await page.waitForFunction(() => Module.tidepop.trace().some((l) => l.event === 'scene_change' && l.build_index === 0), { timeout: 5000, polling: 50 });
    // our entry taken away (the popstate of its removal seen)
    await page.waitForFunction(() => !Module.tidepopHistory.pushed && !Module.tidepopHistory.removing, { timeout: 5000, polling: 50 });
    await page.evaluate(() => history.back());
    await untilUrl(page, /privacy/);
    await page.close();

    // Stored once: what the game over added, and no more at the starts after it.
    for (let i = 0; i < 2; ++i) {
        const after = await nextStart();
        assert.equal(after.shellAmount - before.shellAmount, done.shell);
        assert.equal(after.playerLastScore, done.score);
        assert.equal(after.playerPlayedCounter - before.playerPlayedCounter, 1);
        const { page: menu } = await open('');
        await started(menu);
        await menu.close();
    }
});

// A daily game of the native autoplayer, as the link --share-link prints for it.
function nativeDaily(day) {
    if (!existsSync(native)) throw new Error(`no native program at ${native}: build it first (make build) or set TIDEPOP_NATIVE`);
    const dir = mkdtempSync(path.join(os.tmpdir(), 'tidepop-ff-daily-'));
    try {
        execFileSync(native, ['--headless', '--bot', '--games', '1', '--bot-skill', '0', '--daily', day, '--data-dir', dir, '--write-data-dir'], { stdio: 'ignore' });
        return execFileSync(native, ['--share-link', '--data-dir', dir], { encoding: 'utf8' }).trim();
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}

test('Firefox: a daily game\'s link played as a challenge, the friend\'s game verified first; its answer replays natively, verified', async () => {
    const link = nativeDaily('2027-01-04');
    const friend = Number(/^replay score (\d+)$/m.exec(execFileSync(native, ['--headless', '--replay-link', link], { encoding: 'utf8' }))[1]);
    const { page, problems } = await open('?bot=1&games=1&skill=0.5&trace=1' + link.slice(link.indexOf('#')));
    await page.waitForSelector('#link-play', { visible: true, timeout: 30000 });
    await page.click('#link-play');
    await started(page);
    const output = (await page.evaluate(() => Module.tidepop.output)).join('\n');
    assert.match(output, new RegExp(`^challenge friend score ${friend}$`, 'm'));
    assert.match(output, /^challenge friend verified$/m);
    await waitForEvent(page, 'tally_done', 240000);
    const [end] = await trace(page, 'game_end');
    // the panel holds both results side by side, each verified
    await waitForEvent(page, 'challenge_panel', 60000);
    const [panel] = await trace(page, 'challenge_panel');
    assert.deepEqual([panel.friend, panel.friendVerified, panel.ownVerified], [friend, true, true]);

    // Share: the answer's link (a stand-in for the system's share sheet)
    await page.evaluate(() => Object.defineProperty(navigator, 'share', { configurable: true, value: async (d) => (window.__shared = d) }));
    const at = await panelButton(page, -215);
    for (let i = 0; !(await page.evaluate(() => !!window.__shared)); ++i) {
        assert.ok(i < 5, 'Share handed the page no link');
        await page.mouse.click(at.x, at.y);
        await page.waitForFunction(() => window.__shared, { timeout: 3000, polling: 100 }).catch(() => {});
    }
    const answer = await page.evaluate(() => window.__shared.url);
    const replay = execFileSync(native, ['--headless', '--replay-link', answer], { encoding: 'utf8' });
    assert.match(replay, new RegExp(`^replay score ${end.score}$`, 'm'));
    assert.match(replay, /^replay verified$/m);
    // and answered natively in turn, its game (the Firefox one) is the friend's, verified
    const dir = mkdtempSync(path.join(os.tmpdir(), 'tidepop-ff-answer-'));
    try {
        const next = execFileSync(native, ['--headless', '--bot', '--games', '1', '--bot-skill', '0', '--challenge-link', answer, '--data-dir', dir], { encoding: 'utf8' });
        assert.match(next, new RegExp(`^challenge friend score ${end.score}$`, 'm'));
        assert.match(next, /^challenge friend verified$/m);
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(problems, []);
    await page.close();
});
