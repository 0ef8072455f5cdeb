// The real advertisement network's side of the page, in a build with a
// publisher id (build/web-ads: make web-ads), against a stand-in of the
// network's loader that follows the Ad Placement API's documented contract
// (ad-standin.js, served beside the site on 127.0.0.1): consent first, the
// interstitial before play, the rewarded bonus, the banner, and how each
// outcome of a placement reaches the game, and nothing at all with
// advertisements off.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { canvasPoint, kPhone916, launch, phone, root, screenshot, serveWith, watch } from './harness.mjs';

const site = path.join(root, 'build/web-ads');
const here = path.dirname(fileURLToPath(import.meta.url));
let server, browser;
before(async () => {
    server = await serveWith(site, { 'ad-standin.js': path.join(here, 'ad-standin.js') });
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.stop();
});

// A 9:16 phone page (where the game's reference points are known) with the stand-in told what to do;
// every request it makes is kept.
async function open(standin, query = '') {
    const context = await phone(browser, kPhone916);
    await context.addInitScript((s) => {
        window.standin = s;
    }, standin);
    const page = await context.newPage();
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    const log = watch(page);
    await page.goto(server.url + '?trace=1' + query);
    await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 10, null, { timeout: 30000 });
    return { context, page, log, requests };
}

const trace = (page) => page.evaluate(() => Module.tidepop.trace());
const standinLog = (page) => page.evaluate(() => window.standin.log);
async function until(page, fn, arg, timeout = 15000) {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
}
const traced = (page, event, fields = {}, timeout) =>
    until(
        page,
        ({ event, fields }) => Module.tidepop.trace().some((l) => l.event === event && Object.entries(fields).every(([k, v]) => l[k] === v)),
        { event, fields },
        timeout,
    );
const logged = (page, line, timeout) => until(page, (line) => window.standin.log.includes(line), line, timeout);

// A tap at a point of the game's 1080 x 1920 reference screen.
async function tap(page, at) {
    const p = await canvasPoint(page, at);
    await page.touchscreen.tap(p.x, p.y);
}
const PLAY = [540, 520];
const BONUS = [540, 860];
const CLAM = [540, 920]; // the middle one of the prize draw

// The prize draw after a reward: a clam picked, the prize shown, the panel gone.
async function pickClam(page) {
    await page.waitForTimeout(1000);
    await tap(page, CLAM);
    await traced(page, 'prize');
    await page.waitForTimeout(3000);
}

test('with a publisher id: consent first, then the bonus video, the interstitial before play and the banner', async () => {
    const { context, page, log, requests } = await open({ consent: 'pending' });
    await page.waitForTimeout(1500);
    // The consent message is up: the network has been loaded and asked nothing.
    assert.deepEqual(await standinLog(page), ['loaded on']);
    await page.evaluate(() => window.standin.decide());
    await logged(page, 'adConfig on on');
    await logged(page, 'adBreak reward bonus');

    // The bonus: offered by beforeReward, watched to its end, rewarded with the prize draw.
    await traced(page, 'bonus_ready', {}, 10000);
    await tap(page, BONUS);
    await page.waitForSelector('#standin-ad', { timeout: 5000 });
    await screenshot(page, 'ads-rewarded.png');
    await traced(page, 'bonus_rewarded');
    assert.ok((await standinLog(page)).includes('done reward viewed'));

    // Play: the first placement is the network's 'start'; the play scene comes when it is done.
    await pickClam(page);
    await tap(page, PLAY);
    await logged(page, 'adBreak start play');
    await page.waitForSelector('#standin-ad', { timeout: 5000 });
    assert.ok(!(await trace(page)).some((l) => l.event === 'scene_change' && l.build_index === 1), 'in under the ad');
    await traced(page, 'ad_event', { name: 'interstitial_closed' });
    await traced(page, 'scene_change', { build_index: 1 });

    // The banner: a display unit with the build's publisher id and slot, in the strip below the game.
    await logged(page, 'banner ca-pub-0000000000000000 1234567890 filled');
    await traced(page, 'ad_event', { name: 'banner_loaded' });
    await until(page, () => document.querySelector('#ad-banner:not(.waiting)'));
    const strip = await page.evaluate(() => {
        const b = document.getElementById('ad-banner').getBoundingClientRect();
        const c = document.getElementById('canvas').getBoundingClientRect();
        return { strip: [b.left, b.bottom, b.width, b.height], canvas: [c.left, c.bottom, c.width, c.height] };
    });
    assert.ok(Math.abs(strip.strip[1] - strip.canvas[1]) < 1 && Math.abs(strip.strip[2] - strip.canvas[2]) < 1, JSON.stringify(strip));
    // the strip's height is the game's own (160 reference pixels at the interface's scale)
    assert.ok(strip.strip[3] > 30 && strip.strip[3] < strip.canvas[3] / 8, JSON.stringify(strip));
    await screenshot(page, 'ads-banner.png');

    // Nothing but the site's own files (the stand-in among them) was fetched, and the policy held.
    assert.deepEqual(requests.filter((u) => !u.startsWith(server.url)), []);
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('one press of Play always plays, whatever the interstitial\'s break ends with', async () => {
    // Every breakStatus an interstitial's break can end with, and a break that never answers (given up
    // after a few seconds); two presses where the second lands while the break is out.
    const cases = [
        { interstitial: ['viewed'], shown: true },
        { interstitial: ['viewed'], shown: true, presses: 2, showDelayMs: 800 },
        { interstitial: ['notReady'] },
        { interstitial: ['noAdPreloaded'] },
        { interstitial: ['frequencyCapped'] },
        { interstitial: ['error'] },
        { interstitial: ['timeout'] },
        { interstitial: ['other'] },
        { interstitial: ['hang'] },
        { interstitial: ['hang'], presses: 2 },
    ];
    for (const c of cases) {
        const what = JSON.stringify(c);
        const { context, page, log } = await open({ consent: 'given', interstitial: c.interstitial, reward: ['noAdPreloaded'], showDelayMs: c.showDelayMs });
        await logged(page, 'adConfig on on');
        await traced(page, 'ad_event', { name: 'interstitial_ready' });
        await tap(page, PLAY);
        await logged(page, 'adBreak start play');
        if (c.presses === 2) await tap(page, PLAY);
        if (c.shown) {
            await traced(page, 'ad_event', { name: 'interstitial_closed' });
            await traced(page, 'scene_change', { build_index: 1 });
            const t = await trace(page);
            const at = (f) => t.findIndex(f);
            const shown = at((l) => l.event === 'ad_event' && l.name === 'interstitial_shown');
            const closed = at((l) => l.event === 'ad_event' && l.name === 'interstitial_closed');
            const play = at((l) => l.event === 'scene_change' && l.build_index === 1);
            assert.ok(shown >= 0 && shown < closed && closed < play, 'the ad, then play: ' + what);
        } else if (c.interstitial[0] !== 'hang') {
            await logged(page, 'done start ' + c.interstitial[0]);
        }
        await traced(page, 'scene_change', { build_index: 1 }, 15000);
        const lines = await standinLog(page);
        assert.equal(lines.filter((l) => /^adBreak (start|next)/.test(l)).length, 1, what + '\n' + lines.join('\n'));
        assert.ok(!(await trace(page)).some((l) => l.event === 'ad_event' && l.name === 'interstitial_load_failed'), what);
        assert.deepEqual(log.problems, [], what);
        await context.close();
    }
});

test('each outcome of the bonus video reaches the game as its events say', async () => {
    const cases = [
        // only a video watched to its end is rewarded; no fill leaves the button waiting
        { reward: ['viewed'], rewarded: true },
        { reward: ['dismissed'], rewarded: false },
        { reward: ['noAdPreloaded', 'noAdPreloaded'], ready: false },
    ];
    for (const c of cases) {
        const { context, page, log } = await open({ consent: 'given', reward: c.reward });
        const what = JSON.stringify(c);
        await logged(page, 'adConfig on on');
        if (c.ready === false) {
            await logged(page, 'done reward noAdPreloaded');
            await page.waitForTimeout(2000);
            assert.ok(!(await trace(page)).some((l) => l.event === 'bonus_ready'), what);
        } else {
            await traced(page, 'bonus_ready', {}, 10000);
            await tap(page, BONUS);
            await logged(page, 'done reward ' + c.reward[0]);
            await page.waitForTimeout(1000);
            assert.equal((await trace(page)).some((l) => l.event === 'bonus_rewarded'), c.rewarded, what);
        }
        assert.deepEqual(log.problems, [], what);
        await context.close();
    }
});

test('a second press of the bonus while its video is on its way asks the network once', async () => {
    // The stand-in takes a while from the call to the ad: both presses land in that moment.
    const { context, page, log } = await open({ consent: 'none', showDelayMs: 800, reward: ['viewed'] });
    await logged(page, 'adConfig on on', 10000); // no consent API here: after a short wait for one
    await traced(page, 'bonus_ready', {}, 10000);
    await tap(page, BONUS);
    await tap(page, BONUS);
    await traced(page, 'bonus_rewarded');
    assert.equal((await standinLog(page)).filter((l) => l === 'showAdFn').length, 1);

    assert.deepEqual(log.problems, []);
    await context.close();
});

test('the page is muted inside beforeAd and sounds again after the ad', async () => {
    const { context, page, log } = await open({ consent: 'given', reward: ['noAdPreloaded'], adMs: 600 });
    await logged(page, 'adConfig on on');
    await traced(page, 'ad_event', { name: 'interstitial_ready' });
    await tap(page, PLAY); // the touch also lets the page's audio start
    await until(page, () => window.standin.log.some((l) => l.startsWith('beforeAd audio')));
    const lines = await standinLog(page);
    assert.ok(lines.includes('beforeAd audio running muted'), lines.join('\n'));
    await traced(page, 'ad_event', { name: 'interstitial_closed' });
    await until(page, () => Module.SDL2.audioContext.state === 'running');
    assert.deepEqual(log.problems, []);
    await context.close();
});

// Taps `at` until `done` holds in the page: a screen that is still sliding in may miss a tap.
async function tapUntil(page, at, done, arg) {
    for (let i = 0; i < 20; i++) {
        await tap(page, at);
        try {
            return await until(page, done, arg, 1000);
        } catch {}
    }
    throw new Error('no answer to taps at ' + at);
}

test('the network hears the game\'s sound: at each switch, and at start from the saved settings', async () => {
    const { context, page, log } = await open({ consent: 'given', reward: ['noAdPreloaded'] });
    await logged(page, 'adConfig on on');
    const SETTINGS = [950, 265];
    const MUSIC_OFF = [853, 1349];
    const SOUND_OFF = [853, 1099];
    const saves = (await trace(page)).filter((l) => l.event === 'save_written' && l.id === 'SETTING').length;
    await tap(page, SETTINGS);
    // music off, sound still on: the game still sounds
    await tapUntil(page, MUSIC_OFF, (n) => Module.tidepop.trace().filter((l) => l.event === 'save_written' && l.id === 'SETTING').length > n, saves);
    // then sound off too: silent
    await tapUntil(page, SOUND_OFF, () => window.standin.log.includes('adConfig  off'));
    assert.deepEqual((await standinLog(page)).filter((l) => l.startsWith('adConfig')), ['adConfig on on', 'adConfig  off']);

    // Saved silent, the first adConfig after a reload says so.
    await page.evaluate(async () => {
        const done = Module.tidepop.saveSyncs;
        Module.tidepop.syncSaves();
        while (Module.tidepop.saveSyncs === done) await new Promise((r) => setTimeout(r, 50));
    });
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 10, null, { timeout: 30000 });
    await logged(page, 'adConfig on off');
    assert.deepEqual(log.problems, []);
    await context.close();
});

test('with advertisements off in the saved settings the network is not even loaded', async () => {
    const { context, page, requests } = await open({ consent: 'given' });
    // The player's settings as the game saves them, showAds off, written through to the browser's storage.
    await page.evaluate(async () => {
        const json = JSON.stringify({ music: true, sound: true, vibration: true, showAds: false });
        FS.writeFile('/persist/SETTING', '\ufeff' + JSON.stringify(json));
        const done = Module.tidepop.saveSyncs;
        Module.tidepop.syncSaves();
        while (Module.tidepop.saveSyncs === done) await new Promise((r) => setTimeout(r, 50));
    });
    requests.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.tidepop && Module.tidepop.frames >= 10, null, { timeout: 30000 });
    await page.waitForTimeout(4000); // longer than the wait for a consent API
    await tap(page, PLAY);
    await traced(page, 'scene_change', { build_index: 1 }, 5000);
    await page.waitForTimeout(1000);
    assert.equal(await page.evaluate(() => window.standin.log), undefined, 'the stand-in never ran');
    assert.deepEqual(requests.filter((u) => /ad-standin/.test(u)), []);
    assert.ok(!(await trace(page)).some((l) => l.event === 'ad_request'), 'nothing asked of the network');
    await context.close();
});
