// The browser host under the game: the picture on the canvas at whole scales, the pointer in picture
// pixels, keys reaching the program, sound starting on the first key, and a page that stays
// responsive while the program polls.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {GamePage, openSite, until, within} from './support/page.mjs';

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
      assert.equal(picture.png.width, 640 * scale);
      assert.equal(picture.png.height, 480 * scale);
      // Every screen pixel of a picture pixel has its colour: no smoothing at any edge.
      for (let y = 200; y < 300; ++y) {
        for (let x = 140; x < 360; ++x) {
          const rgb = picture.rgb(x, y);
          for (let dy = 0; dy < scale; ++dy) {
            for (let dx = 0; dx < scale; ++dx) {
              assert.equal(picture.png.rgb(x * scale + dx, y * scale + dy), rgb, `${x},${y}`);
            }
          }
        }
      }
      await game.page.context().close();
    });
  }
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
    // Keeps every audio context that the page makes, to look at its state.
    await context.addInitScript(() => {
      const Original = window.AudioContext;
      window.karomAudioContexts = [];
      window.AudioContext = class extends Original {
        constructor(...args) {
          super(...args);
          window.karomAudioContexts.push(this);
        }
      };
    });
    const game = await GamePage.open(context, site.url);
    await game.pictureUntil(p => arrowAt(p, 320, 240), 10000, 'first picture');
    const states = () => within(game.page.evaluate(() => window.karomAudioContexts.map(c => c.state)),
                                5000, 'audio state');
    assert.deepEqual(await states(), []);
    await game.press('x');
    await until(async () => (await states()).join() === 'running', 5000, 'audio running');
    await context.close();
  });
});
