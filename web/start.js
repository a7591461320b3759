// Starts the program once it is loaded, or says why it cannot run. The page's only global is
// Emscripten's factory, createZellaro; the program itself stays inside it.
(function () {
  'use strict';

  // The served page has its script in a file beside it, and a service worker there; the one-file
  // page, whose script is inline, runs from the disk and registers nothing.
  const served = Boolean(document.currentScript && document.currentScript.src);

  // The texts are the program's, written into the page when it was built.
  const failure = document.getElementById('failure');
  function fail(text) {
    failure.textContent = text;
    failure.hidden = false;
    document.documentElement.classList.add('failed');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(failure.dataset.noWasm);
    return;
  }
  let program;
  try {
    program = createZellaro();
  } catch (error) {
    fail(failure.dataset.loadFailed);
    return;
  }
  program.then((ready) => ready.zellaroStart().then(() => {
    if (served && 'serviceWorker' in navigator) {
      // Without it the game still plays, only not offline.
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  }, (error) => {
    fail(failure.dataset.startFailed);
    throw error;
  }), () => fail(failure.dataset.loadFailed));
})();
