// Lighthouse's mobile audit of the web build (make bench, scripts/perf-report): its default mobile
// settings (a 412 x 823 screen at device scale 1.75, the CPU slowed 4 times and a slow 4G network, both
// simulated from an unthrottled load), performance only, the site served as a static host serves it
// (scripts/serve), a fresh profile each run, RUNS runs in Debian's Chromium, headless with no GPU (as
// Lighthouse runs it by default here). Prints one line of JSON: the runs' medians of the score and its
// metrics, and the longest tasks and the main thread's work of the median run.
//
//   node tests/web/lighthouse/lighthouse-bench.mjs [SITE]     # default build/web
import { createServer } from 'node:net';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { onPath, root, serve } from '../harness.mjs';

const site = path.resolve(process.argv[2] || path.join(root, 'build/web'));
const RUNS = 3;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A free port for the browser's DevTools: the launcher finds a port of the browser's own choosing by
// reading its log, which the distribution's wrapper script leaves empty.
const freePort = () =>
    new Promise((resolve) => {
        const s = createServer().listen(0, '127.0.0.1', () => {
            const { port } = s.address();
            s.close(() => resolve(port));
        });
    });

async function audit(url, flags) {
    const chrome = await chromeLauncher.launch({
        port: await freePort(),
        maxConnectionRetries: 200,
        chromePath: onPath('chromium') || onPath('chromium-browser'),
        chromeFlags: ['--headless=new', '--no-sandbox', '--no-first-run', '--disable-background-networking', '--disable-sync', ...flags],
    });
    try {
        const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: ['performance'] });
        const a = lhr.audits;
        return {
            score: Math.round(lhr.categories.performance.score * 100),
            tbtMs: Math.round(a['total-blocking-time'].numericValue),
            fcpMs: Math.round(a['first-contentful-paint'].numericValue),
            lcpMs: Math.round(a['largest-contentful-paint'].numericValue),
            ttiMs: Math.round(a.interactive.numericValue),
            mainThreadMs: Math.round(a['mainthread-work-breakdown'].numericValue),
            longTasks: (a['long-tasks'].details?.items || [])
                .map((t) => Math.round(t.duration))
                .sort((x, y) => y - x)
                .slice(0, 5),
            warnings: lhr.runWarnings,
        };
    } finally {
        await chrome.kill();
    }
}

async function main() {
    const server = await serve(site);
    const result = { runs: RUNS };
    try {
        {
            const runs = [];
            for (let i = 0; i < RUNS; ++i) runs.push(await audit(server.url, ['--disable-gpu']));
            const mid = runs.find((r) => r.score === median(runs.map((x) => x.score)));
            Object.assign(result, {
                score: median(runs.map((r) => r.score)),
                scores: runs.map((r) => r.score),
                tbtMs: median(runs.map((r) => r.tbtMs)),
                fcpMs: median(runs.map((r) => r.fcpMs)),
                lcpMs: median(runs.map((r) => r.lcpMs)),
                ttiMs: median(runs.map((r) => r.ttiMs)),
                mainThreadMs: mid.mainThreadMs,
                longTasks: mid.longTasks,
                warnings: [...new Set(runs.flatMap((r) => r.warnings))],
            });
        }
    } finally {
        server.stop();
    }
    console.log(JSON.stringify(result));
}

main().catch((e) => {
    console.error(`lighthouse-bench: ${e.stack || e}`);
    process.exit(1);
});
