// The page's figures for docs/performance.md: its size gzipped, the time from load to the first
// menu frame (on this machine, and on a phone's screen, processor and network, first and second
// visit). What the main thread costs while the game idles is idle.mjs's.
// Run after scripts/web-build: node tests/web/bench/figures.mjs
import {readdirSync, readFileSync} from 'node:fs';
import {dirname, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {devices} from 'playwright-core';

import {GamePage, openSite, until} from '../support/page.mjs';

const site = resolve(dirname(fileURLToPath(import.meta.url)), '../../../build-web/site');
const kRuns = 5;
// A mid-range phone as Lighthouse's mobile preset takes it: a processor 4 times slower than this
// machine's, and a slow 4G network.
const kPhone = devices['Pixel 7'];
const kPhoneSlowdown = 4;
const kPhoneNetwork = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                       uploadThroughput: 750e3 / 8};

function pageSize() {
  const sizes = {};
  for (const name of readdirSync(site).sort()) {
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

async function phoneMenuMillis(context, url) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: kPhoneSlowdown});
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kPhoneNetwork);
  await page.goto(url);
  const ms = await until(() => page.evaluate(() => window.karomFirstMenu), 30000, 'menu');
  await page.close();
  return ms;
}

// A fresh phone's first visit, then its second once the service worker keeps the page.
async function phoneVisitsMillis(browser, url) {
  const context = await browser.newContext(kPhone);
  await context.addInitScript(watchFirstMenu);
  const first = await phoneMenuMillis(context, url);
  const page = await context.newPage();
  await page.goto(url);
  await until(() => page.evaluate(() => navigator.serviceWorker.controller !== null), 30000,
              'the service worker in control');
  await page.close();
  const second = await phoneMenuMillis(context, url);
  await context.close();
  return {first, second};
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
  const phone = [];
  for (let i = 0; i < kRuns; ++i) phone.push(await phoneVisitsMillis(browser, url));
  for (const visit of ['first', 'second']) {
    const ms = phone.map(visits => visits[visit]);
    console.log(`phone, ${visit} visit, load to first menu frame: median`,
                `${median([...ms]).toFixed(0)} ms of`, ms.map(m => m.toFixed(0)).join(', '));
  }
} finally {
  await close();
}
