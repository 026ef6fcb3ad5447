// ESLint's recommended checks over the page's scripts and the page's tests, each with the
// globals of the place where it runs.
import {readFileSync} from 'node:fs';

import js from '@eslint/js';
import globals from 'globals';

// What Emscripten's runtime gives the libraries merged beside it.
const emscripten = [
  'mergeInto', 'LibraryManager', 'Module', 'FS', 'Asyncify', 'ExitStatus', 'HEAP8', 'HEAPU8',
  'HEAP16', 'HEAPU16', 'HEAP32', 'HEAPU32', 'HEAPF32', 'HEAPF64', 'UTF8ToString', 'stringToUTF8',
  'lengthBytesUTF8', '_malloc', '_free', 'getValue', 'setValue', 'callUserCallback',
];

// The page's own library objects ($karomPage: ...), which the program names without the '$'.
const page = readFileSync(new URL('../../platform/web/page.js', import.meta.url), 'utf8');
const libraryObjects = [...page.matchAll(/^ {2}\$(\w+):/gm)].map(match => match[1]);

export default [
  js.configs.recommended,
  {
    // A library of Emscripten's: merged into the program's own script, beside its runtime.
    files: ['platform/web/page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        ...Object.fromEntries([...emscripten, ...libraryObjects].map(name => [name, 'readonly'])),
      },
    },
    // A failure the page does nothing about (storage refused) is caught without a name for it.
    rules: {'no-unused-vars': ['error', {caughtErrors: 'none'}]},
  },
  {
    // The speaker's worklet: a module run on the page's audio thread.
    files: ['platform/web/speaker-worklet.js'],
    languageOptions: {globals: {...globals.audioWorklet}},
  },
  {
    // The world hall of fame beside the picture: a plain script of the page.
    files: ['platform/web/world.js', 'platform/web/replays.js'],
    languageOptions: {sourceType: 'script', globals: {...globals.browser}},
  },
  {
    files: ['platform/web/service-worker.js'],
    languageOptions: {sourceType: 'script', globals: {...globals.serviceworker}},
  },
  {
    files: ['scripts/eslint/*.mjs'],
    languageOptions: {globals: {...globals.node}},
  },
  {
    files: ['tests/web/**/*.mjs'],
    // Node drives the browser, and the functions it hands to the page run there.
    languageOptions: {globals: {...globals.node, ...globals.browser}},
  },
];
