// The page side of the browser host: the canvas, the page's input events, rests that hand the
// main thread back to the browser, Web Audio and the browser's storage.

mergeInto(LibraryManager.library, {
  $karomPage: {
    width: 640,
    height: 480,
    canvas: null,
    context: null,
    picture: null,      // the ImageData over the program's picture pixels
    typing: null,       // the hidden text field that brings up an on-screen keyboard
    typed: '',          // what the text field held after its last change
    fullscreen: null,   // the full-screen control for touch screens
    events: [],         // input waiting for the program, oldest first
    wake: null,         // ends the current rest early, when it waits for input
    channel: null,      // a message that resumes the program in a task of its own
    timerDepth: 0,      // how many timers deep, each set from the last one's callback, it runs
    audio: null,        // the AudioContext, made on the first key or click
    speaker: null,      // its worklet's node, once loaded
    tone: 0,            // the last tone sent to the worklet (0: silence)
    quiet: false,       // the page suspended the audio through a long silence: a tone resumes it
    quietTimer: null,   // suspends the audio once the silence has lasted quietDelay
    suspending: 0,      // suspends of the page's own not done yet
    askedToRun: 0,      // page time when the audio was last made or asked to resume
    stamp: null,        // the output's last timestamp since then
    keyAwaited: false,  // the program waits for a typed key and for nothing else
    typingMayHold: false,  // the text field may have the focus: a key was awaited or it took it
    byTouch: false,     // the player's last pointer was a finger or a pen
    typingTap: false,   // the finger down now brings up the on-screen keyboard
    pointerAt: [320, 240],

    // Silence this long suspends the audio (ms), which costs the browser's audio threads their
    // work even in silence. Longer than any silence of a game under way (a level's 2-second
    // reward), so that its sweeps never wait for the audio to wake up.
    quietDelay: 3000,
    // How long after the audio is asked to run the speaker waits for the output's timestamp
    // before it places its tones by the audio's currentTime alone (ms).
    stampWait: 100,

    // Timers shorter than this are stretched to it when set this many timers deep (one less,
    // for a margin).
    shortTimer: 4,
    deepTimers: 3,

    // Keys the browser keeps for itself: reload, full screen, its tools.
    browserKeys: ['F5', 'F11', 'F12'],
    // What the text field holds when nothing is typed: an on-screen keyboard sends Backspace
    // only when there is something to delete.
    untyped: ' ',
    // Room the full-screen control needs beside or above the picture, in CSS pixels.
    controlRoom: 56,
    status: null,       // the page's status line
    title: '',          // the page's title while no game stands paused
    // What the title adds and the status line says while a game stands paused.
    pausedTitle: ' - en pausa (P para seguir)',
    pausedLine: 'En pausa (P para seguir)',
    noteGap: 8,         // CSS pixels between the status line and the picture or the window's edge

    // The picture pixel under a page point, whatever the canvas's size on the page.
    pictureAt: function(event) {
      var box = karomPage.canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) * karomPage.width / box.width),
              Math.floor((event.clientY - box.top) * karomPage.height / box.height)];
    },

    // The width in device pixels of the picture in a window `room` device pixels wide at most
    // (the largest 4:3 area that fits): a whole multiple of the picture where one fills at least
    // 90 % of that area, else all of it, in steps of 4 so that the height is whole too.
    pictureWidth: function(room) {
      var whole = Math.floor(room / karomPage.width) * karomPage.width;
      return whole > 0 && whole * whole >= 0.9 * room * room ? whole : Math.floor(room / 4) * 4;
    },

    // What the player sees of the page, as [left, top, width, height] in CSS pixels: the visual
    // viewport, which an on-screen keyboard that covers the page leaves out (Safari keeps the
    // page's size under its keyboard); the whole window while the player zooms in.
    seen: function() {
      var view = window.visualViewport;
      if (!view || view.scale !== 1) return [0, 0, window.innerWidth, window.innerHeight];
      return [view.pageLeft, view.pageTop, view.width, view.height];
    },

    // The height that the page's status line takes below the picture while it says something,
    // in CSS pixels: what the page says stays off the game's picture.
    noteRoom: function() {
      if (karomPage.status.textContent === '') return 0;
      return document.getElementById('note').offsetHeight + 2 * karomPage.noteGap;
    },

    // Sizes the canvas in what the player sees of the page, never cropped, pixels kept square,
    // and puts it in the middle on whole device pixels (centred by the page alone, it can stand
    // on half ones, which blurs its edges); follows the window, the browser's zoom and the
    // on-screen keyboard.
    fit: function() {
      var ratio = window.devicePixelRatio || 1;
      var seen = karomPage.seen();
      var screen = [seen[2] * ratio, (seen[3] - karomPage.noteRoom()) * ratio];
      var width = karomPage.pictureWidth(Math.min(screen[0], screen[1] * 4 / 3));
      var size = [width, width * 3 / 4];
      var corner = [0, 1].map(function(i) {
        return Math.floor(seen[i] * ratio + (screen[i] - size[i]) / 2) / ratio;
      });
      var style = karomPage.canvas.style;
      style.width = size[0] / ratio + 'px';
      style.height = size[1] / ratio + 'px';
      style.transform = 'translate(' + corner[0] + 'px, ' + corner[1] + 'px)';
      var spare = Math.max(screen[0] - size[0], screen[1] - size[1]) / ratio;
      karomPage.fullscreen.hidden = !document.fullscreenEnabled || spare < 2 * karomPage.controlRoom ||
                                    !window.matchMedia('(any-pointer: coarse)').matches;
    },

    push: function(event) {
      karomPage.events.push(event);
      if (karomPage.wake) karomPage.wake();
    },

    // Browsers let a page make sound only after the player's first key or tap. Chromium counts a
    // finger's pointerdown as none: its pointerup and click do. The speaker is a worklet that
    // renders the tones on the audio thread.
    startAudio: function() {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context || !window.AudioWorkletNode || document.hidden) return;
      if (!karomPage.audio) {
        var audio = karomPage.audio = new Context();
        karomPage.stampsFromNow();
        audio.audioWorklet.addModule('speaker-worklet.js').then(function() {
          var node = new AudioWorkletNode(audio, 'karom-speaker',
                                          {numberOfInputs: 0, outputChannelCount: [1]});
          node.connect(audio.destination);
          karomPage.speaker = node;
          karomPage.armQuiet();
        }).catch(function(e) { console.warn('karomzun: no sound: ' + e); });
      }
      // Safari leaves the sound "interrupted" after a call, to be resumed as a suspended one.
      // Audio suspended through a long silence waits for its next tone.
      var state = karomPage.audio.state;
      if (!karomPage.quiet && (state === 'suspended' || state === 'interrupted')) karomPage.resumeAudio();
    },

    // Resumes audio that the browser or the hidden page suspended; its silence counts afresh.
    resumeAudio: function() { karomPage.runAudio(karomPage.armQuiet); },

    runAudio: function(then) {
      karomPage.stampsFromNow();
      karomPage.audio.resume().then(then, function() {});
    },

    // The audio is made or asked to resume: only the output's timestamps from now on tell where
    // it stands.
    stampsFromNow: function() {
      karomPage.askedToRun = performance.now();
      karomPage.stamp = null;
    },

    // The output's timestamp: which frame of the audio clock is heard at which page time; null
    // until the device has given one since the audio was last asked to run (Chromium answers 0
    // meanwhile, other browsers may answer the last one before). One given since stands in for
    // an answer of 0.
    outputStamp: function() {
      var audio = karomPage.audio;
      var stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
      if (stamp && stamp.performanceTime > karomPage.askedToRun) karomPage.stamp = stamp;
      return karomPage.stamp;
    },

    // The speaker can place its tones: the audio runs, none of the page's suspends is under way,
    // and the output tells where it stands (or has been waited for long enough).
    audioRuns: function() {
      var audio = karomPage.audio;
      return !!karomPage.speaker && audio.state === 'running' && karomPage.suspending === 0 &&
             (!!karomPage.outputStamp() || performance.now() - karomPage.askedToRun > karomPage.stampWait);
    },

    // Ends the program's rest once the speaker can place its tones, so that it sends what it
    // held meanwhile at once.
    wakeOnceRunning: function() {
      if (karomPage.audioRuns()) {
        if (karomPage.wake) karomPage.wake();
      } else if (karomPage.audio.state === 'running') {
        setTimeout(karomPage.wakeOnceRunning, 1);
      }
    },

    // Suspends the audio. While that is under way the speaker holds its changes, as it does
    // while the audio stands still.
    suspendAudio: function() {
      var done = function() { --karomPage.suspending; };
      ++karomPage.suspending;
      karomPage.audio.suspend().then(done, done);
    },

    // Silence from now on suspends the audio once it has lasted quietDelay.
    armQuiet: function() {
      clearTimeout(karomPage.quietTimer);
      karomPage.quietTimer = karomPage.tone !== 0 ? null : setTimeout(function() {
        karomPage.quietTimer = null;
        if (karomPage.audio.state !== 'running' || document.hidden) return;
        karomPage.quiet = true;
        karomPage.suspendAudio();
      }, karomPage.quietDelay);
    },

    // Out of sight the sound stops, and a game in progress pauses. Shown again, audio suspended
    // through a long silence waits for its next tone.
    onVisibility: function() {
      var audio = karomPage.audio;
      if (audio && audio.state !== 'closed') {
        if (document.hidden) {
          karomPage.suspendAudio();
        } else if (!karomPage.quiet) {
          karomPage.resumeAudio();
        }
      }
      karomPage.push({kind: 4, down: document.hidden ? 1 : 0});
    },

    toggleFullscreen: function() {
      var done = document.fullscreenElement ? document.exitFullscreen()
                                            : document.documentElement.requestFullscreen();
      done.catch(function() {});
    },

    onKey: function(event) {
      if (event.altKey && event.key === 'Enter') {
        event.preventDefault();
        if (!event.repeat) karomPage.toggleFullscreen();
        return;
      }
      if (event.ctrlKey || event.metaKey || event.altKey) return;
      if (karomPage.browserKeys.indexOf(event.key) >= 0) return;
      // An on-screen keyboard's text comes through the text field's input instead.
      if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
      event.preventDefault();
      karomPage.startAudio();
      karomPage.push({kind: 1, name: event.code === 'NumpadEnter' ? 'NumpadEnter' : event.key});
    },

    // What an on-screen keyboard changed in the text field, as keys: a Backspace for each
    // character gone from its end, then the characters added.
    onTyping: function() {
      var before = karomPage.typed;
      var now = karomPage.typing.value;
      var same = 0;
      while (same < before.length && same < now.length && before[same] === now[same]) ++same;
      for (var gone = before.length - same; gone > 0; --gone) {
        karomPage.push({kind: 1, name: 'Backspace'});
      }
      Array.from(now.substring(same)).forEach(function(ch) {
        karomPage.push({kind: 1, name: ch});
      });
      if (now.length === 0) karomPage.typing.value = now = karomPage.untyped;
      karomPage.typed = now;
    },

    // Focuses the text field afresh, even when it has the focus: a phone's keyboard put away by its
    // back key leaves the focus where it was, and comes back only with a new focus.
    focusTyping: function() {
      karomPage.typingMayHold = true;
      if (document.activeElement === karomPage.typing) karomPage.typing.blur();
      karomPage.typing.value = karomPage.typed = karomPage.untyped;
      karomPage.typing.focus({preventScroll: true});
    },

    // Called at every rest: while the program waits for a typed key from a player who plays by
    // touch, the text field has the focus; once it waits no longer, the field lets it go. The
    // focus is looked at only while the field may have it.
    settleTyping: function() {
      var awaited = karomPage.keyAwaited;
      if (!awaited && !karomPage.typingMayHold) return;
      var focused = document.activeElement === karomPage.typing;
      if (awaited && karomPage.byTouch && !focused) karomPage.focusTyping();
      if (!awaited && focused) karomPage.typing.blur();
      karomPage.typingMayHold = awaited;
    },

    onPointer: function(event) {
      if (!event.isPrimary || event.target === karomPage.fullscreen) return;
      karomPage.byTouch = event.pointerType === 'touch' || event.pointerType === 'pen';
      if (event.target === karomPage.canvas && event.type === 'pointerdown') {
        // Cancelled, so that the browser neither selects nor drags; the focus, which the page's
        // keys need inside a frame, is then given by hand.
        event.preventDefault();
        if (document.activeElement !== karomPage.typing) karomPage.canvas.focus({preventScroll: true});
      }
      if (event.type === 'pointercancel') {
        karomPage.push({kind: 3, x: karomPage.pointerAt[0], y: karomPage.pointerAt[1], button: 0,
                        down: 0});
        return;
      }
      var at = karomPage.pointerAt = karomPage.pictureAt(event);
      if (event.type === 'pointermove') {
        karomPage.push({kind: 2, x: at[0], y: at[1]});
        return;
      }
      if (event.button !== 0 && event.button !== 2) return;
      karomPage.startAudio();
      if (karomPage.tapForTyping(event)) return;
      karomPage.push({kind: 3, x: at[0], y: at[1], button: event.button === 0 ? 0 : 1,
                      down: event.type === 'pointerdown' ? 1 : 0});
    },

    // A tap while the program waits for a typed key brings up the on-screen keyboard; the
    // program, which reads no button meanwhile, does not get it.
    tapForTyping: function(event) {
      if (event.type === 'pointerdown') karomPage.typingTap = karomPage.byTouch && karomPage.keyAwaited;
      if (!karomPage.typingTap) return false;
      if (event.type === 'pointerup') {
        karomPage.typingTap = false;
        karomPage.focusTyping();
      }
      return true;
    },
  },

  // The game's files in the browser's storage: all of them in one key, as a JSON object of file
  // name to content (one character a byte), so that a save is one write. Pages before it kept a
  // key per file, under 'karomzun/' and the file's name: read while the one key is missing.
  $karomStorage: {
    key: 'karomzun-files',
    oldPrefix: 'karomzun/',
    lockWait: 1000,     // ms that a tab waits for another's save
    release: null,      // lets the lock go, while this tab holds it
    persistAsked: false,

    read: function() {
      var text = localStorage.getItem(karomStorage.key);
      if (text !== null) return JSON.parse(text);
      var kept = {};
      karomStorage.oldKeys().forEach(function(key) {
        kept[key.substring(karomStorage.oldPrefix.length)] = localStorage.getItem(key);
      });
      return kept;
    },

    oldKeys: function() {
      var keys = [];
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.indexOf(karomStorage.oldPrefix) === 0) keys.push(key);
      }
      return keys;
    },

    forgetOldLayout: function() {
      karomStorage.oldKeys().forEach(function(key) { localStorage.removeItem(key); });
    },

    // Browsers may wipe a site's storage that they were not asked to keep (Safari, after seven
    // days without a visit): the first save asks.
    askToPersist: function() {
      if (karomStorage.persistAsked || !navigator.storage || !navigator.storage.persist) return;
      karomStorage.persistAsked = true;
      navigator.storage.persist().catch(function() {});
    },

    bytesOf: function(text) {
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
      return bytes;
    },

    textOf: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      return text;
    },
  },

  karom_page_open__deps: ['$karomPage'],
  karom_page_open: function() {
    var canvas = document.getElementById('picture');
    karomPage.canvas = canvas;
    // Desynchronized: what is put on the canvas goes to the screen without a commit of the
    // page's layers for each frame, which cost the main thread most of the menu's idle time.
    karomPage.context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    karomPage.typing = document.getElementById('typing');
    karomPage.typing.addEventListener('input', karomPage.onTyping);
    karomPage.typing.addEventListener('focus', function() { karomPage.typingMayHold = true; });
    karomPage.fullscreen = document.getElementById('fullscreen');
    karomPage.fullscreen.addEventListener('click', karomPage.toggleFullscreen);
    karomPage.status = document.getElementById('status');
    karomPage.title = document.title;
    karomPage.fit();
    new MutationObserver(karomPage.fit).observe(karomPage.status, {childList: true, subtree: true,
                                                                   characterData: true});
    window.addEventListener('resize', karomPage.fit);
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', karomPage.fit);
      window.visualViewport.addEventListener('scroll', karomPage.fit);
    }
    window.addEventListener('keydown', karomPage.onKey);
    ['pointermove', 'pointerdown', 'pointerup', 'pointercancel'].forEach(function(type) {
      window.addEventListener(type, karomPage.onPointer);
    });
    window.addEventListener('click', karomPage.startAudio);
    document.addEventListener('visibilitychange', karomPage.onVisibility);
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    karomPage.channel = new MessageChannel();
    // Audio worklets are only for pages of a secure origin (https, or this machine's own).
    if (!window.AudioWorkletNode) {
      console.warn('karomzun: no sound: the browser gives this page no audio worklet');
    }
  },

  // The program waits for a typed key and for nothing else (`awaited` 1), or no longer (0).
  karom_page_await_key__deps: ['$karomPage'],
  karom_page_await_key: function(awaited) { karomPage.keyAwaited = awaited !== 0; },

  // A game stands paused and waits for P (`paused` 1), or goes on (0). The status line says it
  // in place of any notice; once the game goes on, it clears what it said and nothing else.
  karom_page_paused__deps: ['$karomPage'],
  karom_page_paused: function(paused) {
    var status = karomPage.status;
    document.title = karomPage.title + (paused ? karomPage.pausedTitle : '');
    if (paused) {
      status.textContent = karomPage.pausedLine;
    } else if (status.textContent === karomPage.pausedLine) {
      status.textContent = '';
    }
  },

  // Fills `values` (kind, x, y, button, down) and `name` with the oldest input event; answers its
  // kind: 0 none, 1 key (its name as the browser gives it), 2 pointer move, 3 button, 4 the page
  // hidden (down 1) or shown again (down 0).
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

  // Shows the rectangle `width` x `height` at `left`, `top` of the picture: 640x480 pixels of
  // R, G, B, A bytes at `pixels`. The canvas keeps the rest.
  karom_page_show__deps: ['$karomPage'],
  karom_page_show: function(pixels, left, top, width, height) {
    // The picture's view of the program's memory is made again only when the memory grew.
    var picture = karomPage.picture;
    if (!picture || picture.data.buffer !== HEAPU8.buffer || picture.data.byteOffset !== pixels) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, karomPage.width * karomPage.height * 4);
      picture = karomPage.picture = new ImageData(bytes, karomPage.width, karomPage.height);
    }
    karomPage.context.putImageData(picture, 0, 0, left, top, width, height);
  },

  // Hands the main thread to the browser for `ms` milliseconds (0: just one turn of its event
  // loop; -1: as long as no input comes), or less when `untilInput` and input comes. The rest's one timer resumes the program
  // itself. Browsers stretch a timer shorter than 4 ms to 4 once timers have set timers five
  // deep, so a short rest that deep first resumes the page's turns from a message; a rest that
  // input or a turn of the event loop ends resumes from a message too.
  karom_page_rest__deps: ['$karomPage'],
  karom_page_rest: function(ms, untilInput) {
    karomPage.settleTyping();
    return Asyncify.handleSleep(function(wakeUp) {
      var channel = karomPage.channel;
      var timer = null;
      var run = function(depth) {
        karomPage.timerDepth = depth;
        try {
          wakeUp();
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;  // the program's end, not a fault
        }
      };
      var afterMessage = function(then) {
        channel.port1.onmessage = function() {
          channel.port1.onmessage = null;
          then();
        };
        channel.port2.postMessage(0);
      };
      var resume = function() {
        karomPage.wake = null;
        if (timer !== null) clearTimeout(timer);
        timer = null;
        afterMessage(function() { run(0); });
      };
      var wait = function(depth) {
        timer = setTimeout(function() {
          karomPage.wake = null;
          timer = null;
          run(depth + 1);
        }, ms);
      };
      if (ms === 0 || (untilInput && karomPage.events.length > 0)) {
        resume();
        return;
      }
      if (untilInput) karomPage.wake = resume;
      if (ms < 0) return;  // input alone ends it
      if (ms < karomPage.shortTimer && karomPage.timerDepth >= karomPage.deepTimers) {
        afterMessage(function() { wait(0); });
      } else {
        wait(karomPage.timerDepth);
      }
    });
  },

  // The sample rate of running audio; 0 until the player's first key or click lets it run,
  // while the speaker's worklet loads, and while the audio is suspended or waking up.
  karom_audio_rate__deps: ['$karomPage'],
  karom_audio_rate: function() { return karomPage.audioRuns() ? karomPage.audio.sampleRate : 0; },

  // Frames that the audio clock has rendered by now: the frame heard now by the output's
  // timestamp, and the output's latency ahead of it. (Its currentTime moves in steps of the
  // device's buffers, 10 ms in Chromium; it stands in for a browser without timestamps.)
  karom_audio_position__deps: ['$karomPage'],
  karom_audio_position: function() {
    var audio = karomPage.audio;
    var stamp = karomPage.outputStamp();
    var heard = stamp ? stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000
                      : audio.currentTime;
    return Math.round((heard + (audio.baseLatency || 0) + (audio.outputLatency || 0)) * audio.sampleRate);
  },

  // A tone is about to sound: audio suspended through a long silence runs again, and once it
  // does the program's rest ends, so that the speaker sends what it held meanwhile at once.
  karom_audio_wake__deps: ['$karomPage'],
  karom_audio_wake: function() {
    clearTimeout(karomPage.quietTimer);
    karomPage.quietTimer = null;
    if (!karomPage.quiet) return;
    karomPage.quiet = false;
    karomPage.runAudio(karomPage.wakeOnceRunning);
  },

  // From frame `frame` of the audio clock on, the speaker sounds `hz` (0: silence).
  karom_audio_change__deps: ['$karomPage'],
  karom_audio_change: function(frame, hz) {
    karomPage.speaker.port.postMessage({frame: frame, hz: hz});
    karomPage.tone = hz;
    karomPage.armQuiet();
  },

  // Writes the files kept in the browser's storage into `folder`; nothing when storage is not
  // allowed.
  karom_storage_restore__deps: ['$karomStorage', '$FS'],
  karom_storage_restore: function(folder) {
    var path = UTF8ToString(folder);
    try {
      var kept = karomStorage.read();
      Object.keys(kept).forEach(function(name) {
        FS.writeFile(path + '/' + name, karomStorage.bytesOf(kept[name]));
      });
    } catch (e) {
      console.warn('karomzun: the browser keeps no files for this page: ' + e);
    }
  },

  // Takes the lock that the page's tabs share around their files, waiting a while for another
  // tab; answers false when it stays taken. Browsers without Web Locks take it at once.
  // Whether the browser lets the page reach its storage at all (a site whose storage is blocked
  // is refused even a read).
  karom_storage_usable: function() {
    try {
      return window.localStorage ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  karom_storage_lock__deps: ['$karomStorage'],
  karom_storage_lock: function() {
    var locks = navigator.locks;
    if (!locks) return 1;
    return Asyncify.handleSleep(function(wakeUp) {
      var resume = function(taken) {
        try {
          wakeUp(taken);
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;  // the program's end, not a fault
        }
      };
      var giveUp = new AbortController();
      var timer = setTimeout(function() { giveUp.abort(); }, karomStorage.lockWait);
      locks.request(karomStorage.key, {signal: giveUp.signal}, function() {
        clearTimeout(timer);
        return new Promise(function(release) {
          karomStorage.release = release;
          resume(1);
        });
      }).catch(function() { resume(0); });
    });
  },

  karom_storage_unlock__deps: ['$karomStorage'],
  karom_storage_unlock: function() {
    if (karomStorage.release) karomStorage.release();
    karomStorage.release = null;
  },

  // Keeps the files `names` of `folder` (one a line), with the others kept before, in one
  // write: all or none. Answers false when the browser refuses (storage full or not allowed).
  karom_storage_keep__deps: ['$karomStorage', '$FS'],
  karom_storage_keep: function(folder, names) {
    var path = UTF8ToString(folder);
    try {
      var kept = karomStorage.read();
      UTF8ToString(names).split('\n').forEach(function(name) {
        kept[name] = karomStorage.textOf(FS.readFile(path + '/' + name));
      });
      localStorage.setItem(karomStorage.key, JSON.stringify(kept));
    } catch (e) {
      console.warn('karomzun: the browser did not keep the files: ' + e);
      return 0;
    }
    karomStorage.forgetOldLayout();
    karomStorage.askToPersist();
    return 1;
  },

  // The program has ended with `status`: the sound stops, the page's pointer shows again and the
  // page says so.
  karom_page_ended__deps: ['$karomPage'],
  karom_page_ended: function(status) {
    clearTimeout(karomPage.quietTimer);
    if (karomPage.audio) karomPage.audio.close().catch(function() {});
    karomPage.keyAwaited = false;
    karomPage.settleTyping();
    document.title = karomPage.title;
    karomPage.canvas.style.cursor = 'auto';
    karomPage.context.fillStyle = '#000';
    karomPage.context.fillRect(0, 0, karomPage.width, karomPage.height);
    window.karomEnded = status;
    if (Module['onEnded']) Module['onEnded'](status);
  },
});
