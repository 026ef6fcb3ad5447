// The hall of fame in the browser's storage: two tabs that each enter a score keep both, a save
// that the browser refuses leaves the kept table whole and is said where the hall of fame is
// drawn, as is a browser that keeps nothing for the page, and the layout of older pages (a key
// per file) is read and replaced.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {openSite, until} from './support/page.mjs';
import {enterScore, hallOfFameShown, keptFiles, menuShown, openMenu, storedFiles}
  from './support/scene.mjs';

const kYellow = 14;
// The line below the table where the hall of fame says that a save failed.
const kNotice = {left: 0, top: 452, right: 639, bottom: 475};
const kEmptyNames = '---------- '.repeat(10);

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

// The hall of fame shown from the menu ("LOS ZUNDIS").
async function hallOfFame(game) {
  await game.click(200, 367);
  return game.pictureUntil(hallOfFameShown, 10000, 'hall of fame');
}

function noticeShown(picture) {
  const {left, top, right, bottom} = kNotice;
  return picture.count(kYellow, left, top, right, bottom) > 50;
}

// The entries of the kept table, best first, as [score, name], without the empty ones.
function entriesOf(kept) {
  const scores = kept['puntos.dat'].trim().split(' ').map(Number);
  const names = kept['zundis.dat'].trim().split(' ');
  return scores.map((score, i) => [score, names[i]]).filter(([score]) => score > 0);
}

describe('hall of fame in storage', () => {
  test('two tabs that each enter a score, one after the other, keep both', async () => {
    const context = await site.browser.newContext();
    const first = await openMenu(context, site.url);
    const second = await openMenu(context, site.url);
    await enterScore(first, 'Primero');
    await storedFiles(first, 'Primero');
    await enterScore(second, 'Segundo');
    const names = (await until(async () => {
      const kept = await keptFiles(second);
      return entriesOf(kept).length === 2 ? kept : null;
    }, 5000, 'both entries kept'))['zundis.dat'];
    assert.match(names, /Primero/);
    assert.match(names, /Segundo/);
    await context.close();
  });

  // The browser takes `writes` more writes once the page has started, then refuses every one.
  const cases = [
    {name: 'one more write: the save is kept whole', writes: 1, saved: true},
    {name: 'none: the kept table stays as it was, and the hall of fame says so', writes: 0,
     saved: false},
  ];
  for (const {name, writes, saved} of cases) {
    test(`storage that refuses after ${name}`, async () => {
      const context = await site.browser.newContext();
      await context.addInitScript(() => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function(...args) {
          if (window.karomWritesLeft !== undefined && window.karomWritesLeft-- <= 0) {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          }
          return setItem.apply(this, args);
        };
      });
      const game = await openMenu(context, site.url);
      const before = await keptFiles(game);
      assert.equal(before['zundis.dat'], kEmptyNames);
      await game.page.evaluate(n => { window.karomWritesLeft = n; }, writes);
      await enterScore(game, 'Entero');
      if (saved) {
        const [scores, names] = await storedFiles(game, 'Entero');
        assert.match(scores, /^[1-9][0-9]* (0 ){9}$/);
        assert.equal(names, 'Entero ' + '---------- '.repeat(9));
      } else {
        assert.ok(noticeShown(await hallOfFame(game)), 'the failed save said');
        assert.deepEqual(await keptFiles(game), before);
      }
      await context.close();
    });
  }

  test('a browser that lets the page keep nothing: said in the hall of fame from the start',
       async () => {
    const context = await site.browser.newContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('The operation is insecure.', 'SecurityError'); },
      });
    });
    const game = await openMenu(context, site.url);
    assert.ok(noticeShown(await hallOfFame(game)), 'the hall of fame says that nothing is kept');
    await context.close();
  });

  test('the files kept by older pages, a key each, are read and then kept as one; the save asks the browser to keep them',
       async () => {
    const context = await site.browser.newContext();
    await context.addInitScript(() => {
      window.karomPersistAsked = 0;
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        ++window.karomPersistAsked;
        return persist();
      };
    });
    const game = await openMenu(context, site.url);
    await game.page.evaluate(() => {
      localStorage.clear();
      localStorage.setItem('karomzun/puntos.dat', '30000 ' + '0 '.repeat(9));
      localStorage.setItem('karomzun/zundis.dat', 'Antiguo ' + '---------- '.repeat(9));
    });
    await game.page.reload();
    await game.pictureUntil(menuShown, 10000, 'menu');
    await enterScore(game, 'Nuevo');
    const kept = await until(async () => {
      const files = await keptFiles(game);
      return files['zundis.dat'] ? files : null;
    }, 5000, 'the files kept as one');
    assert.deepEqual(entriesOf(kept).map(([, who]) => who), ['Antiguo', 'Nuevo']);
    assert.equal(entriesOf(kept)[0][0], 30000);
    // The game's replays have keys of their own.
    const keys = await game.page.evaluate(() => Object.keys(localStorage));
    assert.deepEqual(keys.filter(key => !key.startsWith('karomzun-replay-')), ['karomzun-files']);
    // (Safari wipes what it was not asked to keep after seven days without a visit.)
    assert.equal(await game.page.evaluate(() => window.karomPersistAsked), 1);
    await context.close();
  });
});
