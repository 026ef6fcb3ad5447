// The game's screens as the page's tests read them from the picture, and the ways through them.
import {GamePage, until, within} from './page.mjs';

export const kBlack = 0;
export const kSky = 1;
export const kGreen = 2;
export const kRed = 4;
export const kTopBar = 9;
export const kHead = 12;
export const kWhite = 15;
// Where figures stand: the centres of their heads, one in each window.
const kWindowCentres = [[135, 120], [505, 120], [135, 360], [505, 360]];

// The main menu, its level label "Novato" in green.
export function menuShown(picture) { return picture.count(kGreen, 370, 270, 590, 302) > 40; }

// The game in a new page of `context` (GamePage.open's `size`), once it shows its menu.
export async function openMenu(context, url, size) {
  const game = await GamePage.open(context, url, size);
  await game.pictureUntil(menuShown, 10000, 'menu');
  return game;
}

// The game scene: the top bar, the sky and the red door.
export function gameShown(picture) {
  return picture.colour(5, 5) === kTopBar && picture.colour(20, 50) === kSky &&
         picture.colour(590, 440) === kRed;
}

// The figure on show, as {x, y, bore}: a head under a black hat at a window's centre; a bore's
// mouth leaves the head's colour where a ZUNDI's smile has its lowest point.
export function figureIn(picture) {
  for (const [x, y] of kWindowCentres) {
    if (picture.colour(x + 3, y) === kHead && picture.colour(x, y - 8) === kBlack) {
      return {x, y, bore: picture.colour(x, y + 4) !== kBlack};
    }
  }
  return null;
}

// The arrow back at the centre, where a scored hit sends it.
export function pointerCentred(picture) { return picture.colour(321, 242) === kWhite; }

// The title "LOS MEJORES ZUNDIS" in red, the menu gone.
export function hallOfFameShown(picture) {
  return picture.count(kRed, 185, 90, 410, 112) > 100 && picture.colour(320, 266) === kBlack;
}

// `way` is how the player presses a picture pixel: GamePage's 'click' or 'tap'.

// Starts a game from the menu with "JUGAR".
export async function startGame(game, way = 'click') {
  await game[way](200, 327);
  await game.pictureUntil(gameShown, 10000, 'game scene');
}

// Hits bores until one is scored, which sends the pointer back to the centre.
export async function scoreABore(game, way = 'click') {
  await until(async () => {
    const figure = figureIn(await game.picture());
    if (!figure?.bore) return false;
    await game[way](figure.x, figure.y + 10);
    await new Promise(done => setTimeout(done, 200));
    return pointerCentred(await game.picture());
  }, 30000, 'a bore hit');
}

// Plays a game from the menu that scores, ends it with "ESC-Salir" and enters `name` in the hall
// of fame, back at the menu. By touch, a tap closes the table first, and the name entry waits for
// the on-screen keyboard's keys.
export async function enterScore(game, name, way = 'click') {
  await startGame(game, way);
  await scoreABore(game, way);
  await game[way](100, 10);
  await game.pictureUntil(hallOfFameShown, 10000, 'hall of fame');
  if (way === 'tap') await game.tap(320, 300);
  for (const key of [...name, 'Enter']) await game.press(key);
  await game.pictureUntil(menuShown, 10000, 'menu again');
}

// The files that the page keeps in the browser's storage, by name.
export async function keptFiles(game) {
  return within(game.page.evaluate(() => JSON.parse(localStorage.getItem('karomzun-files') ?? '{}')),
                5000, 'storage');
}

// The two score files as the page keeps them, once the names' file starts with `name`.
export async function storedFiles(game, name) {
  return until(async () => {
    const kept = await keptFiles(game);
    return kept['zundis.dat']?.startsWith(name) ? [kept['puntos.dat'], kept['zundis.dat']] : null;
  }, 5000, 'the saved files in storage');
}
