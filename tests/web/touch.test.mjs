// The page on a phone: a whole game by touch alone, the name typed on the on-screen keyboard
// through the page's hidden text field, a touch taken over by the browser, the page hidden during
// a game, and the end of the program, all without an error in the console.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {after, before, describe, test} from 'node:test';

import {audioContextsKept, openSite, openTouchContext, until, within} from './support/page.mjs';
import {figureIn, hallOfFameShown, menuShown, openMenu, pointerCentred, scoreABore, startGame,
  storedFiles} from './support/scene.mjs';

const kLandscape = {width: 844, height: 390};

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

const sleep = ms => new Promise(done => setTimeout(done, ms));

async function typingFocused(game) {
  return within(game.page.evaluate(() => document.activeElement?.id === 'typing'), 5000, 'focus');
}

// An Android keyboard: it composes a word in the field, each step a keydown "Unidentified" and
// the field's new text, then commits it.
async function compose(game, steps, committed) {
  const cdp = await game.page.context().newCDPSession(game.page);
  for (const text of steps) {
    await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Unidentified',
                                               windowsVirtualKeyCode: 229});
    await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length,
                                                selectionEnd: text.length});
  }
  await cdp.send('Input.insertText', {text: committed});
  await cdp.detach();
}

// The remaining time on the game scene, as a digest of its pixels.
async function clockOf(game) {
  const picture = await game.picture();
  const pixels = [];
  for (let y = 332; y <= 378; ++y) {
    for (let x = 2; x <= 63; ++x) pixels.push(picture.colour(x, y));
  }
  return createHash('sha1').update(pixels.join()).digest('hex');
}

// Tells the page that it is hidden (another tab in front, the phone's screen off) or shown again,
// as the browser does.
async function setHidden(game, hidden) {
  await within(game.page.evaluate(value => {
    Object.defineProperty(document, 'hidden', {value, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: value ? 'hidden' : 'visible',
                                                        configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden), 5000, 'visibility');
}

describe('by touch', () => {
  test('a game into the hall of fame: sound from the first tap, the name from the on-screen keyboard, a clean end',
       async () => {
    const context = await openTouchContext(site.browser);
    await audioContextsKept(context);
    const game = await openMenu(context, site.url, kLandscape);
    await startGame(game, 'tap');
    await until(async () => (await game.audioStates()).join() === 'running', 5000,
                'audio running after the first tap');
    await scoreABore(game, 'tap');
    await game.tap(100, 10);  // "ESC-Salir"
    await game.pictureUntil(hallOfFameShown, 10000, 'hall of fame');
    assert.equal(await typingFocused(game), false, 'no keyboard while the table only shows');

    await game.tap(320, 300);  // closes the table: the name entry waits for keys
    await until(() => typingFocused(game), 5000, 'the text field focused');
    // The player puts the keyboard away; the next tap brings it back. Its back key leaves the
    // focus in the field: the keyboard comes back only with a new focus.
    await game.page.evaluate(() => document.activeElement.blur());
    await game.tap(320, 300);
    await until(() => typingFocused(game), 5000, 'the text field focused again');
    await game.page.evaluate(() => {
      window.karomFocused = 0;
      document.getElementById('typing').addEventListener('focus', () => ++window.karomFocused);
    });
    await game.tap(320, 300);
    await until(() => game.page.evaluate(() => window.karomFocused === 1), 5000,
                'the text field focused afresh');
    assert.ok(await typingFocused(game));
    const box = await game.page.locator('#typing').boundingBox();
    assert.ok(box.width <= 1 && box.height <= 1, `the field takes no room (${JSON.stringify(box)})`);

    await compose(game, ['K', 'Ka', 'Kax', 'Ka', 'Kar'], 'Kar');
    await compose(game, ['o', 'om'], 'om');
    await game.press('Enter');  // the keyboard's Done
    await game.pictureUntil(menuShown, 10000, 'menu again');
    const stored = await storedFiles(game, 'Karom');
    assert.match(stored[0], /^[1-9][0-9]* (0 ){9}$/);
    assert.equal(stored[1], 'Karom ' + '---------- '.repeat(9));
    await until(async () => !(await typingFocused(game)), 5000, 'the text field let go');

    await game.tap(200, 447);  // "SALIR"
    assert.equal(await until(async () => (await game.ended()) !== null, 5000, 'end'), true);
    assert.equal(await game.ended(), 0);
    assert.notEqual(await game.cursor(), 'none', 'the pointer shows again');
    await sleep(200);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

  test('a touch that the browser takes over releases the button', async () => {
    const context = await openTouchContext(site.browser);
    const game = await openMenu(context, site.url, kLandscape);
    await startGame(game, 'tap');
    // A finger goes down on the sky and the browser takes the touch over.
    const cdp = await context.newCDPSession(game.page);
    const [x, y] = await game.pagePoint(320, 60);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
    await sleep(300);
    // Then the pointer (a mouse here) rests on bores: a button still down would hit them.
    for (let bores = 0; bores < 2; ++bores) {
      const figure = await until(async () => {
        const found = figureIn(await game.picture());
        return found?.bore ? found : null;
      }, 30000, 'a bore');
      await game.pointTo(figure.x, figure.y + 10);
      await sleep(300);
      assert.equal(pointerCentred(await game.picture()), false, 'no hit');
    }
    await context.close();
  });

  test('a hidden page pauses a game in progress and its sound; P goes on', async () => {
    const context = await openTouchContext(site.browser);
    await audioContextsKept(context);
    const game = await openMenu(context, site.url, kLandscape);
    await startGame(game, 'tap');
    await until(async () => (await game.audioStates()).join() === 'running', 5000, 'audio');
    await until(async () => figureIn(await game.picture()), 10000, 'the game under way');

    await setHidden(game, true);
    await until(async () => (await game.audioStates()).join() === 'suspended', 5000, 'silence');
    const clock = await clockOf(game);
    await sleep(2500);
    await setHidden(game, false);
    await until(async () => (await game.audioStates()).join() === 'running', 5000, 'sound back');
    await sleep(1500);
    assert.equal(await clockOf(game), clock, 'the clock stood still, and stays so until P');

    await game.press('p');
    await until(async () => (await clockOf(game)) !== clock, 5000, 'the clock going on');
    assert.deepEqual(game.errors, []);
    await context.close();
  });
});

describe('on-screen keyboard over the page', () => {
  // Safari keeps the page's size under its keyboard and reports only a smaller visual viewport,
  // scrolled to the text field: here it reports the upper 150 of the 390 pixels, 40 down the page.
  test('the picture stays in the part of the page that the keyboard leaves seen', async () => {
    const context = await openTouchContext(site.browser);
    await context.addInitScript(() => {
      const view = Object.assign(new EventTarget(), {pageLeft: 0, pageTop: 0, scale: 1,
                                                      width: innerWidth, height: innerHeight});
      Object.defineProperty(window, 'visualViewport', {value: view});
    });
    const game = await openMenu(context, site.url, kLandscape);
    await game.page.evaluate(() => {
      Object.assign(visualViewport, {pageTop: 40, height: 150});
      visualViewport.dispatchEvent(new Event('resize'));
    });
    const box = await game.page.locator('#picture').boundingBox();
    assert.ok(box.y >= 40 && box.y + box.height <= 190.01, JSON.stringify(box));
    assert.ok(box.height >= 149, `the picture fills what is seen (${JSON.stringify(box)})`);
    assert.ok(box.x >= 0 && box.x + box.width <= kLandscape.width, JSON.stringify(box));
    await context.close();
  });
});

describe('full screen', () => {
  test('Alt+Enter switches the page to full screen and back, as on the desktop', async () => {
    const game = await openMenu(await site.browser.newContext(), site.url);
    const fullscreen = () => within(game.page.evaluate(() => document.fullscreenElement !== null),
                                    5000, 'full screen');
    await game.press('Alt+Enter');
    await until(fullscreen, 5000, 'full screen');
    await game.press('Alt+Enter');
    await until(async () => !(await fullscreen()), 5000, 'back in the window');
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  // The control shows on a touch screen where there is room for it beside or above the picture.
  const cases = [
    {name: 'a phone upright', size: {width: 390, height: 844}, touch: true, shown: true},
    {name: 'a phone on its side', size: kLandscape, touch: true, shown: true},
    {name: 'a touch screen the picture fills', size: {width: 640, height: 480}, touch: true,
     shown: false},
    {name: 'a desktop window', size: {width: 1400, height: 1000}, touch: false, shown: false},
  ];
  for (const {name, size, touch, shown} of cases) {
    test(`a control for touch screens, outside the picture: ${shown ? 'shown' : 'none'} on ${name}`,
         async () => {
      const context = touch ? await openTouchContext(site.browser) : await site.browser.newContext();
      const game = await openMenu(context, site.url, size);
      const control = game.page.locator('#fullscreen');
      assert.equal(await control.isVisible(), shown);
      if (shown) {
        const box = await control.boundingBox();
        const picture = await game.page.locator('#picture').boundingBox();
        assert.ok(box.x >= picture.x + picture.width || box.y + box.height <= picture.y,
                  'beside or above the picture');
        await control.tap();
        await until(() => game.page.evaluate(() => document.fullscreenElement !== null), 5000,
                    'full screen');
        assert.ok(menuShown(await game.picture()), 'the menu did not take the tap');
      }
      await context.close();
    });
  }
});
