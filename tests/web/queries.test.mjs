// The page's address as a hostile or careless sender writes it: a query the game refuses says why on the
// page, offers the game itself and lets go of the play; a query that changes the game (its scene, its seed,
// the advertisements' interval) plays on a copy of the player's saves that is never stored, and takes no
// play lock; ?trace=1, which changes nothing, plays on the player's own.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { closeSite, kPhone916, openSite, phone, playFromMenu, root, screenshot, started, storedFiles, storeRecords, watch } from './harness.mjs';

const site = path.join(root, 'build/web');
let server, browser;
before(async () => ({ server, browser } = await openSite(site)));
after(() => closeSite({ server, browser }));

const role = (page) => page.evaluate(() => Module.tidepop.saveRole);
const kSave2 = { playerLastScore: 380, playerHighScore: 825, playerPlayedCounter: 6 };

// The trace's events of one name, once one is there.
async function traced(page, event, fits = () => true) {
    await page.waitForFunction(([event, fits]) => Module.tidepop.trace().some((l) => l.event === event && new Function('l', 'return ' + fits)(l)), [event, String(fits)], { timeout: 20000 });
}

test('a query the game refuses says why on the page, links to the game, and leaves the play to the next tab', async () => {
    const context = await phone(browser, kPhone916);
    const cases = [
        ['?scene=2', /cannot open this address: .*--scene/],
        ['?seed=' + '9'.repeat(30), /cannot open this address: .*--seed/],
        ['?adInterval=' + '9'.repeat(20), /cannot open this address: .*--ad-interval/],
        ['?bot=1&games=' + '9'.repeat(12), /cannot open this address: .*--games/],
        ['?daily=2026-12-31', /cannot open this address: .*--daily: 2026-12-31 is before the first daily game/],
    ];
    for (const [query, reason] of cases) {
        const page = await context.newPage();
        const log = watch(page);
        await page.goto(server.url + query);
        const refusal = page.locator('#refusal');
        await refusal.waitFor({ state: 'visible', timeout: 20000 });
        const text = await refusal.innerText();
        assert.match(text, reason, query);
        assert.doesNotMatch(text, /usage|\/work\/|\.cpp/, `${query}: a reason, not the usage or a build path`);
        assert.equal(await refusal.locator('a').getAttribute('href'), '/', query);
        assert.ok(log.lines.some((l) => /usage: tidepop/.test(l)), `${query}: the console keeps the whole usage`);
        if (query === '?scene=2') await screenshot(page, 'refused-query.png');

        // the player's next tab plays at once: nothing holds the play
        const next = await context.newPage();
        await next.goto(server.url);
        await started(next);
        assert.equal(await role(next), 'player', query);
        await next.close();
        await page.close();
    }
    await context.close();
});

test('a query that changes the game plays on a copy of the saves and holds no play; ?trace=1 plays on the player\'s', async () => {
    const context = await phone(browser, kPhone916);
    const other = await context.newPage();
    await other.goto(server.url + 'manifest.webmanifest');
    await storeRecords(other, { SAVE2: kSave2 });
    const before = await storedFiles(other);

    // the play scene at once, with a seed: it counts a game, in its copy only
    const link = await context.newPage();
    await link.goto(server.url + '?scene=1&seed=3&adInterval=0&trace=1');
    await started(link);
    await traced(link, 'save_written', (l) => l.id === 'SAVE2');
    assert.equal(await role(link), 'reader');
    assert.match(await link.locator('#save-notice').innerText(), /copy of your progress/);
    // a tab of the player's own beside it plays, and the stored files are as they were
    const own = await context.newPage();
    await own.goto(server.url + '?trace=1');
    await started(own);
    assert.equal(await role(own), 'player');
    await link.evaluate(() => Module.tidepop.syncSaves());
    await link.close({ runBeforeUnload: true });
    assert.deepEqual(await storedFiles(other), before);

    // ?trace=1 changes nothing: the player's tab saves as ever (the play scene's start counts a game)
    assert.equal((await playFromMenu(own, 7)).playerHighScore, 825);
    await context.close();
});
