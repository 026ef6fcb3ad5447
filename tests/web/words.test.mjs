// What the page says and how it is named: a file that does not load, no WebAssembly or no
// JavaScript said in Spanish with a way to try again; the game's accessible name and its live
// status line; the page in a frame of another site, where the keys reach the game too.
import assert from 'node:assert/strict';
import {renameSync} from 'node:fs';
import {createServer} from 'node:http';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {decodePng} from './support/png.mjs';
import {GamePage, Picture, openSite, siteCopy, until, within} from './support/page.mjs';
import {menuShown} from './support/scene.mjs';

const kYellow = 14;

let site;
before(async () => { site = await openSite(); });
after(async () => { await site.close(); });

async function statusLine(page) {
  return within(page.getByRole('status').textContent(), 5000, 'the status line');
}

describe('a page that cannot start', () => {
  // Each case spoils the start one way, and tells whether trying again can mend it.
  const cases = [
    {name: 'karomzun.data missing', missing: 'karomzun.data', said: /No se ha podido cargar/},
    {name: 'karomzun.js missing', missing: 'karomzun.js', said: /No se ha podido cargar/},
    {name: 'karomzun.wasm missing', missing: 'karomzun.wasm', said: /No se ha podido cargar/},
    {name: 'a browser without WebAssembly', noWasm: true, said: /no tiene WebAssembly/},
  ];
  for (const {name, missing, noWasm, said} of cases) {
    test(`says so in Spanish: ${name}`, async () => {
      const copy = await siteCopy();
      const context = await site.browser.newContext();
      if (noWasm) await context.addInitScript(() => { delete window.WebAssembly; });
      try {
        if (missing) renameSync(join(copy.folder, missing), join(copy.folder, missing + '.away'));
        const game = await GamePage.open(context, copy.url);
        await until(async () => said.test(await statusLine(game.page)), 10000, 'the failure said');
        const retry = game.page.getByRole('button', {name: 'Volver a intentarlo'});
        assert.equal(await retry.isVisible(), Boolean(missing));
        if (missing) {
          renameSync(join(copy.folder, missing + '.away'), join(copy.folder, missing));
          await retry.click();
          await game.pictureUntil(menuShown, 10000, 'the menu once tried again');
          assert.equal(await statusLine(game.page), '');
        }
      } finally {
        await context.close();
        await copy.stop();
        copy.remove();
      }
    });
  }

  test('without JavaScript, says that the game needs it', async () => {
    const context = await site.browser.newContext({javaScriptEnabled: false});
    const page = await context.newPage();
    await page.goto(site.url);
    const note = page.locator('#note');
    assert.ok(await note.isVisible());
    assert.equal(await note.innerText(), 'El juego necesita JavaScript: actívalo en el navegador para jugar.');
    await context.close();
  });
});

describe('accessible page', () => {
  test('the game has a name, and its status line is announced', async () => {
    const context = await site.browser.newContext();
    const game = await GamePage.open(context, site.url);
    const canvas = game.page.getByRole('application', {name: 'Karom Zundi, juego de ratón'});
    assert.equal(await canvas.count(), 1);
    assert.equal(await game.page.getByRole('status').getAttribute('role'), 'status');
    await game.pictureUntil(menuShown, 10000, 'menu');
    await game.press('Escape');  // the first key of this page ends the program
    await until(async () => /^Fin\./.test(await statusLine(game.page)), 5000, 'the end said');
    await context.close();
  });
});

describe('in a frame of another site', () => {
  // A page on "localhost" that frames the game served on 127.0.0.1: another site.
  let framing;
  before(async () => {
    const server = createServer((request, response) => {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      response.end(`<!doctype html><title>Otro sitio</title>
        <iframe src="${site.url}" width="640" height="480" style="border: 0"></iframe>`);
    });
    await new Promise(done => server.listen(0, '127.0.0.1', done));
    framing = {server, url: `http://localhost:${server.address().port}/`};
  });
  after(() => framing.server.close());

  test('keys reach the game once it is pressed, and the page says what the frame may not keep',
       async () => {
    const context = await site.browser.newContext();
    const page = await context.newPage();
    await page.goto(framing.url);
    const frame = page.frameLocator('iframe');
    const canvas = frame.locator('#picture');
    const picture = async () => {
      const shot = decodePng(await canvas.screenshot());
      return new Picture(shot, {left: 0, top: 0, width: shot.width, height: shot.height});
    };
    await until(async () => menuShown(await picture()), 10000, 'menu in the frame');
    assert.match(await within(frame.getByRole('status').textContent(), 5000, 'status'),
                 /otro sitio.*mejores zundis/);
    const box = await canvas.boundingBox();
    assert.ok(box.height < 480, 'the picture leaves the status line its room');
    await canvas.click({position: {x: box.width * 0.94, y: box.height * 0.12}});  // on nothing
    await page.keyboard.press('Enter');  // the level row: "Novato" becomes the next level
    await until(async () => (await picture()).count(kYellow, 370, 270, 590, 302) > 40, 5000,
                'the next level');
    // Said a while, the note goes at the next key, and the picture takes its room back.
    await new Promise(done => setTimeout(done, 3000));
    await page.keyboard.press('Enter');
    await until(async () => (await canvas.boundingBox()).height === 480, 5000, 'the whole frame');
    assert.equal(await within(frame.getByRole('status').textContent(), 5000, 'status'), '');
    await context.close();
  });
});
