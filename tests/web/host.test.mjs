// The browser host under the game: the picture on the canvas at whole scales, the pointer in picture
// pixels, keys reaching the program, sound starting on the first key, and a page that stays
// responsive while the program polls.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {GamePage, audioContextsKept, kPalette, openSite, openTouchContext, until, within}
  from './support/page.mjs';
import {menuShown, openMenu} from './support/scene.mjs';

const kBlack = 0;
const kBlue = 1;
const kWhite = 15;

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

// A fresh context each time: storage of its own.
async function openGame(size) {
  return GamePage.open(await site.browser.newContext(), site.url, size);
}

// The arrow with its tip on picture pixel (x, y): black tip, white body below it.
function arrowAt(picture, x, y) {
  return picture.colour(x, y) === kBlack && picture.colour(x + 1, y + 2) === kWhite &&
         picture.colour(x + 1, y + 9) === kWhite && picture.colour(x + 8, y + 9) === kWhite;
}

// The menu's blue bar across the whole picture, rows 265 to 268.
function barShown(picture) { return picture.count(kBlue, 0, 265, 639, 268) === 640 * 4; }

describe('picture', () => {
  const cases = [
    {scale: 1, size: {width: 640, height: 480}},
    {scale: 2, size: {width: 1400, height: 1000}},
    {scale: 3, size: {width: 2000, height: 1500}},
  ];
  for (const {scale, size} of cases) {
    test(`fills the canvas at scale ${scale}, pixels sharp, the pointer at the centre`, async () => {
      const game = await openGame(size);
      const picture = await game.pictureUntil(p => arrowAt(p, 320, 240) && barShown(p), 10000,
                                              'menu and pointer');
      assert.equal(picture.width, 640 * scale);
      assert.equal(picture.height, 480 * scale);
      // Every screen pixel of a picture pixel has its colour: no smoothing at any edge.
      for (let y = 200; y < 300; ++y) {
        for (let x = 140; x < 360; ++x) {
          const rgb = picture.rgb(x, y);
          for (let dy = 0; dy < scale; ++dy) {
            for (let dx = 0; dx < scale; ++dx) {
              assert.equal(picture.device(x * scale + dx, y * scale + dy), rgb, `${x},${y}`);
            }
          }
        }
      }
      await game.page.context().close();
    });
  }
});

describe('picture in any window', () => {
  // The device pixels of the largest 4:3 area in each window: a whole multiple of the picture
  // where one fills 90 % of it, else all of it.
  const cases = [
    {name: 'a phone upright', size: {width: 390, height: 844}, ratio: 3, touch: true, width: 1168},
    {name: 'a phone on its side', size: {width: 844, height: 390}, ratio: 3, touch: true, width: 1560},
    {name: 'a tablet', size: {width: 1024, height: 768}, ratio: 2, touch: true, width: 2048},
    {name: 'a window below 640x480', size: {width: 800, height: 450}, ratio: 1, width: 600},
    {name: 'a window zoomed to 125 %', size: {width: 1120, height: 800}, ratio: 1.25, width: 1280},
    {name: 'a window of odd size', size: {width: 1401, height: 1001}, ratio: 1, width: 1280},
  ];
  for (const {name, size, ratio, touch, width} of cases) {
    test(`fills the largest 4:3 area of ${name}, whole and nearest-neighbour`, async () => {
      const context = touch ? await openTouchContext(site.browser, ratio)
                            : await site.browser.newContext({deviceScaleFactor: ratio});
      const game = await GamePage.open(context, site.url, size);
      const picture = await game.pictureUntil(menuShown, 10000, 'menu');
      const box = await game.page.locator('#picture').boundingBox();
      // (Sizes on the page are whole 64ths of a CSS pixel.)
      assert.ok(Math.abs(box.width * ratio - width) < 0.1, `${box.width * ratio} device pixels wide`);
      assert.ok(Math.abs(box.height * 4 / 3 - box.width) < 0.1, `${box.width}x${box.height}`);
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= size.width &&
                box.y + box.height <= size.height, 'never cropped');
      const room = Math.min(size.width, size.height * 4 / 3);
      assert.ok(box.width * box.width >= 0.9 * room * room, 'at least 90 % of the area');
      assert.ok(box.width <= room + 0.1);
      assert.ok(Math.abs(picture.width - width) <= 1, `${picture.width} device pixels shown`);
      // Every screen pixel has one of the picture's colours: none blends two. (The outermost
      // ones may cover part of a device pixel, where sizes on the page fall between them.)
      for (let y = 1; y < picture.height - 1; ++y) {
        for (let x = 1; x < picture.width - 1; ++x) {
          const rgb = picture.device(x, y);
          if (!kPalette.includes(rgb)) assert.fail(`blended colour ${rgb.toString(16)} at ${x},${y}`);
        }
      }
      await context.close();
    });
  }

  test('follows the browser zoom, the same size on the screen, never cropped', async () => {
    const context = await site.browser.newContext();
    const game = await openMenu(context, site.url, {width: 1400, height: 1000});
    const cdp = await context.newCDPSession(game.page);
    for (const percent of [200, 300, 50, 100]) {
      // What Ctrl + and Ctrl - do: fewer CSS pixels in the same window, more device pixels to each.
      const size = {width: Math.round(1400 * 100 / percent), height: Math.round(1000 * 100 / percent)};
      await cdp.send('Emulation.setDeviceMetricsOverride',
                     {...size, deviceScaleFactor: percent / 100, mobile: false});
      const box = await until(async () => {
        const found = await game.page.locator('#picture').boundingBox();
        return Math.abs(found.width * percent / 100 - 1280) < 0.1 ? found : null;
      }, 5000, `1280 device pixels wide at ${percent} %`);
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= size.width &&
                box.y + box.height <= size.height, `not cropped at ${percent} %`);
    }
    await context.close();
  });
});

describe('pointer', () => {
  const cases = [
    {scale: 1, size: {width: 640, height: 480}, to: [[100, 50], [0, 0], [627, 460]]},
    {scale: 2, size: {width: 1400, height: 1000}, to: [[100, 50], [17, 401], [600, 3]]},
  ];
  for (const {scale, size, to} of cases) {
    test(`stands on the picture pixel under the page's pointer at scale ${scale}`, async () => {
      const game = await openGame(size);
      await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
      for (const [x, y] of to) {
        await game.pointTo(x, y);
        await game.pictureUntil(p => arrowAt(p, x, y), 10000, `arrow at ${x},${y}`);
      }
      await game.page.context().close();
    });
  }

  test('outside the canvas is held at the edge of the picture', async () => {
    const game = await openGame({width: 1400, height: 1000});
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    const box = await game.page.locator('#picture').boundingBox();
    await game.page.mouse.move(box.x - 20, box.y + 100.5 * 2);
    await game.pictureUntil(p => arrowAt(p, 0, 100), 10000, 'arrow at the left edge');
    await game.page.context().close();
  });
});

describe('keys and page', () => {
  test('ESC reaches the program, which ends with status 0', async () => {
    const game = await openGame();
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    assert.equal(await game.ended(), null);
    await game.press('x');
    assert.equal(await game.ended(), null, 'another key is read and passed over');
    await game.press('Escape');
    assert.equal(await until(async () => (await game.ended()) !== null, 5000, 'end'), true);
    assert.equal(await game.ended(), 0);
    await game.page.context().close();
  });

  test('ESC as the first key ends the program cleanly: no error, the pointer back', async () => {
    const game = await openGame();
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    assert.equal(await game.cursor(), 'none', 'the picture draws its own pointer');
    await game.press('Escape');
    assert.equal(await until(async () => (await game.ended()) !== null, 5000, 'end'), true);
    assert.notEqual(await game.cursor(), 'none');
    await new Promise(done => setTimeout(done, 300));
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  test('answers its timers and scripts while the program polls', async () => {
    const game = await openGame();
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    for (let i = 0; i < 20; ++i) {
      const answer = game.page.evaluate(() => new Promise(done => setTimeout(() => done('tick'), 5)));
      assert.equal(await within(answer, 2000, `timer ${i}`), 'tick');
    }
    assert.equal(await game.ended(), null, 'the program still runs');
    await game.page.context().close();
  });

  test('starts the sound on the first key, as browsers require', async () => {
    const context = await site.browser.newContext();
    await audioContextsKept(context);
    const game = await GamePage.open(context, site.url);
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    assert.deepEqual(await game.audioStates(), []);
    await game.press('x');
    await until(async () => (await game.audioStates()).join() === 'running', 5000, 'audio running');
    await context.close();
  });
});
