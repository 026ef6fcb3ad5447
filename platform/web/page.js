// The page side of the browser host: the canvas, the page's input events, rests that hand the
// main thread back to the browser, Web Audio and the browser's storage.

mergeInto(LibraryManager.library, {
  $karomPage: {
    width: 640,
    height: 480,
    canvas: null,
    context: null,
    events: [],         // input waiting for the program, oldest first
    wake: null,         // ends the current rest early, when it waits for input
    channel: null,      // a message that resumes the program in a task of its own
    audio: null,        // the AudioContext, made on the first key or click
    audioNext: 0,       // AudioContext time where the next queued block starts
    storagePrefix: 'karomzun/',

    // Keys the browser keeps for itself: reload, full screen, its tools.
    browserKeys: ['F5', 'F11', 'F12'],

    // The picture pixel under a page point, whatever the canvas's size on the page.
    pictureAt: function(event) {
      var box = karomPage.canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) * karomPage.width / box.width),
              Math.floor((event.clientY - box.top) * karomPage.height / box.height)];
    },

    // Sizes the canvas to the largest whole multiple of the picture in device pixels.
    fit: function() {
      var ratio = window.devicePixelRatio || 1;
      var scale = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / karomPage.width,
                                                  window.innerHeight * ratio / karomPage.height)));
      karomPage.canvas.style.width = (karomPage.width * scale / ratio) + 'px';
      karomPage.canvas.style.height = (karomPage.height * scale / ratio) + 'px';
    },

    push: function(event) {
      karomPage.events.push(event);
      if (karomPage.wake) karomPage.wake();
    },

    // Browsers let a page make sound only after the player's first key or click.
    startAudio: function() {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      if (!karomPage.audio) karomPage.audio = new Context();
      if (karomPage.audio.state === 'suspended') karomPage.audio.resume();
    },

    onKey: function(event) {
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      if (karomPage.browserKeys.indexOf(event.key) >= 0) return;
      event.preventDefault();
      karomPage.startAudio();
      karomPage.push({kind: 1, name: event.code === 'NumpadEnter' ? 'NumpadEnter' : event.key});
    },

    onPointer: function(event) {
      var at = karomPage.pictureAt(event);
      if (event.type === 'pointermove') {
        karomPage.push({kind: 2, x: at[0], y: at[1]});
        return;
      }
      if (event.button !== 0 && event.button !== 2) return;
      if (event.type === 'pointerdown') karomPage.startAudio();
      karomPage.push({kind: 3, x: at[0], y: at[1], button: event.button === 0 ? 0 : 1,
                      down: event.type === 'pointerdown' ? 1 : 0});
    },
  },

  karom_page_open__deps: ['$karomPage'],
  karom_page_open: function() {
    var canvas = document.getElementById('picture');
    karomPage.canvas = canvas;
    karomPage.context = canvas.getContext('2d', {alpha: false});
    karomPage.fit();
    window.addEventListener('resize', karomPage.fit);
    window.addEventListener('keydown', karomPage.onKey);
    ['pointermove', 'pointerdown', 'pointerup'].forEach(function(type) {
      window.addEventListener(type, karomPage.onPointer);
    });
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    karomPage.channel = new MessageChannel();
  },

  // Fills `values` (kind, x, y, button, down) and `name` with the oldest input event; answers its
  // kind: 0 none, 1 key (its name as the browser gives it), 2 pointer move, 3 button.
  karom_page_take_event__deps: ['$karomPage'],
  karom_page_take_event: function(values, name, nameSize) {
    var event = karomPage.events.shift();
    if (!event) return 0;
    HEAP32[(values >> 2) + 0] = event.x || 0;
    HEAP32[(values >> 2) + 1] = event.y || 0;
    HEAP32[(values >> 2) + 2] = event.button || 0;
    HEAP32[(values >> 2) + 3] = event.down || 0;
    stringToUTF8(event.name || '', name, nameSize);
    return event.kind;
  },

  // Shows the picture: 640x480 pixels of R, G, B, A bytes at `pixels`.
  karom_page_show__deps: ['$karomPage'],
  karom_page_show: function(pixels) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, karomPage.width * karomPage.height * 4);
    karomPage.context.putImageData(new ImageData(bytes, karomPage.width, karomPage.height), 0, 0);
  },

  // Hands the main thread to the browser for `ms` milliseconds (0: just one turn of its event
  // loop), or less when `untilInput` and input comes. The program resumes from a message, not
  // from the timer itself, so that browsers do not stretch the next short timer to 4 ms.
  karom_page_rest__deps: ['$karomPage'],
  karom_page_rest: function(ms, untilInput) {
    return Asyncify.handleSleep(function(wakeUp) {
      var channel = karomPage.channel;
      var timer = null;
      var resume = function() {
        karomPage.wake = null;
        if (timer !== null) clearTimeout(timer);
        channel.port1.onmessage = function() {
          channel.port1.onmessage = null;
          wakeUp();
        };
        channel.port2.postMessage(0);
      };
      if (untilInput && karomPage.events.length > 0) {
        resume();
        return;
      }
      if (untilInput) karomPage.wake = resume;
      if (ms > 0) {
        timer = setTimeout(function() {
          timer = null;
          resume();
        }, ms);
      } else {
        resume();
      }
    });
  },

  // The sample rate of running audio; 0 until the player's first key or click lets it run.
  karom_audio_rate__deps: ['$karomPage'],
  karom_audio_rate: function() {
    var audio = karomPage.audio;
    return audio && audio.state === 'running' ? audio.sampleRate : 0;
  },

  // Seconds of sound queued ahead of what plays now; below 0 when the queue ran dry.
  karom_audio_ahead__deps: ['$karomPage'],
  karom_audio_ahead: function() {
    return karomPage.audioNext - karomPage.audio.currentTime;
  },

  // Moves the end of the queue `frames` samples on, leaving silence.
  karom_audio_skip__deps: ['$karomPage'],
  karom_audio_skip: function(frames) {
    karomPage.audioNext += frames / karomPage.audio.sampleRate;
  },

  // Queues `frames` 16-bit samples at `samples` after what is queued; silence takes no node.
  karom_audio_queue__deps: ['$karomPage'],
  karom_audio_queue: function(samples, frames) {
    var audio = karomPage.audio;
    var start = karomPage.audioNext;
    karomPage.audioNext += frames / audio.sampleRate;
    var first = samples >> 1;
    var silent = true;
    for (var i = 0; i < frames && silent; ++i) silent = HEAP16[first + i] === 0;
    if (silent) return;
    var buffer = audio.createBuffer(1, frames, audio.sampleRate);
    var data = buffer.getChannelData(0);
    for (var j = 0; j < frames; ++j) data[j] = HEAP16[first + j] / 32768;
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start(start);
  },

  // Writes the files kept in the browser's storage into `folder`; nothing when storage is not
  // allowed.
  karom_storage_restore__deps: ['$karomPage', '$FS'],
  karom_storage_restore: function(folder) {
    var path = UTF8ToString(folder);
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.indexOf(karomPage.storagePrefix) !== 0) continue;
        var text = localStorage.getItem(key);
        var bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 0xFF;
        FS.writeFile(path + '/' + key.substring(karomPage.storagePrefix.length), bytes);
      }
    } catch (e) {
      console.warn('karomzun: the browser keeps no files for this page: ' + e);
    }
  },

  // Keeps file `name` with its `size` bytes at `bytes`, one character a byte; answers false when
  // the browser refuses (storage full or not allowed).
  karom_storage_put__deps: ['$karomPage'],
  karom_storage_put: function(name, bytes, size) {
    var text = '';
    for (var i = 0; i < size; ++i) text += String.fromCharCode(HEAPU8[bytes + i]);
    try {
      localStorage.setItem(karomPage.storagePrefix + UTF8ToString(name), text);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  karom_storage_remove__deps: ['$karomPage'],
  karom_storage_remove: function(name) {
    try {
      localStorage.removeItem(karomPage.storagePrefix + UTF8ToString(name));
    } catch (e) {
    }
  },

  // The program has ended with `status`: the sound stops and the page says so.
  karom_page_ended__deps: ['$karomPage'],
  karom_page_ended: function(status) {
    if (karomPage.audio) karomPage.audio.close();
    karomPage.context.fillStyle = '#000';
    karomPage.context.fillRect(0, 0, karomPage.width, karomPage.height);
    window.karomEnded = status;
    if (Module['onEnded']) Module['onEnded'](status);
  },
});
