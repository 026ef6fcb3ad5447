// Replays watched on the page: window.karomWatch(bytes), which the world's table uses, opens the
// page again to show the replay of `bytes` with the same keys as the window (Space pauses, 1 2
// 4 8 set the speed, Escape ends); meanwhile a control beside the picture goes back to the game.
(function() {
  'use strict';

  var kWatch = 'karomzun-watch';  // the replay handed over, until the game takes it
  var kRoom = 200;  // CSS pixels the control needs beside the picture

  function textOf(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
    return text;
  }

  // `bytes`: a Uint8Array, or a string of char codes 0-255.
  window.karomWatch = function(bytes) {
    sessionStorage.setItem(kWatch, typeof bytes === 'string' ? bytes : textOf(bytes));
    location.reload();
  };

  if (sessionStorage.getItem(kWatch) === null) return;

  var style = document.createElement('style');
  style.textContent =
      '#replays { position: fixed; left: 4px; bottom: 4px; max-width: 190px; font: 14px monospace;' +
      '  border: 1px solid #555; background: #000; color: #aaa; }' +
      '#replays[hidden] { display: none; }';
  document.head.appendChild(style);
  var back = document.createElement('button');
  back.id = 'replays';
  back.type = 'button';
  back.textContent = 'Volver al juego';
  back.addEventListener('click', function() { location.reload(); });

  // Shown only where it covers no part of the picture.
  function place() {
    var picture = document.getElementById('picture');
    back.hidden = !picture || picture.getBoundingClientRect().left < kRoom;
  }

  // What happens in the control is not the game's input.
  ['keydown', 'keyup', 'pointerdown', 'pointerup', 'pointermove', 'click'].forEach(function(type) {
    back.addEventListener(type, function(event) { event.stopPropagation(); });
  });
  window.addEventListener('resize', place);
  document.body.append(back);
  place();
})();
