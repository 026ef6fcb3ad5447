// The page's replays beside the game's picture: "Ver mi última partida", and one control for each
// entry of the hall of fame whose game the page kept. A replay is watched by opening the page
// again for it (window.karomWatch, which the world's table uses too); while one is watched, the
// same keys as in the window (Space pauses, 1 2 4 8 set the speed, Escape ends) and a control
// back to the game. The game keeps its replays under keys of their own (app/web_replays.cpp).
(function() {
  'use strict';

  var kWatch = 'karomzun-watch';
  var kLast = 'karomzun-replay-last';
  var kEntries = 'karomzun-replay-entries';
  var kRoom = 200;  // CSS pixels the controls need beside the picture

  function kept(key) {
    try { return JSON.parse(localStorage.getItem(key) || 'null'); } catch { return null; }
  }

  // Whether a replay waits to be watched; a page that may keep nothing has none.
  function waiting() {
    try { return sessionStorage.getItem(kWatch) !== null; } catch { return false; }
  }

  function textOf(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return text;
  }

  // Opens the page again to show the replay of `bytes` (a Uint8Array, or its char codes).
  window.karomWatch = function(bytes) {
    try {
      sessionStorage.setItem(kWatch, typeof bytes === 'string' ? bytes : textOf(bytes));
    } catch (e) {
      console.warn('karomzun: the page may keep no replay to watch: ' + e);
      return;
    }
    location.reload();
  };

  var style = document.createElement('style');
  style.textContent =
      '#replays { position: fixed; left: 4px; bottom: 4px; max-width: 190px; margin: 0;' +
      '  padding: 0; list-style: none; font: 14px monospace; }' +
      '#replays[hidden] { display: none; }' +
      '#replays button { font: inherit; margin: 2px 0; width: 100%; text-align: left;' +
      '  border: 1px solid #555; background: #000; color: #aaa; }';
  document.head.appendChild(style);
  var list = document.createElement('ul');
  list.id = 'replays';
  list.setAttribute('aria-label', 'Partidas guardadas');

  function control(text, act) {
    var item = list.appendChild(document.createElement('li'));
    var button = item.appendChild(document.createElement('button'));
    button.type = 'button';
    button.textContent = text;
    button.addEventListener('click', act);
    return button;
  }

  function fill() {
    list.replaceChildren();
    if (watching) {
      control('Volver al juego', function() { location.reload(); });
      return;
    }
    var last = kept(kLast);
    if (last) control('Ver mi \u00faltima partida', function() { window.karomWatch(last.bytes); });
    (kept(kEntries) || []).slice().reverse().forEach(function(entry) {
      control('Ver: ' + entry.name + ' (' + entry.score + ')',
              function() { window.karomWatch(entry.bytes); });
    });
  }

  // Shown only where they cover no part of the picture.
  function place() {
    var picture = document.getElementById('picture');
    list.hidden = !picture || picture.getBoundingClientRect().left < kRoom;
  }

  // What happens in these controls is not the game's input.
  ['keydown', 'keyup', 'pointerdown', 'pointerup', 'pointermove', 'click'].forEach(function(type) {
    list.addEventListener(type, function(event) { event.stopPropagation(); });
  });

  var watching = waiting();
  fill();
  window.addEventListener('karom-game-kept', fill);
  window.addEventListener('resize', place);
  document.body.append(list);
  place();
})();
