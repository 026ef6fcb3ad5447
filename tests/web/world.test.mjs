// The world hall of fame beside the picture, with the real karomzun-server of the native build
// serving the page (--site) and proving its games: a game played by touch on a phone, sent, seen
// in the world's table with its rank and watched from there; the tables per level and period,
// reached by keyboard; a game sent only once the player said so (asked once), with its rank; an
// entry of the table watched on a phone; and the page of a static server that names no world,
// which shows none.
import assert from 'node:assert/strict';
import {execFileSync, spawn} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

import {kSite, openSite, openTouchContext, until} from './support/page.mjs';
import {enterScore, gameShown, openMenu} from './support/scene.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kBuild = process.env.KAROM_BUILD ?? resolve(here, '../../build');

// karomzun-server on SQLite in `folder`, serving the built page; answers its URL and how to stop it.
async function startWorld(folder) {
  const server = spawn(join(kBuild, 'karomzun-server'),
                       ['--listen', '127.0.0.1:0', '--db', `sqlite:${join(folder, 'world.db')}`,
                        '--site', kSite, '--verifier', join(kBuild, 'karomzun-verify'),
                        '--per-minute', '0'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const port = await new Promise((done, fail) => {
    server.stdout.on('data', chunk => {
      const said = /127\.0\.0\.1:(\d+)/.exec(chunk.toString());
      if (said) done(said[1]);
    });
    server.on('exit', status => fail(new Error(`karomzun-server ended (${status})`)));
  });
  return {url: `http://127.0.0.1:${port}/`, stop: () => server.kill()};
}

// A game at `level` played on the sim host by the server tests' world_games, its replay's bytes.
function game(folder, level, seed) {
  const room = join(folder, `game-${seed}`);
  mkdirSync(room);
  execFileSync(join(kBuild, 'tests/server/world_games'), ['game.kzr', String(level), String(seed)],
               {cwd: room});
  return readFileSync(join(room, 'game.kzr'));
}

async function send(world, bytes) {
  const answer = await fetch(new URL('api/v1/scores', world.url),
                             {method: 'POST', body: bytes,
                              headers: {'Content-Type': 'application/octet-stream'}});
  assert.equal(answer.status, 201);
  return answer.json();
}

// The rows of the table shown: rank, name, score.
async function rows(page) {
  return page.$$eval('#world tbody tr', found => found.map(row => {
    const cells = row.querySelectorAll('th, td');
    return [cells[0].textContent, cells[1].textContent, Number(cells[2].textContent)];
  }));
}

describe('world hall of fame', () => {
  let folder;
  let world;
  let browser;
  const sent = [];
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'karomzun-world-'));
    world = await startWorld(folder);
    for (const [level, seed] of [[15, 1511], [15, 1522], [9, 911]]) {
      sent.push(await send(world, game(folder, level, seed)));
    }
    const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
    browser = await chromium.launch({
      executablePath,
      args: ['--no-sandbox', '--autoplay-policy=document-user-activation-required'],
    });
  });
  after(async () => {
    await browser?.close();
    world?.stop();
    rmSync(folder, {recursive: true, force: true});
  });

  async function open() {
    const context = await browser.newContext({viewport: {width: 1280, height: 720}});
    const page = await context.newPage();
    await page.goto(world.url);
    await page.waitForSelector('#world-open', {state: 'visible'});
    return {context, page};
  }

  test('shows the best of each level beside the picture, reached by keyboard', async () => {
    const {context, page} = await open();
    const control = await page.$eval('#world-open', button => button.getBoundingClientRect().right);
    const picture = await page.$eval('#picture', canvas => canvas.getBoundingClientRect().left);
    assert.ok(control <= picture, 'the control stands beside the picture');

    await page.click('#world-open');
    // Ranked by score now, whatever the ranks each had when it was sent.
    const novato = sent.filter(entry => entry.level === 15).sort((a, b) => b.score - a.score);
    await until(async () => (await rows(page)).length === 2, 5000, 'the table of Novato');
    assert.deepEqual(await rows(page), novato.map((entry, i) => [String(i + 1), entry.name, entry.score]));
    assert.equal(await page.textContent('#world caption'), 'Novato, de siempre');
    assert.equal(await page.$$eval('#world thead th[scope="col"]', cells => cells.length), 5);
    assert.equal(await page.$$eval('#world tbody button', found => found.length), 2, 'a watch a row');

    // The levels are a group of radio buttons: the arrows move along them.
    await page.focus('input[name="world-level"][value="15"]');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    const experto = sent.find(entry => entry.level === 9);
    await until(async () => (await rows(page))[0]?.[1] === experto.name, 5000, 'the table of Experto');
    assert.deepEqual(await rows(page), [['1', experto.name, experto.score]]);
    await page.click('text=Esta semana');
    await until(async () => (await page.textContent('#world caption')) === 'Experto, esta semana',
                5000, 'this week');
    assert.equal((await rows(page)).length, 1, 'proven this week');

    await page.keyboard.press('Escape');
    assert.equal(await page.$eval('#world', dialog => dialog.open), false);
    await context.close();
  });

  test('sends a game kept only once the player says so, and remembers the answer', async () => {
    const bytes = [game(folder, 15, 1533), game(folder, 15, 1544), game(folder, 12, 1211)];
    const keep = (page, game) => page.evaluate(played => {
      window.dispatchEvent(new CustomEvent('karom-game-kept',
                                           {detail: {bytes: new Uint8Array(played), entry: true}}));
    }, [...game]);
    const {context, page} = await open();
    await keep(page, bytes[0]);
    await page.waitForSelector('#world-ask', {state: 'visible'});
    await page.click('#world-ask >> text=Sí');
    await until(async () => /^Puesto \d+ en el mundo \(Novato\)$/.test(await page.textContent('#world-news')),
                10000, 'the rank in the world');
    await page.reload();
    await page.waitForSelector('#world-open', {state: 'visible'});
    await keep(page, bytes[1]);
    await until(async () => /Novato/.test(await page.textContent('#world-news')), 10000,
                'sent without asking again');
    assert.equal(await page.isVisible('#world-ask'), false);
    await context.close();

    // A player who said no sends nothing.
    const other = await open();
    await keep(other.page, bytes[2]);
    await other.page.click('#world-ask >> text=No');
    await other.page.reload();
    await other.page.waitForSelector('#world-open', {state: 'visible'});
    await keep(other.page, bytes[2]);
    assert.equal(await other.page.isVisible('#world-ask'), false);
    const table = await (await fetch(new URL('api/v1/scores?level=12', world.url))).json();
    assert.deepEqual(table, []);
    await other.context.close();
  });

  test('an entry of the world\'s table is watched on the page, by touch', async () => {
    const context = await openTouchContext(browser);
    const game = await openMenu(context, world.url, {width: 844, height: 390});
    await game.page.tap('#world-open');
    const experto = sent.find(entry => entry.level === 9);
    await game.page.tap('input[name="world-level"][value="9"]');
    const row = `#world tbody tr[data-id="${experto.id}"]`;
    await game.page.waitForSelector(row);
    assert.equal(await game.page.getAttribute(`${row} button`, 'aria-label'),
                 `Ver la partida de ${experto.name}, puesto 1`);
    await Promise.all([game.page.waitForEvent('load'), game.page.tap(`${row} button`)]);
    await game.pictureUntil(gameShown, 15000, 'the world entry\'s game, watched');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

  test('a game played by touch is sent, ranked in the world and watched from its table', async () => {
    const context = await openTouchContext(browser);
    const game = await openMenu(context, world.url, {width: 844, height: 390});
    await enterScore(game, 'Toque', 'tap');

    await game.page.waitForSelector('#world-ask', {state: 'visible'});
    await game.page.tap('#world-ask >> text=Sí');
    const news = await until(async () => /^Puesto (\d+) en el mundo \(Novato\)$/
        .exec(await game.page.textContent('#world-news')), 20000, 'the rank in the world');
    await game.page.tap('#world-news');
    const row = `#world tbody tr:has(td:text-is("Toque"))`;
    await game.page.waitForSelector(row);
    assert.equal(await game.page.textContent(`${row} th`), news[1]);
    await Promise.all([game.page.waitForEvent('load'), game.page.tap(`${row} button`)]);
    await game.pictureUntil(gameShown, 15000, 'the world entry\'s game, watched');
    assert.deepEqual(game.errors, []);
    await context.close();
  });
});

test('a page that names no world server shows no world, asks for none and fetches no world.js',
     async () => {
  const site = await openSite();
  try {
    const page = await site.browser.newPage({viewport: {width: 1280, height: 720}});
    const asked = [];
    page.on('request', request => asked.push(new URL(request.url()).pathname));
    await page.goto(site.url);
    await page.waitForFunction(() => document.readyState === 'complete');
    assert.equal(await page.$('#world-open'), null);
    assert.equal(asked.filter(path => path.includes('/api/')).length, 0);
    assert.ok(asked.some(path => path.endsWith('/replays.js')), 'the page\'s scripts came');
    assert.equal(asked.filter(path => path.endsWith('/world.js')).length, 0);
  } finally {
    await site.close();
  }
});
