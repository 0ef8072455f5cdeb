// The whole game in the browser on a phone: the menu, a tap on play, a
// finger's drag that launches the ball, a whole game by the autoplayer to
// its game-over panel on scratch saves, the player's saves after a reload,
// the page's pause, the same state hash as the native program for the same
// recorded run, and the download budget.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { gzipSync } from 'node:zlib';
import { canvasPoint, kPhone916, launch, phone, playFromMenu, root, screenshot, serveWith, shots, startPlayScene, started, storedFiles, storedWhere, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
const native = process.env.TIDEPOP_NATIVE || path.join(root, 'build/release/tidepop');
// The site plus the test's own files (a recorded run), served together.
let server, browser;
before(async () => {
    server = await serveWith(site);
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.stop();
});

// Reference points map onto a 9:16 page only (harness.mjs): these tests play on one.
const phone916 = (browser) => phone(browser, kPhone916);

const trace = (page, event) => page.evaluate((e) => Module.tidepop.trace().filter((l) => !e || l.event === e), event);

// The trace lines of `event` whose fields include `fields`, once there is one.
async function waitForEvent(page, event, timeout = 30000, fields = {}) {
    const fits = (l) => Object.entries(fields).every(([k, v]) => l[k] === v);
    await page.waitForFunction(
        ({ event, fields }) => Module.tidepop.trace().some((l) => l.event === event && Object.entries(fields).every(([k, v]) => l[k] === v)),
        { event, fields },
        { timeout, polling: 100 },
    );
    return (await trace(page, event)).filter(fits);
}

// Once the ball can be aimed: the power-up buttons come back with it (after the first row's rise, and
// after every return home once the next row has risen), and no launch has come since.
async function ballReady(page) {
    await page.waitForFunction(
        () => {
            const lines = Module.tidepop.trace();
            const last = (pred) => lines.findLastIndex(pred);
            const enabled = last((l) => l.event === 'raise' && l.name === 'onButtonEnable');
            return enabled >= 0 && enabled > last((l) => l.event === 'launch');
        },
        null,
        { timeout: 30000, polling: 100 },
    );
}

// A finger's path through CDP: began at the first point, moved along the rest, lifted at the last.
async function drag(page, points, stepMs = 34) {
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await touch('touchStart', points[0]);
    for (const p of points.slice(1)) {
        await page.waitForTimeout(stepMs);
        await touch('touchMove', p);
    }
    await page.waitForTimeout(stepMs);
    await touch('touchEnd');
    await cdp.detach();
}

test('on a phone: the menu, a tap on play, a drag that launches the ball; hiding the page pauses it', async () => {
    const context = await phone916(browser);
    const page = await context.newPage();
    const log = watch(page);
    // no interval before the simulated network's first interstitial, so play meets one at once
    await page.goto(server.url + '?trace=1&adInterval=0');
    await started(page);
    await page.waitForTimeout(1500); // the title's entrance
    await screenshot(page, 'menu.png');
    // No audio device before the first touch (the browser would hold it suspended, and opening it would
    // cost the first frame); the touch opens one, and it runs.
    assert.equal(await page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audio)), false, 'audio opened before a touch');

    // Play; the advertisement the simulated network shows first closes with the button in the same place.
    const play = await canvasPoint(page, [540, 520]);
    await page.touchscreen.tap(play.x, play.y);
    await waitForEvent(page, 'ad_event', 15000, { name: 'interstitial_shown' });
    await page.waitForFunction(() => !!(Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode) && Module.SDL2.audioContext.state === 'running', null, { timeout: 15000, polling: 100 });
    await page.waitForTimeout(500);
    await screenshot(page, 'advertisement.png');
    // its close button comes after a moment
    for (let i = 0; i < 15 && !(await trace(page, 'scene_change')).some((l) => l.build_index === 1); ++i) {
        await page.touchscreen.tap(play.x, play.y);
        await page.waitForTimeout(1000);
    }
    await waitForEvent(page, 'scene_change', 5000, { build_index: 1 });
    await waitForEvent(page, 'bubble_spawned', 15000);
    await ballReady(page);
    await screenshot(page, 'play.png');

    // From the ball's side, pulled down towards the bubbles, then lifted; the ball flies the
    // way of the pull. A shot that slips between two bubbles is followed by another once the
    // ball is home, aimed elsewhere.
    let hit = false;
    const launches = [];
    for (const x of [540, 660, 420, 780]) {
        await ballReady(page);
        const homes = (await trace(page, 'ball_home')).length;
        const stroke = [0, 0.25, 0.5, 0.75, 1].map((f) => [540 + (x - 540) * f, 1500 - 500 * f]);
        await drag(page, await Promise.all(stroke.map((p) => canvasPoint(page, p))));
        await page.waitForFunction((n) => Module.tidepop.trace().filter((l) => l.event === 'launch').length > n, launches.length, {
            timeout: 10000,
            polling: 100,
        });
        const all = await trace(page, 'launch');
        launches.push(all[all.length - 1]);
        assert.equal(all.length, launches.length, 'one drag, one launch');
        assert.ok(all[all.length - 1].power > 0, JSON.stringify(all));
        await page.waitForFunction(
            (homes) => Module.tidepop.trace().some((l) => l.event === 'bubble_hit' || l.event === 'bubble_burst') || Module.tidepop.trace().filter((l) => l.event === 'ball_home').length > homes,
            homes,
            { timeout: 30000, polling: 100 },
        );
        if ((await trace(page)).some((l) => l.event === 'bubble_hit' || l.event === 'bubble_burst')) {
            hit = true;
            break;
        }
    }
    assert.ok(hit, `no bubble hit after the launches ${JSON.stringify(launches)}`);

    // Hidden: no frames are run (no game time passes) and the audio context is suspended.
    const hide = (hidden) =>
        page.evaluate((hidden) => {
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
    await hide(true);
    await page.waitForTimeout(200);
    const pausedAt = await page.evaluate(() => Module.tidepop.frames);
    await page.waitForTimeout(1000);
    const paused = await page.evaluate(() => ({ frames: Module.tidepop.frames, audio: Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state }));
    assert.equal(paused.frames, pausedAt, 'frames ran while the page was hidden');
    if (paused.audio) assert.notEqual(paused.audio, 'running');
    await hide(false);
    await page.waitForFunction((n) => Module.tidepop.frames > n + 10, pausedAt, { timeout: 10000 });

    // the ball's bubbles buzz the phone where it can (a finger has touched the page by now)
    assert.ok((await page.evaluate(() => Module.tidepop.vibrations)).length > 0, 'no vibration asked for');
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('the autoplayer plays a whole game to its game-over panel on a scratch copy; the player\'s saves are untouched and a reload keeps them', async () => {
    const context = await phone916(browser);
    const page = await context.newPage();
    const log = watch(page);
    // The player's own saves: a game started, and by touch: settings, music off, back.
    await startPlayScene(page, server.url);
    await page.goto(server.url + '?trace=1');
    await started(page);
    await page.waitForTimeout(1000);
    for (const at of [
        [950, 265],
        [853, 1349],
        [160, 1614],
    ]) {
        const p = await canvasPoint(page, at);
        await page.touchscreen.tap(p.x, p.y);
        await page.waitForTimeout(700);
    }
    await waitForEvent(page, 'save_written', 5000, { id: 'SETTING' });
    await storedWhere(page, (v) => v.music === false);
    const before = await storedFiles(page);

    await page.goto(server.url + '?bot=1&seed=1&skill=0&trace=1');
    await started(page);
    const [end] = await waitForEvent(page, 'game_end', 240000);
    assert.ok(end.score > 0 && end.best === end.score, JSON.stringify(end));
    assert.ok((await trace(page, 'launch')).length >= 5);
    // its game was saved, on its own copy
    await waitForEvent(page, 'save_written', 5000, { id: 'SAVE2' });
    await page.waitForTimeout(1500);
    await screenshot(page, 'gameover.png');
    await page.evaluate(() => Module.tidepop.syncSaves());
    await page.waitForTimeout(500);
    assert.deepEqual(await storedFiles(page), before, 'the autoplayer changed the player\'s saves');

    await page.goto(server.url + '?dump=1');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => l.startsWith('{')), null, { timeout: 30000 });
    const saved = JSON.parse((await page.evaluate(() => Module.tidepop.output)).find((l) => l.startsWith('{')));
    // the autoplayer played on a scratch copy: the player's saves are as the player left them
    assert.equal(saved.playerHighScore, 0);
    assert.equal(saved.playerPlayedCounter, 1);
    assert.equal(saved.shellAmount, 0);
    assert.equal(saved.music, false);
    assert.equal(saved.sound, true);
    assert.equal(saved.vibration, true);
    assert.equal(await page.evaluate(() => Module.tidepop.persistent), true);
    // --dump-data says which records the player has not saved yet (SAVE1), and a player who never chose a
    // seascape has no SAVE3
    assert.deepEqual(log.problems.filter((p) => !/no file \/persist\/SAVE[123],/.test(p)), []);
    await context.close();
});

test('a recorded run replayed in the browser ends in the native state hash', async (t) => {
    if (!existsSync(native)) throw new Error(`no native program at ${native}: build it first (make build) or set TIDEPOP_NATIVE`);
    const record = path.join(server.folder, 'run.json');
    execFileSync(native, ['--bot', '--seed', '1', '--bot-skill', '0', '--record', record], { stdio: ['ignore', 'ignore', 'inherit'] });
    const hashLine = (text) => (/^hash ([0-9a-f]{16})$/m.exec(text) || [])[1];
    const nativeHash = hashLine(execFileSync(native, ['--replay', record, '--hash'], { encoding: 'utf8' }));
    assert.ok(nativeHash, 'the native replay printed no hash');

    const context = await phone916(browser);
    const page = await context.newPage();
    const log = watch(page);
    await page.goto(server.url + '?replay=run.json');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => /^hash /.test(l)), null, { timeout: 240000, polling: 500 });
    const webHash = hashLine((await page.evaluate(() => Module.tidepop.output)).join('\n'));
    t.diagnostic(`state hash: native ${nativeHash}, browser ${webHash}`);
    assert.equal(webHash, nativeHash);
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('the download fits its budget; navigation to the first frame measured', async (t) => {
    // the build's precompressed copies (.gz, .br) are the same files in other encodings
    const files = readdirSync(site).filter((f) => statSync(path.join(site, f)).isFile() && !/\.(gz|br)$/.test(f));
    let raw = 0;
    let gz = 0;
    const rows = [];
    for (const f of files.sort()) {
        const bytes = readFileSync(path.join(site, f));
        const z = gzipSync(bytes, { level: 9 }).length;
        raw += bytes.length;
        gz += z;
        rows.push(`${f}\t${bytes.length}\t${z}`);
    }
    rows.push(`all\t${raw}\t${gz}`);

    const context = await phone916(browser);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.firstFrameMs !== null, null, { timeout: 30000 });
    const firstFrameMs = await page.evaluate(() => Module.tidepop.firstFrameMs);
    await context.close();

    const report = `file\tbytes\tgzip -9\n${rows.join('\n')}\nnavigation to first frame\t${Math.round(firstFrameMs)} ms\n`;
    mkdirSync(shots, { recursive: true });
    writeFileSync(path.join(shots, 'figures.tsv'), report);
    for (const line of report.trim().split('\n')) t.diagnostic(line.replaceAll('\t', '  '));
    // the whole download, gzip-compressed as a host would send it: under 1.5 MB (aim: 1 MB)
    assert.ok(gz < 1.5e6, `the site is ${gz} bytes gzip-compressed, over the 1.5 MB budget`);
});

test('the back gesture and hiding pause a game; leaving the page keeps what the game earned', async () => {
    const context = await phone(browser);
    // As the installed page (no browser bar): there the browser's back is the game's back gesture.
    await context.addInitScript(() => {
        const real = window.matchMedia.bind(window);
        window.matchMedia = (q) =>
            /display-mode: standalone/.test(q) ? { matches: true, media: q, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} } : real(q);
    });
    const page = await context.newPage();
    const log = watch(page);
    // By the menu's Play: a query that starts the play scene (?scene=1) would play on scratch saves.
    await page.goto(server.url + '?trace=1');
    await started(page);
    await playFromMenu(page, 1);
    await waitForEvent(page, 'bubble_spawned', 15000);
    for (const x of [540, 660, 420, 780, 300, 900]) {
        if ((await trace(page, 'bubble_burst')).length) break;
        await ballReady(page);
        const homes = (await trace(page, 'ball_home')).length;
        const stroke = [0, 0.25, 0.5, 0.75, 1].map((f) => [540 + (x - 540) * f, 1500 - 500 * f]);
        await drag(page, await Promise.all(stroke.map((p) => canvasPoint(page, p))));
        await page.waitForFunction((homes) => Module.tidepop.trace().filter((l) => l.event === 'ball_home').length > homes, homes, { timeout: 30000, polling: 100 });
    }
    assert.ok((await trace(page, 'bubble_burst')).length > 0, 'no bubble burst');

    // Escape pauses: nothing happens in the game meanwhile.
    const count = async (event) => (await trace(page, event)).length;
    await page.keyboard.press('Escape');
    await waitForEvent(page, 'pause', 5000);
    await page.waitForTimeout(300);
    const lines = (await trace(page)).length;
    await page.waitForTimeout(1500);
    assert.equal((await trace(page)).length, lines, 'the game went on while paused');
    await screenshot(page, 'pause.png');

    // The installed page's back: resumes, and pauses again.
    await page.evaluate(() => history.back());
    await waitForEvent(page, 'resume', 5000);
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => Module.tidepop.trace().filter((l) => l.event === 'pause').length === 2, null, { timeout: 5000, polling: 100 });
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => Module.tidepop.trace().filter((l) => l.event === 'resume').length === 2, null, { timeout: 5000, polling: 100 });

    // Hidden and shown again: paused, and the panel waits for the player.
    const hide = (hidden) =>
        page.evaluate((hidden) => {
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
    await hide(true);
    await page.waitForTimeout(300);
    await hide(false);
    await page.waitForFunction(() => Module.tidepop.trace().filter((l) => l.event === 'pause').length === 3, null, { timeout: 5000, polling: 100 });
    assert.equal(await count('game_left'), 0, 'hiding stores nothing');

    // Leaving the page stores the game's results, as its game over would.
    const scores = await trace(page, 'score');
    const shells = await trace(page, 'shell');
    // shells on their way to the counter when the game paused are counted as the game is left
    const flying = (await trace(page, 'shell_placed')).length - (await trace(page, 'shell_counted')).length;
    const syncs = await page.evaluate(() => Module.tidepop.saveSyncs);
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
    const [left] = await waitForEvent(page, 'game_left', 5000);
    assert.equal(left.score, scores[scores.length - 1].score);
    const counted = shells.length ? shells[shells.length - 1].shell : 0;
    assert.ok(left.shell >= counted && left.shell <= counted + flying, `left with ${left.shell} shells, ${counted} counted, ${flying} flying`);
    assert.ok(left.score > 0);
    // The write to IndexedDB may have to wait for one already under way (the hide's): let both finish.
    await page.waitForTimeout(2000);
    assert.ok((await page.evaluate(() => Module.tidepop.saveSyncs)) > syncs);

    // The page stayed (as one kept in the back-forward cache does): End game on the pause panel, the back
    // hurries the tally and then takes the way to the menu, where the back is the browser's again.
    // (the panel sits in the screen above the banner's strip, so its height depends on the banner: pressed
    // where the button is for each, until the game ends)
    for (const y of [770, 830, 880]) {
        const end = await canvasPoint(page, [540, y]);
        await page.touchscreen.tap(end.x, end.y);
        if ((await waitForEvent(page, 'game_end', 3000).catch(() => null)) !== null) break;
    }
    await waitForEvent(page, 'game_end', 5000);
    await page.evaluate(() => history.back());
    await waitForEvent(page, 'tally_done', 5000);
    await page.evaluate(() => history.back());
    await waitForEvent(page, 'scene_change', 5000, { build_index: 0 });
    await page.waitForFunction(() => Module.tidepopHistory.pushed === false, null, { timeout: 5000 });
    assert.deepEqual(log.problems, []);

    // Another page: the game over stored the same results, the shells counted once.
    await page.goto(server.url + '?dump=1');
    await page.waitForFunction(() => Module.tidepop && Module.tidepop.output.some((l) => l.startsWith('{')), null, { timeout: 30000 });
    const saved = JSON.parse((await page.evaluate(() => Module.tidepop.output)).find((l) => l.startsWith('{')));
    assert.equal(saved.playerLastScore, left.score);
    assert.equal(saved.playerHighScore, left.score);
    assert.equal(saved.shellAmount, left.shell);
    assert.equal(saved.playerPlayedCounter, 1);
    await context.close();
});
