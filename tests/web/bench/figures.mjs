// The page's figures for docs/performance.md: its size gzipped, the time from load to the first
// menu frame, and the share of the main thread that a running game leaves free.
// Run after scripts/web-build: node tests/web/bench/figures.mjs
import {readFileSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {GamePage, openSite, until} from '../support/page.mjs';

const site = resolve(dirname(fileURLToPath(import.meta.url)), '../../../build-web/site');
const kRuns = 5;
const kGameSeconds = 10;

function pageSize() {
  const sizes = {};
  for (const name of ['index.html', 'karomzun.js', 'karomzun.wasm', 'karomzun.data']) {
    sizes[name] = gzipSync(readFileSync(resolve(site, name)), {level: 9}).length;
  }
  return sizes;
}

// Notes the page time of the first picture that shows the level's green label.
function watchFirstMenu() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(image, ...rest) {
    if (window.karomFirstMenu === undefined) {
      let green = 0;
      for (let y = 270; y <= 302; ++y) {
        for (let x = 370; x <= 590; ++x) {
          const i = (y * image.width + x) * 4;
          green += image.data[i] === 0 && image.data[i + 1] === 0xAA && image.data[i + 2] === 0;
        }
      }
      if (green > 40) window.karomFirstMenu = performance.now();
    }
    return put.call(this, image, ...rest);
  };
}

async function firstMenuMillis(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(watchFirstMenu);
  const game = await GamePage.open(context, url);
  const ms = await until(() => game.page.evaluate(() => window.karomFirstMenu), 10000, 'menu');
  await context.close();
  return ms;
}

// Chromium's own count of the main thread's busy time, over a stretch of a game.
async function freeShareInGame(browser, url) {
  const context = await browser.newContext();
  const game = await GamePage.open(context, url);
  await until(() => game.page.evaluate(() => window.karomEnded === undefined), 10000, 'page');
  await new Promise(done => setTimeout(done, 1000));
  await game.click(200, 327);  // "JUGAR"
  await new Promise(done => setTimeout(done, 1000));
  const cdp = await context.newCDPSession(game.page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    const get = name => metrics.find(m => m.name === name).value;
    return {task: get('TaskDuration'), at: get('Timestamp')};
  };
  const start = await busy();
  await new Promise(done => setTimeout(done, kGameSeconds * 1000));
  const end = await busy();
  await context.close();
  return 1 - (end.task - start.task) / (end.at - start.at);
}

const median = values => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

const {browser, url, close} = await openSite();
try {
  const sizes = pageSize();
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log('gzipped bytes:', JSON.stringify(sizes), 'total', total);
  const loads = [];
  for (let i = 0; i < kRuns; ++i) loads.push(await firstMenuMillis(browser, url));
  console.log(`load to first menu frame: median ${median(loads).toFixed(0)} ms of`,
              loads.map(ms => ms.toFixed(0)).join(', '));
  const free = [];
  for (let i = 0; i < 3; ++i) free.push(await freeShareInGame(browser, url));
  console.log(`main thread free during a game: median ${(100 * median(free)).toFixed(1)} % of`,
              free.map(f => (100 * f).toFixed(1)).join(', '));
} finally {
  await close();
}
