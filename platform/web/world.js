// The world hall of fame beside the game's picture: a table of the best of everyone per level
// and week, the player's world rank after a game they chose to send, and a "watch" for each
// entry. The page loads it only when it names its world server
// (<meta name="karomzun-world" content="URL of the API">, which karomzun-server --site writes);
// without one, or offline, the page is the game alone.
(function() {
  'use strict';

  var meta = document.querySelector('meta[name="karomzun-world"]');
  var api = new URL(meta.content, document.baseURI);
  if (!/\/$/.test(api.pathname)) api.pathname += '/';

  var kLevels = [[15, 'Novato'], [12, 'Principiante'], [9, 'Experto'], [6, 'Te vas a marear']];
  var kChoiceKey = 'karomzun-world-sending';  // 'yes' or 'no', once the player has answered
  var kRoom = 56;  // CSS pixels the control needs beside or above the picture

  var shown = {level: 15, period: 'all'};

  function levelName(level) {
    for (var i = 0; i < kLevels.length; ++i) {
      if (kLevels[i][0] === level) return kLevels[i][1];
    }
    return String(level);
  }

  function element(tag, attributes, text) {
    var made = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function(name) { made.setAttribute(name, attributes[name]); });
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function rememberedChoice() {
    try { return localStorage.getItem(kChoiceKey); } catch { return null; }
  }
  function rememberChoice(choice) {
    try { localStorage.setItem(kChoiceKey, choice); } catch { /* asked again next time */ }
  }

  var style = element('style');
  style.textContent =
      '#world-open { position: fixed; top: 4px; left: 4px; min-width: 48px; height: 48px;' +
      '  border: 1px solid #555; background: #000; color: #aaa; font: 16px monospace; }' +
      '#world-open[hidden], #world-news[hidden], #world-ask[hidden] { display: none; }' +
      '#world-news, #world-ask { position: fixed; left: 4px; top: 56px; max-width: 12em;' +
      '  margin: 0; color: #aaa; font: 16px monospace; }' +
      '#world-ask button, #world button { font: inherit; margin: 2px; }' +
      '#world { background: #000; color: #ccc; border: 1px solid #555; font: 16px monospace;' +
      '  max-height: 90vh; overflow: auto; user-select: text; -webkit-user-select: text; }' +
      '#world table { border-collapse: collapse; margin: 0.5em 0; }' +
      '#world th, #world td { padding: 2px 8px; text-align: left; }' +
      '#world td.score { text-align: right; }' +
      '#world fieldset { border: 1px solid #555; display: inline-block; }';
  document.head.appendChild(style);

  // The control that opens the table, and what it says after a game was sent.
  var open = element('button', {id: 'world-open', type: 'button', 'aria-haspopup': 'dialog',
                                hidden: ''}, 'Mundo');
  open.title = 'Los mejores zundis del mundo';
  var news = element('p', {id: 'world-news', role: 'status', hidden: ''});
  var ask = element('div', {id: 'world-ask', role: 'group', 'aria-label': 'Mundo', hidden: ''});
  ask.appendChild(element('p', {}, '\u00bfEnviar tus partidas a los mejores zundis del mundo?'));
  var yes = ask.appendChild(element('button', {type: 'button'}, 'S\u00ed'));
  var no = ask.appendChild(element('button', {type: 'button'}, 'No'));

  // The table of one level and period, as a dialog over the page.
  var dialog = element('dialog', {id: 'world', 'aria-labelledby': 'world-title'});
  dialog.appendChild(element('h2', {id: 'world-title'}, 'LOS MEJORES ZUNDIS DEL MUNDO'));
  var levels = dialog.appendChild(element('fieldset'));
  levels.appendChild(element('legend', {}, 'Dificultad'));
  kLevels.forEach(function(level) {
    var label = levels.appendChild(element('label'));
    var radio = label.appendChild(element('input', {type: 'radio', name: 'world-level',
                                                    value: String(level[0])}));
    radio.checked = level[0] === shown.level;
    label.appendChild(document.createTextNode(' ' + level[1] + ' '));
  });
  var periods = dialog.appendChild(element('fieldset'));
  periods.appendChild(element('legend', {}, 'Periodo'));
  [['all', 'De siempre'], ['week', 'Esta semana']].forEach(function(period) {
    var label = periods.appendChild(element('label'));
    var radio = label.appendChild(element('input', {type: 'radio', name: 'world-period',
                                                    value: period[0]}));
    radio.checked = period[0] === shown.period;
    label.appendChild(document.createTextNode(' ' + period[1] + ' '));
  });
  var table = dialog.appendChild(element('table'));
  var caption = table.appendChild(element('caption'));
  var head = table.appendChild(element('thead')).appendChild(element('tr'));
  ['Puesto', 'Nombre', 'Puntos', 'Cu\u00e1ndo'].forEach(function(title) {
    head.appendChild(element('th', {scope: 'col'}, title));
  });
  var watchHead = head.appendChild(element('th', {scope: 'col'}, 'Partida'));
  var rows = table.appendChild(element('tbody'));
  var state = dialog.appendChild(element('p', {role: 'status'}));
  var close = dialog.appendChild(element('button', {type: 'button'}, 'Cerrar'));

  function watchable() { return typeof window.karomWatch === 'function'; }

  function watch(id) {
    fetch(new URL('replays/' + id, api))
        .then(function(answer) {
          if (!answer.ok) throw new Error(answer.status);
          return answer.arrayBuffer();
        })
        .then(function(bytes) {
          dialog.close();
          window.karomWatch(new Uint8Array(bytes));
        })
        .catch(function() { state.textContent = 'No se pudo traer la partida.'; });
  }

  function fill(entries) {
    rows.replaceChildren();
    watchHead.hidden = !watchable();
    entries.forEach(function(entry) {
      var row = rows.appendChild(element('tr', {'data-id': entry.id}));
      row.appendChild(element('th', {scope: 'row'}, String(entry.rank)));
      row.appendChild(element('td', {}, entry.name));
      row.appendChild(element('td', {class: 'score'}, String(entry.score)));
      var when = row.appendChild(element('td'));
      when.appendChild(element('time', {datetime: entry.when},
                               new Date(entry.when).toLocaleDateString('es')));
      if (watchable()) {
        var cell = row.appendChild(element('td'));
        var button = cell.appendChild(element('button', {type: 'button'}, 'Ver'));
        button.setAttribute('aria-label', 'Ver la partida de ' + entry.name + ', puesto ' +
                            entry.rank);
        button.addEventListener('click', function() { watch(entry.id); });
      }
    });
    state.textContent = entries.length ? '' : 'Nadie todav\u00eda.';
  }

  function load() {
    caption.textContent = levelName(shown.level) + (shown.period === 'week' ? ', esta semana'
                                                                            : ', de siempre');
    state.textContent = 'Cargando\u2026';
    var url = new URL('scores', api);
    url.search = 'level=' + shown.level + '&period=' + shown.period;
    fetch(url)
        .then(function(answer) {
          if (!answer.ok) throw new Error(answer.status);
          return answer.json();
        })
        .then(fill)
        .catch(function() {
          rows.replaceChildren();
          state.textContent = 'Sin conexi\u00f3n con el mundo.';
        });
  }

  function showTable(level) {
    if (level !== undefined) {
      shown.level = level;
      levels.querySelector('input[value="' + level + '"]').checked = true;
    }
    load();
    if (!dialog.open) dialog.showModal();
  }

  function send(bytes) {
    news.hidden = false;
    news.textContent = 'Enviando al mundo\u2026';
    fetch(new URL('scores', api), {method: 'POST', body: bytes,
                                   headers: {'Content-Type': 'application/octet-stream'}})
        .then(function(answer) {
          return answer.json().then(function(body) { return {ok: answer.ok, body: body}; });
        })
        .then(function(sent) {
          if (!sent.ok) throw new Error(sent.body.error);
          news.textContent = 'Puesto ' + sent.body.rank + ' en el mundo (' +
                             levelName(sent.body.level) + ')';
          news.dataset.level = String(sent.body.level);
        })
        .catch(function() { news.textContent = 'El mundo no tom\u00f3 la partida.'; });
  }

  // A game was kept with its replay: sent if the player said so, once asked.
  function onGameKept(event) {
    if (!event.detail || !event.detail.entry || !event.detail.bytes) return;
    var choice = rememberedChoice();
    if (choice === 'yes') send(event.detail.bytes);
    if (choice !== null) return;
    ask.hidden = false;
    yes.onclick = function() { answer('yes', event.detail.bytes); };
    no.onclick = function() { answer('no'); };
  }
  function answer(choice, bytes) {
    rememberChoice(choice);
    ask.hidden = true;
    if (bytes) send(bytes);
  }

  // Shows the controls only where they cover no part of the picture.
  function place() {
    var picture = document.getElementById('picture').getBoundingClientRect();
    var room = Math.max(picture.left, picture.top) >= kRoom;
    open.hidden = !room;
    ask.style.maxWidth = news.style.maxWidth = Math.max(picture.left - 8, 0) + 'px';
  }

  // What happens in the world's controls is not the game's input.
  [open, news, ask, dialog].forEach(function(control) {
    ['keydown', 'keyup', 'pointerdown', 'pointerup', 'pointermove', 'click'].forEach(function(type) {
      control.addEventListener(type, function(event) { event.stopPropagation(); });
    });
  });
  open.addEventListener('click', function() { showTable(); });
  news.addEventListener('click', function() { showTable(Number(news.dataset.level) || undefined); });
  close.addEventListener('click', function() { dialog.close(); });
  levels.addEventListener('change', function(event) {
    shown.level = Number(event.target.value);
    load();
  });
  periods.addEventListener('change', function(event) {
    shown.period = event.target.value;
    load();
  });
  window.addEventListener('karom-game-kept', onGameKept);
  window.addEventListener('resize', place);

  document.body.append(open, news, ask, dialog);
  place();
})();
