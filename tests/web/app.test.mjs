// The page as an installable app: the manifest and its icons, the favicon, nothing missing or
// failing on load and play, and the service worker that brings the page back offline and gives
// way to the next build.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {chromium} from 'playwright-core';

import {GamePage, kSite, openSite, siteCopy, until, within} from './support/page.mjs';

// What a first visit may download, every file of the site gzipped; a library that drags in much
// more (iostreams add 50 KB) shows here. Recording every game and watching a replay took it
// from 112 KB to 127 KB.
const kPageBudget = 130 * 1024;
const kStampScript =
    resolve(dirname(fileURLToPath(import.meta.url)), '../../platform/web/service-worker.cmake');

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

// The menu's blue bar across the whole picture, rows 265 to 268.
function menuShown(picture) { return picture.count(1, 0, 265, 639, 268) === 640 * 4; }

// Width and height from a PNG file's header.
function pngSize(bytes) {
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

async function get(url) {
  const response = await fetch(url);
  assert.equal(response.status, 200, url);
  return {type: response.headers.get('content-type'), body: Buffer.from(await response.arrayBuffer())};
}

// Waits until the page's service worker is active and answers for the page.
async function controlled(game) {
  await until(() => game.page.evaluate(() => navigator.serviceWorker.controller !== null), 10000,
              'the service worker in control');
}

async function cacheNames(game) { return game.page.evaluate(() => caches.keys()); }

// The cache name that a site's service worker uses.
function workerCache(folder) {
  return readFileSync(join(folder, 'sw.js'), 'utf8').match(/kPrefix \+ '([0-9a-f]+)'/)[1];
}

describe('installable app', () => {
  test('the manifest names the app, opens it in landscape and full screen, and shows its icons',
       async () => {
    const game = await GamePage.open(await site.browser.newContext(), site.url);
    const manifestUrl =
        await game.page.evaluate(() => document.querySelector('link[rel=manifest]').href);
    const manifest = JSON.parse((await get(manifestUrl)).body.toString('utf8'));
    assert.equal(manifest.name, 'Karom Zundi');
    assert.equal(manifest.short_name, 'Karom Zundi');
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    assert.equal(manifest.background_color, '#000000');
    assert.equal(manifest.theme_color, '#000000');
    assert.equal(new URL(manifest.start_url, manifestUrl).href, site.url);
    assert.deepEqual(manifest.icons.map(icon => icon.sizes), ['192x192', '512x512']);
    for (const icon of manifest.icons) {
      const {type, body} = await get(new URL(icon.src, manifestUrl).href);
      assert.equal(type, icon.type);
      assert.equal(pngSize(body), icon.sizes);
    }
    const favicon = await game.page.evaluate(() => document.querySelector('link[rel=icon]').href);
    assert.match((await get(favicon)).body.toString('utf8'), /^<svg /);
    const description = await game.page.evaluate(
        () => document.querySelector('meta[name=description]').content);
    assert.ok(description.length > 50, description);
    await game.page.context().close();
  });

  test('the page links the licences of the fonts it ships, with the Hershey Fonts\' ' +
       'acknowledgement and the GPL\'s text', async () => {
    const game = await GamePage.open(await site.browser.newContext(), site.url);
    const licences =
        await game.page.evaluate(() => document.querySelector('link[rel=license]').href);
    const text = (await get(licences)).body.toString('utf8');
    const shipped = [...readFileSync(join(kSite, 'karomzun.js'), 'utf8').matchAll(
        /"filename":"\/usr\/share\/[^"]*\/([^"/]+?)(?:\.gz)?"/g)].map(match => match[1]);
    assert.ok(shipped.length > 0, 'karomzun.js names no font it ships');
    for (const font of shipped) assert.ok(text.includes(font), `${font} is not on the page`);
    assert.match(text, /The Hershey Fonts were originally created by Dr\. A\. V\. Hershey/);
    assert.match(text, /originally created by James Hurt,\s+Cognition, Inc\./);
    const gpl = new URL(text.match(/href="([^"]*GPL[^"]*)"/)[1], licences).href;
    assert.match((await get(gpl)).body.toString('utf8'), /GNU GENERAL PUBLIC LICENSE\s+Version 2/);
    await game.page.context().close();
  });

  // Chromium answers installability only outside its private mode: a profile of its own.
  test('Chromium finds the page installable', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'karomzun-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: site.executablePath, args: ['--no-sandbox'],
    });
    try {
      const page = await context.newPage();
      await page.goto(site.url);
      const cdp = await context.newCDPSession(page);
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    } finally {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    }
  });

  test('the whole site stays within its weight, gzipped', () => {
    const sizes = readdirSync(kSite).map(
        name => [name, gzipSync(readFileSync(join(kSite, name)), {level: 9}).length]);
    const total = sizes.reduce((sum, [, size]) => sum + size, 0);
    assert.ok(total <= kPageBudget, `${total} bytes: ${JSON.stringify(Object.fromEntries(sizes))}`);
  });

  test('loading, playing, the service worker and the end ask for nothing missing and log no error',
       async () => {
    const copy = await siteCopy();
    const context = await site.browser.newContext();
    const faults = [];
    context.on('response', response => {
      if (response.status() >= 400) faults.push(`${response.status()} ${response.url()}`);
    });
    context.on('requestfailed', request => faults.push(`failed ${request.url()}`));
    context.on('console', message => {
      if (message.type() === 'error') faults.push(`console: ${message.text()}`);
    });
    context.on('weberror', error => faults.push(`uncaught: ${error.error().message}`));
    try {
      const game = await GamePage.open(context, copy.url);
      await game.pictureUntil(menuShown, 10000, 'menu');
      await controlled(game);
      await game.click(200, 327);  // "JUGAR"
      await game.pictureUntil(p => !menuShown(p), 10000, 'a game');
      await new Promise(done => setTimeout(done, 1000));
      await game.press('Escape');
      await game.pictureUntil(menuShown, 10000, 'menu again');
      await game.page.reload();
      await game.pictureUntil(menuShown, 10000, 'menu after a reload');
      await game.press('Escape');  // the first key of this page ends the program
      await until(async () => (await game.ended()) !== null, 5000, 'the end');
      await new Promise(done => setTimeout(done, 500));
      assert.deepEqual(faults, []);
      assert.deepEqual(copy.missing, [], 'paths the server did not find');
    } finally {
      await context.close();
      await copy.stop();
      copy.remove();
    }
  });

  test('a second visit with the server gone comes from the cache and plays', async () => {
    const copy = await siteCopy();
    const context = await site.browser.newContext();
    try {
      let game = await GamePage.open(context, copy.url);
      await controlled(game);
      await game.page.close();
      await copy.stop();
      game = await GamePage.open(context, copy.url);
      await game.pictureUntil(menuShown, 10000, 'menu offline');
      await game.press('Enter');  // the level row: the program runs on its own files
      await game.pictureUntil(p => p.count(14, 370, 270, 590, 302) > 40, 5000, 'next level');
    } finally {
      await context.close();
      copy.remove();
    }
  });

  test('a new build replaces the cache of the old one', async () => {
    const copy = await siteCopy();
    const context = await site.browser.newContext();
    try {
      const game = await GamePage.open(context, copy.url);
      await controlled(game);
      const oldCache = 'karomzun-' + workerCache(copy.folder);
      assert.deepEqual(await cacheNames(game), [oldCache]);

      // The next build: one file changed, the worker stamped again as the build stamps it.
      const page = join(copy.folder, 'index.html');
      writeFileSync(page, readFileSync(page, 'utf8') + '<!-- next build -->\n');
      execFileSync('cmake', [`-DSITE=${copy.folder}`, '-P', kStampScript]);
      const newCache = 'karomzun-' + workerCache(copy.folder);
      assert.notEqual(newCache, oldCache);

      await game.page.reload();
      await until(async () => {
        const names = await cacheNames(game);
        return names.length === 1 && names[0] === newCache;
      }, 10000, 'only the new cache');
      await until(async () => /versión nueva/.test(await game.page.getByRole('status').textContent()),
                  5000, 'the new build said');
      await copy.stop();
      await game.page.reload();
      await game.pictureUntil(menuShown, 10000, 'menu offline');
      const kept = await game.page.evaluate(() => fetch('./').then(response => response.text()));
      assert.match(kept, /<!-- next build -->/);
    } finally {
      await context.close();
      copy.remove();
    }
  });

  test('a build served half updated is never kept: the old one plays whole until the new one is',
       async () => {
    const copy = await siteCopy();
    const context = await site.browser.newContext();
    try {
      const game = await GamePage.open(context, copy.url);
      await controlled(game);
      const oldCache = 'karomzun-' + workerCache(copy.folder);

      // The next build changes the page and the data; the server has the new page and worker,
      // but still the old data.
      const page = join(copy.folder, 'index.html');
      const data = join(copy.folder, 'karomzun.data');
      const oldData = readFileSync(data);
      const newData = Buffer.concat([oldData, Buffer.from('next build')]);
      writeFileSync(page, readFileSync(page, 'utf8') + '<!-- next build -->\n');
      writeFileSync(data, newData);
      execFileSync('cmake', [`-DSITE=${copy.folder}`, '-P', kStampScript]);
      const newCache = 'karomzun-' + workerCache(copy.folder);
      writeFileSync(data, oldData);

      await game.page.reload();
      await game.pictureUntil(menuShown, 10000, 'menu');
      // The worker of the new build tries to install, and fails.
      const tried = await within(game.page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing;
        if (!worker) return 'nothing installing';
        const ended = () => ['installed', 'activated', 'redundant'].includes(worker.state);
        if (!ended()) {
          await new Promise(done => worker.addEventListener('statechange', () => ended() && done()));
        }
        return worker.state;
      }), 10000, 'the new build tried');
      assert.equal(tried, 'redundant');
      assert.deepEqual(await cacheNames(game), [oldCache]);
      const kept = () => game.page.evaluate(async () => [
        await (await fetch('./')).text(),
        (await (await fetch('karomzun.data')).arrayBuffer()).byteLength,
      ]);
      const [oldPage, oldSize] = await kept();
      assert.doesNotMatch(oldPage, /<!-- next build -->/);
      assert.equal(oldSize, oldData.length);

      // The server is whole again: the new build is kept, and plays offline.
      writeFileSync(data, newData);
      await game.page.reload();
      await until(async () => (await cacheNames(game)).join() === newCache, 10000, 'the new cache');
      await copy.stop();
      await game.page.reload();
      await game.pictureUntil(menuShown, 10000, 'menu offline');
      const [newPage, newSize] = await kept();
      assert.match(newPage, /<!-- next build -->/);
      assert.equal(newSize, newData.length);
    } finally {
      await context.close();
      copy.remove();
    }
  });
});
